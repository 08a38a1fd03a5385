#!/usr/bin/env bash
# Installs whatever Debian packages from a list are missing (as root, or
# through sudo). Usage: scripts/setup.sh [package-list...]
set -euo pipefail
lists=("${@:-$(dirname "$0")/packages.txt}")
# Whether a package is installed: for this machine's architecture, or the one
# a name such as qt6-base-dev:arm64 gives (one package may be installed for
# several); one named with a suite, such as qemu-user/bookworm-backports, in
# a version from there.
native=$(dpkg --print-architecture)
installed() {
  local package=${1%/*} architecture=$native
  [[ $package != *:* ]] || architecture=${package#*:}
  dpkg-query -W -f='${Architecture} ${Status}\n' "$package" 2>/dev/null |
    grep -qE "^($architecture|all) install ok installed$" || return 1
  [[ $1 == "$package" ]] || [[ $(dpkg-query -W -f='${Version}' "$package") == *~bpo* ]]
}
missing=()
for package in $(grep -hv '^#' "${lists[@]}"); do
  installed "$package" || missing+=("$package")
done
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

if [[ ${#missing[@]} -gt 0 ]]; then
  # A package of another architecture (name:arm64) needs that architecture
  # among dpkg's foreign ones, so that apt reads its lists too.
  for package in "${missing[@]}"; do
    architecture=${package#*:}
    [[ $architecture != "$package" && $architecture != "$native" ]] || continue
    if ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
      echo "Adding the architecture $architecture"
      "${sudo[@]}" dpkg --add-architecture "$architecture"
    fi
  done
  # Debian's backports of this release, for the packages taken from there.
  if [[ " ${missing[*]}" == *"-backports"* ]] &&
    ! grep -rqs -- "-backports" /etc/apt/sources.list /etc/apt/sources.list.d/; then
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    echo "Adding $codename-backports to apt's sources"
    printf '%s\n' "Types: deb" "URIs: http://deb.debian.org/debian" "Suites: $codename-backports" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
      "${sudo[@]}" tee "/etc/apt/sources.list.d/$codename-backports.sources" >/dev/null
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale whose decimal separator is a comma, for the tests that show every
# text the program reads and writes is independent of the user's locale.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  echo "Generating the locale de_DE.UTF-8"
  "${sudo[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'de_DE.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo[@]}" locale-gen
fi
