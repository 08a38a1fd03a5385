#!/usr/bin/env bash
# Removes from the user's cache folder, ${XDG_CACHE_HOME:-~/.cache}/quillmere,
# whatever this checkout no longer asks for: the clean Debian systems of
# other keys (tests/install/debian-root.sh), older versions of the packages
# downloaded for them, and the Qt for Windows and Qt for the web builds of
# other keys and failed ones' part-built folders (scripts/qt-for-windows.sh,
# scripts/qt-for-web.sh). An entry whose lock someone holds (being made,
# or unpacked) is left. Making a new entry prunes its own kind the same way;
# this does all of them at once (`make prune-cache`), and says what the cache
# takes before and after.
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
. "$scripts/../tests/install/debian-root.sh"
. "$scripts/qt-builds.sh"

sizes() {
  if compgen -G "$cache_root/*" >/dev/null; then
    du -sh "$cache_root"/* | sed "s|$cache_root/||"
  fi
  du -sh "$cache_root" 2>/dev/null || true
}

[[ -d $cache_root ]] || exit 0
echo "The cache, $cache_root, before:"
sizes

# The systems the tests ask for: each release's own for installing into, and
# the other release's to build in (tests/CMakeLists.txt); on a Debian 12
# machine the trixie system the web build runs in (scripts/web.sh).
host=$(. /etc/os-release && echo "$VERSION_CODENAME")
other=trixie
[[ $host != trixie ]] || other=bookworm
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
wanted=()
for release in "$host" "$other"; do
  "$scripts/debian-sources.sh" "$release" "$scratch/$release.sources"
  wanted+=("$(system_directory "$release" install "$scratch/$release.sources")")
done
wanted+=("$(system_directory "$other" build "$scratch/$other.sources")")
web_system=
if [[ $host != trixie ]]; then
  web_system=$(system_directory trixie web "$scratch/trixie.sources")
  wanted+=("$web_system")
fi
for entry in "$cache_root"/*-*; do
  entry=${entry%.lock}
  [[ ${entry##*/} =~ ^[a-z]+-((install|build|web)-)?[0-9a-f]{16}$ ]] || continue
  [[ " ${wanted[*]} " != *" $entry "* ]] || continue
  remove_entry "$entry"
done
for archives in "$cache_root"/*-archives; do
  [[ -d $archives ]] || continue
  release=${archives##*/}
  release=${release%-archives}
  with_archives "$release" prune_archives "$release"
done

# Qt for Windows: the one this machine's packages give a key for, if they
# are installed (make setup-windows); else none is known to be stale. Failed
# part-builds go either way.
qt=$("$scripts/qt-for-windows.sh" --path 2>/dev/null) || qt=
remove_other_builds "$cache_root/qt-windows" "$qt" "Qt for Windows"

# Qt for the web: the one emscripten and Qt's host tools give a key for where
# the web build runs: this Debian 13 machine, if they are installed (make
# setup-web), or the web build's trixie system, if it is the one unpacked
# (asking another would make it).
qt=
if [[ $host == trixie ]]; then
  qt=$("$scripts/qt-for-web.sh" --path 2>/dev/null) || qt=
elif [[ $(cat "$project/build-web-root/.tarball" 2>/dev/null) == "$web_system/root.tar" ]]; then
  qt=$("$scripts/web.sh" scripts/qt-for-web.sh --path 2>/dev/null | tail -n1) || qt=
fi
remove_other_builds "$cache_root/qt-web" "$qt" "Qt for the web"

echo "After:"
sizes
