#!/usr/bin/env bash
# Installs whatever Debian packages from a list are missing (as root, or
# through sudo), on Debian 12 (bookworm) and 13 (trixie) alike.
# Usage: scripts/setup.sh [package-list...]
#
# A list names one package a line: name, name:architecture (qt6-base-dev:arm64;
# one package may be installed for several), or name>=version for a package
# that must be at least that new. Such a package comes from the release's own
# suites where they have a version new enough, and else from the release's
# backports, which the set-up adds to apt's sources then, from the archive the
# machine's own sources name for the release (scripts/debian-sources.sh).
set -Eeuo pipefail
# A step that fails names itself after its own messages (apt's among them),
# once: in the script's own shell, not in a command substitution's.
trap 'status=$?; [[ $BASHPID != "$$" ]] ||
  echo "setup: exit status $status of: $BASH_COMMAND (scripts/setup.sh, line $LINENO)" >&2' ERR
scripts=$(dirname "$0")
lists=("${@:-$scripts/packages.txt}")
native=$(dpkg --print-architecture)
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")

# Whether a package is installed: for this machine's architecture, or the one
# its name gives; in a version at least the one asked for, if any.
installed() {
  local name=${1%%>=*} minimum=${1#*>=} architecture=$native
  [[ $minimum != "$1" ]] || minimum=""
  [[ $name != *:* ]] || architecture=${name#*:}
  dpkg-query -W -f='${Architecture} ${Status}\n' "$name" 2>/dev/null |
    grep -qE "^($architecture|all) install ok installed$" || return 1
  [[ -z $minimum ]] ||
    dpkg --compare-versions "$(dpkg-query -W -f='${Version}' "$name")" ge "$minimum"
}

wanted=$(grep -hv '^#' "${lists[@]}")
missing=()
for package in $wanted; do
  installed "$package" || missing+=("$package")
done
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
apt_get() {
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 "$@"
}

if [[ ${#missing[@]} -gt 0 ]]; then
  # A package of another architecture (name:arm64) needs that architecture
  # among dpkg's foreign ones, so that apt reads its lists too.
  for package in "${missing[@]}"; do
    architecture=${package%%>=*}
    architecture=${architecture#*:}
    [[ $architecture != "${package%%>=*}" && $architecture != "$native" ]] || continue
    if ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
      echo "Adding the architecture $architecture"
      "${sudo[@]}" dpkg --add-architecture "$architecture"
    fi
  done
  apt_get update -qq

  # Versions asked for: the release's own candidate if it is new enough,
  # else the release's backports.
  install=()
  for package in "${missing[@]}"; do
    name=${package%%>=*} minimum=${package#*>=}
    if [[ $minimum == "$package" ]]; then
      install+=("$name")
      continue
    fi
    candidate=$(apt-cache policy "$name" | sed -n 's/^ *Candidate: //p')
    if [[ -n $candidate && $candidate != "(none)" ]] &&
      dpkg --compare-versions "$candidate" ge "$minimum"; then
      install+=("$name")
      continue
    fi
    if ! grep -rqsw -- "$codename-backports" /etc/apt/sources.list /etc/apt/sources.list.d/; then
      echo "Adding $codename-backports to apt's sources, for $name $minimum or later"
      entry=$(mktemp --suffix=.sources)
      "$scripts/debian-sources.sh" "$codename" "$entry" backports
      "${sudo[@]}" install -m 0644 "$entry" "/etc/apt/sources.list.d/$codename-backports.sources"
      rm -f "$entry"
      apt_get update -qq
    fi
    install+=("$name/$codename-backports")
  done

  echo "Installing: ${install[*]}"
  apt_get install -y -qq --no-install-recommends "${install[@]}"
  for package in "${missing[@]}"; do
    if ! installed "$package"; then
      echo "$package is not installed: no version new enough in apt's sources" >&2
      exit 1
    fi
  done
fi

# A locale whose decimal separator is a comma, for the tests that show every
# text the program reads and writes is independent of the user's locale:
# where the lists install locales, the builds whose tests need it.
if grep -qx locales <<<"$wanted" && ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  echo "Generating the locale de_DE.UTF-8"
  "${sudo[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'de_DE.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo[@]}" locale-gen
fi
