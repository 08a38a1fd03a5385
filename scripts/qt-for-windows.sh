#!/usr/bin/env bash
# Qt for 64-bit Windows, cross-built with MinGW-w64 from Debian's own sources
# of the machine's Qt (qt6-base, the same version as qt6-base-dev-tools), once
# per machine, into the user's cache folder:
#   ${XDG_CACHE_HOME:-~/.cache}/quillmere/qt-windows/<version>-<key>/
# where <key> is a hash of everything that goes into it: the source package's
# version, the MinGW compiler's, the host Qt's (its code generators), the
# configure options and the toolchain. A build that is there is used as it is; the last line of the output
# is always the folder (its lib/cmake/Qt6 is what Qt6_DIR names).
#
# Usage: scripts/qt-for-windows.sh        builds it if missing, prints the folder
#        scripts/qt-for-windows.sh --path prints the folder it would use
# QUILLMERE_QT_JOBS sets the parallel jobs (default: CMAKE_BUILD_PARALLEL_LEVEL
# or the processors, at most 8; each job takes up to about 450 MB).
set -Eeuo pipefail

. "$(dirname "$0")/qt-builds.sh"
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/quillmere/qt-windows
cxx=x86_64-w64-mingw32-g++-posix

fail() {
  printf 'qt-for-windows: %s\n' "$@" >&2
  exit 1
}

# Qt's modules and features for the program and its tests: Core, Gui, Widgets
# and Test, the windows, offscreen and minimal platform plugins, shared and
# optimised, on Qt's own copies of zlib, libpng, FreeType, HarfBuzz and PCRE2.
# Qt 6.4 on MinGW needs three of them: OpenGL must be off as an input, or its
# dynamic loading stays on and the windows plugin does not compile; Direct2D
# and DirectWrite 3 off together, or the windows plugin lacks its DirectWrite
# font database; tablet events off, as Debian's tarball has no wintab.
configure_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DINPUT_opengl=no -DFEATURE_opengl=OFF
  -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_zstd=OFF
)

host_qt_version() {
  dpkg-query -W -f='${Version}\n' qt6-base-dev-tools 2>/dev/null | head -n1
}

# Debian's source package of the host's Qt and its version.
source_version() {
  dpkg-query -W -f='${source:Version}\n' qt6-base-dev-tools 2>/dev/null | head -n1
}

# Qt 6.8's Windows font database needs DirectWrite (its font handles are
# DirectWrite's) and with it Direct2D (the font loader it declares is defined
# only with Direct2D): there Direct2D stays as configure finds it.
if [[ -n $(source_version) ]] && dpkg --compare-versions "$(source_version)" ge 6.8~; then
  for index in "${!configure_options[@]}"; do
    [[ ${configure_options[index]} != -DFEATURE_direct2d=OFF ]] || unset 'configure_options[index]'
  done
  configure_options=("${configure_options[@]}")
fi

key() {
  {
    echo "source $(source_version)"
    echo "host $(host_qt_version)"
    echo "compiler $($cxx --version | head -n1) $(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"
    printf '%s\n' "${configure_options[@]}"
    toolchain_file
  } | sha256sum | cut -c1-16
}

install_dir() {
  local version
  version=$(source_version)
  [[ -n $version ]] || fail "qt6-base-dev-tools is not installed." \
    "Run 'make setup-windows' (scripts/setup.sh scripts/packages.txt scripts/packages-windows.txt) first."
  echo "$cache_root/${version%%+*}-$(key)"
}

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

