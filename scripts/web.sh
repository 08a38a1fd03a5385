#!/usr/bin/env bash
# Runs a command of the web build where Debian 13's emscripten and Qt's host
# tools are: on a Debian 13 (trixie) machine the machine itself, with the
# packages of scripts/packages-web.txt; on any other (Debian 12) a clean
# trixie system with those packages, made once per machine with mmdebstrap and
# kept in the user's cache folder as trixie-web-<key>
# (tests/install/debian-root.sh, its kind web), unpacked
# into build-web-root/ beside the builds (again only when the system
# changes). There the command runs as the caller, in this checkout's folder
# and with the user's cache folder at the same paths as here, so that a build
# folder made inside is the same as one made outside, and Qt for the web
# (scripts/qt-for-web.sh) is kept in the cache once for every checkout.
#
# Usage: scripts/web.sh <command...>   e.g. scripts/web.sh cmake --workflow --preset wasm
# CMAKE_BUILD_PARALLEL_LEVEL, CTEST_PARALLEL_LEVEL and QUILLMERE_QT_JOBS are
# passed on.
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
list=$project/scripts/packages-web.txt

if [[ $(. /etc/os-release && echo "$VERSION_CODENAME") == trixie ]]; then
  "$project/scripts/setup.sh" "$list"
  cd "$project"
  exec "$@"
fi

. "$project/tests/install/debian-root.sh"
cached_system trixie web tarball

root=$project/build-web-root
if [[ $(cat "$root/.tarball" 2>/dev/null) != "$tarball" ]]; then
  echo "Unpacking the trixie system of the web build into $root"
  unpack_system "$tarball" "$root"
  echo "$tarball" >"$root/.tarball"
fi

cache=${XDG_CACHE_HOME:-$HOME/.cache}
mkdir -p "$cache/quillmere"
# Its own mount and process namespaces, as in_system has them, with the
# checkout and the cache folder mounted at their own paths: they and every
# process the command left running vanish with the namespace, however it
# ends; nothing stays mounted in the system. Nothing open but the standard
# descriptors, as there (alone).
alone "${sudo[@]}" unshare --mount --pid --fork --propagation private -- /bin/bash -c '
  set -e
  root=$1 project=$2 cache=$3
  shift 3
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  for folder in "$project" "$cache"; do
    mkdir -p "$root$folder"
    mount --bind "$folder" "$root$folder"
  done
  exec chroot --userspec="$(id -u "$SUDO_USER" 2>/dev/null || id -u):$(id -g "$SUDO_USER" 2>/dev/null || id -g)" \
    "$root" /usr/bin/env -C "$project" "$@"' web.sh "$root" "$project" "$cache/quillmere" \
  -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME="$HOME" XDG_CACHE_HOME="$cache" \
  ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
  ${CTEST_PARALLEL_LEVEL:+CTEST_PARALLEL_LEVEL=$CTEST_PARALLEL_LEVEL} \
  ${QUILLMERE_QT_JOBS:+QUILLMERE_QT_JOBS=$QUILLMERE_QT_JOBS} \
  "$@"
