#!/usr/bin/env bash
# Qt for the web (WebAssembly), built with Debian's emscripten from Debian's
# own sources of the machine's Qt (qt6-base, the same version as
# qt6-base-dev-tools), once per machine, into the user's cache folder:
#   ${XDG_CACHE_HOME:-~/.cache}/quillmere/qt-web/<version>-<key>/
# where <key> is a hash of everything that goes into it: the source package's
# version, emscripten's, the host Qt's (its code generators), the configure
# options and the patch taken back. A build that is there is used as it is;
# the last line of the output is always the folder (its lib/cmake/Qt6 is
# what Qt6_DIR names). A new build removes those of other keys.
#
# It runs where Debian 13's emscripten is: on a Debian 13 machine, or inside
# the trixie system scripts/web.sh makes on any other (Debian 12's emscripten
# is too old for the program).
#
# Usage: scripts/qt-for-web.sh        builds it if missing, prints the folder
#        scripts/qt-for-web.sh --path prints the folder it would use
# QUILLMERE_QT_JOBS sets the parallel jobs (default: CMAKE_BUILD_PARALLEL_LEVEL
# or the processors, at most 8).
set -Eeuo pipefail

scripts=$(cd "$(dirname "$0")" && pwd)
. "$scripts/qt-builds.sh"
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/quillmere/qt-web
# Qt looks for emscripten through the SDK's variable; Debian's emscripten is
# a whole SDK in this folder.
export EMSDK=/usr/share/emscripten
toolchain=$EMSDK/cmake/Modules/Platform/Emscripten.cmake

fail() {
  printf 'qt-for-web: %s\n' "$@" >&2
  exit 1
}

# Qt's modules and features for the program and its tests: Core, Gui, Widgets
# and Test, static and optimised, without threads, so that the page needs no
# cross-origin isolation and any static web server serves it.
configure_options=(
  -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_thread=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
)

# Debian's patch that lets a package build skip Qt's automatic linking of the
# platform plugin into static programs: with it a program built here has no
# wasm platform plugin and aborts at start.
reverted_patch=enable_skip_plugins.patch

host_qt_version() {
  dpkg-query -W -f='${Version}\n' qt6-base-dev-tools 2>/dev/null | head -n1
}

# Debian's source package of the host's Qt and its version.
source_version() {
  dpkg-query -W -f='${source:Version}\n' qt6-base-dev-tools 2>/dev/null | head -n1
}

emscripten_version() {
  dpkg-query -W -f='${Version}\n' emscripten 2>/dev/null | head -n1
}

key() {
  {
    echo "source $(source_version)"
    echo "host $(host_qt_version)"
    echo "emscripten $(emscripten_version) $(emcc --version | head -n1)"
    printf '%s\n' "${configure_options[@]}"
    echo "reverted $reverted_patch"
  } | sha256sum | cut -c1-16
}

install_dir() {
  local version
  version=$(source_version)
  [[ -n $version ]] || fail "qt6-base-dev-tools is not installed." \
    "Run scripts/web.sh, which sets up what the web build needs (scripts/packages-web.txt)."
  [[ -n $(emscripten_version) ]] || fail "emscripten is not installed (scripts/packages-web.txt)."
  echo "$cache_root/${version%%+*}-$(key)"
}

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

# apt-get source needs a deb-src entry: the machine's own entries written
# again as deb-src, in a file of their own.
add_source_entry() {
  apt-cache showsrc qt6-base 2>/dev/null | grep -qx "Version: $(source_version)" && return 0
  local codename entry
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  entry=$(mktemp --suffix=.sources)
  "$scripts/debian-sources.sh" "$codename" "$entry" source
  echo "Adding the sources of $codename to apt's sources"
  "${sudo[@]}" install -m 0644 "$entry" "/etc/apt/sources.list.d/$codename-sources.sources"
  rm -f "$entry"
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
}

# Ninja's lines go to the log; every fiftieth step and the last are shown.
# Read line by line as they come (mawk would wait for a whole buffer).
show_progress() {
  local line done total
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$1"
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    done=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
    if ((done % 50 == 0 || done == total)); then
      printf '  Qt for the web: %d of %d steps (%d%%)\n' "$done" "$total" $((100 * done / total))
    fi
  done
}

build() {
  local target=$1 work=$1.build
  local jobs=${QUILLMERE_QT_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
  ((jobs <= 8)) || jobs=8
  local log=$work/build.log step=""
  rm -rf "$work"
  mkdir -p "$work"
  trap '[[ $BASHPID != "$$" ]] || echo "qt-for-web: $step failed; its log: $log" >&2
        [[ $BASHPID != "$$" || ! -e $log ]] || tail -n 25 "$log" >&2
        [[ $BASHPID != "$$" ]] || echo "qt-for-web: fix the cause and run this again; the part-built $work is started afresh." >&2' ERR

  step="Fetching Debian's sources of Qt $(source_version)"
  echo "$step (about 46 MB)"
  add_source_entry
  (cd "$work" && apt-get source -qq "qt6-base=$(source_version)") >"$log" 2>&1
  local src
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
  step="Taking back Debian's $reverted_patch"
  patch -d "$src" -R -p1 <"$src/debian/patches/$reverted_patch" >>"$log" 2>&1

  step="Configuring Qt for the web"
  echo "$step (log: $log)"
  cmake -G Ninja -S "$src" -B "$work/build" -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$target" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${configure_options[@]}" >>"$log" 2>&1

  step="Building Qt for the web"
  echo "$step with $jobs jobs: about 620 processor seconds (log: $log)"
  cmake --build "$work/build" --parallel "$jobs" 2>&1 | show_progress "$log.ninja"
  cat "$log.ninja" >>"$log"

  step="Installing Qt for the web"
  cmake --install "$work/build" >>"$log" 2>&1

  cp "$log" "$target/build.log"
  trap - ERR
  rm -rf "$work"
  touch "$target/.complete"
}

main() {
  local target
  target=$(install_dir)
  if [[ ${1:-} == --path ]]; then
    echo "$target"
    return
  fi
  if [[ ! -e $target/.complete ]]; then
    mkdir -p "$cache_root"
    # One build at a time; another waiting for it then finds it done.
    exec 9>"$target.lock"
    flock 9
    if [[ ! -e $target/.complete ]]; then
      build "$target"
      remove_other_builds "$cache_root" "$target" "Qt for the web"
    fi
  fi
  echo "$target"
}

main "$@"
