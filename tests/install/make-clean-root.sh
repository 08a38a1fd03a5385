#!/usr/bin/env bash
# Installs the package into a clean Debian system of a release as a user
# would, with apt and nothing but the package's own dependencies (no
# Recommends, so that the Depends alone are shown to be enough), and writes a
# launcher that starts the installed program there, and the Qt version the
# system installed for it: for tests/e2e/CleanSystemTest.cpp.
#
# The clean system is `mmdebstrap --variant=apt <release>` from the archive
# this machine's apt uses, made once per machine and kept in the user's cache
# folder (tests/install/debian-root.sh); each run unpacks it afresh and
# installs again. After the package, and for the test alone, it installs what
# a desktop asks the MIME database with, which the package does not need.
# Usage: make-clean-root.sh <release> <package dir> <root dir> <launcher>
set -euo pipefail
release=$1 package_dir=$2 root=$3 launcher=$4
. "$(dirname "$0")/debian-root.sh"

packages=("$package_dir"/*.deb)
if [[ ${#packages[@]} -ne 1 || ! -f ${packages[0]} ]]; then
  echo "FAIL: no single package in $package_dir"
  exit 1
fi
package=${packages[0]}

cached_system "$release" install tarball
unpack_system "$tarball" "$root"

archives=$(archives_of "$release")
"${sudo[@]}" cp -p "$package" "$root/tmp/"
copy_in() {
  if compgen -G "$archives/*.deb" >/dev/null; then
    "${sudo[@]}" cp -p "$archives"/*.deb "$root/var/cache/apt/archives/"
  fi
}
with_archives "$release" copy_in
in_root "$root" apt-get -q update
# No terminal for dpkg's log, and no sync of every file of a system that is
# thrown away after the test.
in_root "$root" apt-get -q -y -o Dpkg::Use-Pty=0 -o Dpkg::Options::=--force-unsafe-io \
  --no-install-recommends install "/tmp/${package##*/}"
# For CleanSystemTest's check of the scene files' type: xdg-mime, which
# without a desktop session reads the MIME database through File::MimeInfo
# (libfile-mimeinfo-perl, which brings shared-mime-info), and
# desktop-file-utils, whose list of the entries' types names a type's
# program. Their set-up compiles both from the files installed, the
# package's among them, as their triggers do when the package comes after
# them on a desktop. Before the downloads are kept, so that the next run
# finds theirs too.
in_root "$root" apt-get -q -y -o Dpkg::Use-Pty=0 -o Dpkg::Options::=--force-unsafe-io \
  --no-install-recommends install xdg-utils libfile-mimeinfo-perl desktop-file-utils
copy_out() {
  "${sudo[@]}" cp -p "$root"/var/cache/apt/archives/*.deb "$archives/"
  prune_archives "$release"
}
with_archives "$release" copy_out
echo "In the clean system, Liberation Sans is: $(in_root "$root" fc-match 'Liberation Sans')"
in_root "$root" dpkg-query --showformat='${Version}\n' --show 'libqt6core6*' |
  sed -n 's/^\([0-9]*:\)\{0,1\}\([0-9]*\.[0-9]*\).*/\2/p' | head -n 1 >"$root.qt-version"
echo "The clean $release system has Qt $(cat "$root.qt-version")"

# The home and runtime directories of the root's user, as a session has them.
"${sudo[@]}" install -d -m 0700 "$root/run/user/0"
cat >"$launcher" <<LAUNCHER
#!/bin/sh
# Starts the program installed in $root with the caller's arguments, on the
# caller's display if there is one.
sudo=
[ "\$(id -u)" -eq 0 ] || sudo="sudo -n --preserve-env=DISPLAY,QT_QPA_PLATFORM,LANG"
exec \$sudo /usr/sbin/chroot '$root' /usr/bin/env HOME=/root XDG_RUNTIME_DIR=/run/user/0 /usr/bin/quillmere "\$@"
LAUNCHER
chmod +x "$launcher"
