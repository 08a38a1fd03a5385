#!/usr/bin/env bash
# Installs the package into a clean Debian 12 system as a user would, with
# apt and nothing but the package's own dependencies (no Recommends, so that
# the Depends alone are shown to be enough), and writes a launcher that starts
# the installed program there: for tests/e2e/CleanSystemTest.cpp.
#
# The clean system is `mmdebstrap --variant=apt bookworm` from the archive
# this machine's apt uses. It is made once and kept as a tarball in the cache
# directory, with the packages apt downloads into it; each run unpacks it
# afresh and installs again.
# Usage: make-clean-root.sh <cache dir> <package dir> <root dir> <launcher>
set -euo pipefail
cache=$1 package_dir=$2 root=$3 launcher=$4

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo -n)

packages=("$package_dir"/*.deb)
if [[ ${#packages[@]} -ne 1 || ! -f ${packages[0]} ]]; then
  echo "FAIL: no single package in $package_dir"
  exit 1
fi
package=${packages[0]}

# The sources apt is configured with, each file as it is.
sources=()
if grep -qs '^[[:space:]]*deb' /etc/apt/sources.list; then
  sources+=(/etc/apt/sources.list)
fi
for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -f $file ]] && sources+=("$file")
done

tarball=$cache/bookworm.tar
archives=$cache/archives
mkdir -p "$archives"
if [[ ! -f $tarball ]]; then
  # Under another name until it is whole, so that an interrupted run leaves
  # no half system for the next one to take. Its apt, here and in the root,
  # tries a failed download again.
  "${sudo[@]}" rm -f "$tarball.part"
  "${sudo[@]}" mmdebstrap --variant=apt --format=tar --quiet --aptopt='Acquire::Retries "3"' \
    bookworm "$tarball.part" "${sources[@]}"
  "${sudo[@]}" mv "$tarball.part" "$tarball"
fi

# Nothing is ever mounted inside the root, so removing it removes only it.
"${sudo[@]}" rm -rf "$root"
mkdir -p "$root"
"${sudo[@]}" tar -C "$root" -xf "$tarball"

in_root() {
  "${sudo[@]}" chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
"${sudo[@]}" cp -p "$package" "$root/tmp/"
if compgen -G "$archives/*.deb" >/dev/null; then
  "${sudo[@]}" cp -p "$archives"/*.deb "$root/var/cache/apt/archives/"
fi
in_root apt-get -q update
# No terminal for dpkg's log, and no sync of every file of a system that is
# thrown away after the test.
in_root apt-get -q -y -o Dpkg::Use-Pty=0 -o Dpkg::Options::=--force-unsafe-io \
  --no-install-recommends install "/tmp/${package##*/}"
"${sudo[@]}" cp -p "$root"/var/cache/apt/archives/*.deb "$archives/"
echo "In the clean system, Liberation Sans is: $(in_root fc-match 'Liberation Sans')"

# The home and runtime directories of the root's user, as a session has them.
"${sudo[@]}" install -d -m 0700 "$root/run/user/0"
cat >"$launcher" <<EOF
#!/bin/sh
# Starts the program installed in $root with the caller's arguments, on the
# caller's display if there is one.
sudo=
[ "\$(id -u)" -eq 0 ] || sudo="sudo -n --preserve-env=DISPLAY,QT_QPA_PLATFORM,LANG"
exec \$sudo /usr/sbin/chroot '$root' /usr/bin/env HOME=/root XDG_RUNTIME_DIR=/run/user/0 /usr/bin/quillmere "\$@"
EOF
chmod +x "$launcher"