# apt-get source needs a deb-src entry: the machine's own main Debian entry
# (its archive, suite and key) as deb-src, in a file of its own.
add_source_entry() {
  apt-cache showsrc qt6-base 2>/dev/null | grep -qx "Version: $(source_version)" && return 0
  local codename entry
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  # deb822 files first: the paragraph of Types deb whose Suites name the release.
  entry=$(awk -v suite="$codename" '
    BEGIN { RS = ""; FS = "\n" }
    {
      types = uris = suites = signed = ""
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^Types:/) types = $i
        else if ($i ~ /^URIs:/) uris = $i
        else if ($i ~ /^Suites:/) suites = $i
        else if ($i ~ /^Signed-By:/) signed = $i
      }
      if (types ~ /[ \t]deb([ \t]|$)/ && (" " suites " ") ~ ("[ \t]" suite "[ \t]")) {
        print uris; print signed; exit
      }
    }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  local uri signed_by
  uri=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' <<<"$entry")
  signed_by=$(sed -n 's/^Signed-By:[[:space:]]*//p' <<<"$entry")
  if [[ -z $uri ]] && [[ -e /etc/apt/sources.list ]]; then
    # One-line form: deb [options] URI suite components
    uri=$(awk -v suite="$codename" '$1 == "deb" {
        n = 2; if ($2 ~ /^\[/) while ($n !~ /\]$/) n++; if ($2 ~ /^\[/) n++
        if ($(n + 1) == suite) { print $n; exit } }' /etc/apt/sources.list)
  fi
  [[ -n $uri ]] || fail "found no Debian entry for $codename in apt's sources to take the sources from." \
    "Add a deb-src line for $codename main to apt's sources and run this again."
  echo "Adding the sources of $codename ($uri) to apt's sources"
  {
    echo "Types: deb-src"
    echo "URIs: $uri"
    echo "Suites: $codename"
    echo "Components: main"
    [[ -z $signed_by ]] || echo "Signed-By: $signed_by"
  } | "${sudo[@]}" tee "/etc/apt/sources.list.d/$codename-sources.sources" >/dev/null
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
}

toolchain_file() {
  cat <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

# Ninja's lines go to the end of the log, where a failure's tail shows the
# compiler's message; every fiftieth step and the last are shown.
show_progress() {
  awk -v to="$1" '{ print >> to; fflush(to) }
    match($0, /^\[[0-9]+\/[0-9]+\]/) {
      split(substr($0, 2, RLENGTH - 2), s, "/")
      if (s[1] % 50 == 0 || s[1] == s[2])
        printf "  Qt for Windows: %d of %d steps (%d%%)\n", s[1], s[2], 100 * s[1] / s[2]
      fflush()
    }'
}

build() {
  local target=$1 work=$1.build
  local jobs=${QUILLMERE_QT_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
  ((jobs <= 8)) || jobs=8
  local log=$work/build.log step=""
  rm -rf "$work"
  mkdir -p "$work"
  command -v ninja >/dev/null || fail "Ninja, which Qt's build files are generated for, is not installed." \
    "Run 'make setup-windows' (it installs ninja-build) first."
  trap 'status=$?
        [[ $BASHPID != "$$" ]] || echo "qt-for-windows: $step failed (exit status $status, at: $BASH_COMMAND); its log: $log" >&2
        [[ $BASHPID != "$$" || ! -e $log ]] || tail -n 40 "$log" >&2
        [[ $BASHPID != "$$" ]] || echo "qt-for-windows: fix the cause and run this again; the part-built $work is started afresh." >&2' ERR

  step="Fetching Debian's sources of Qt $(source_version)"
  echo "$step (about 46 MB)"
  add_source_entry
  (cd "$work" && apt-get source -qq "qt6-base=$(source_version)") >"$log" 2>&1
  local src
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)

  step="Configuring Qt for Windows"
  echo "$step (log: $log)"
  toolchain_file >"$work/toolchain.cmake"
  cmake -G Ninja -S "$src" -B "$work/build" -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$target" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${configure_options[@]}" >>"$log" 2>&1

  step="Building Qt for Windows"
  echo "$step with $jobs jobs: about 2,000 processor seconds, 1,000 steps or so (log: $log)"
  set -o pipefail
  cmake --build "$work/build" --parallel "$jobs" 2>&1 | show_progress "$log"

  step="Installing Qt for Windows"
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
      remove_other_builds "$cache_root" "$target" "Qt for Windows"
    fi
  fi
  echo "$target"
}

main "$@"
