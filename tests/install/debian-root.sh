# Clean Debian systems for the installation tests, sourced by
# make-clean-root.sh and build-in-clean-root.sh.
#
# A system is made with `mmdebstrap --variant=apt <release>` from the archive
# this machine's apt sources name (scripts/debian-sources.sh), once per
# machine, and kept as a tarball in the user's cache folder, in a directory
# named by the release, its kind and a key of everything that went into it:
# the sources written for it and the files of the checkout its recipe names
# (package lists, the set-up). A fresh clone in another folder finds it
# there; a new one replaces the others of its release and kind. The packages
# apt downloads are kept beside it for the next system of the same release,
# the newest version of each.

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo -n)

# failed_step <status> <line>: after a failing command's own messages, the
# step of the script it failed in: the script's line, or the line that called
# the functions it failed inside.
failed_step() {
  local status=$1 line=$2 depth=${#BASH_LINENO[@]}
  ((depth <= 2)) || line=${BASH_LINENO[depth - 2]}
  echo "FAIL: exit status $status at ${0##*/} line $line: $(sed -n "${line}s/^ *//p" "$0")" >&2
}
set -E
trap 'status=$?; [[ $BASHPID != "$$" ]] || failed_step "$status" "$LINENO"' ERR
project=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/quillmere

# alone <command...>: runs a command with nothing open but its standard
# input, output and error. mmdebstrap hands apt shell commands that name a
# pipe's descriptor (`cat >&8`), and dash reads one digit there: each
# descriptor below 10 the command inherits (ctest's log, the cache's lock)
# pushes the pipe's number up, and at 10 every download fails with dash's
# "Bad fd number". sudo closes them by itself; as root nothing else would.
alone() {
  (
    for open in /proc/self/fd/*; do
      descriptor=${open##*/}
      ((descriptor <= 2)) || exec {descriptor}>&-
    done
    exec "$@"
  )
}

# archives_of <release>: where the downloaded packages of a release are kept.
archives_of() {
  echo "$cache_root/$1-archives"
}

# with_archives <release> <command...>: runs a command while it alone uses
# the release's downloaded packages: a system being made copies them in and
# out, an installation too, and each removes those a newer version replaced.
with_archives() {
  local release=$1
  shift
  mkdir -p "$(archives_of "$release")"
  (
    flock 8 || exit 1
    "$@"
  ) 8>"$(archives_of "$release").lock"
}

# prune_archives <release>: of each package in the release's downloaded
# ones, the newest version alone, which is the one apt takes; the others
# would only grow the cache with every update of the archive. Run through
# with_archives.
prune_archives() {
  local archives file base name version
  archives=$(archives_of "$1")
  local -A newest=() newest_file=()
  for file in "$archives"/*.deb; do
    [[ -f $file ]] || continue
    # <name>_<version, its epoch's colon as %3a>_<architecture>.deb
    base=${file##*/}
    base=${base%.deb}
    name=${base%%_*}_${base##*_}
    version=${base#*_}
    version=${version%_*}
    version=${version//%3a/:}
    if [[ -z ${newest[$name]:-} ]] || dpkg --compare-versions "$version" gt "${newest[$name]}"; then
      [[ -z ${newest_file[$name]:-} ]] || "${sudo[@]}" rm -f "${newest_file[$name]}"
      newest[$name]=$version
      newest_file[$name]=$file
    else
      "${sudo[@]}" rm -f "$file"
    fi
  done
}

# system_recipe <kind> [<source dir>]: sets recipe_options to the mmdebstrap
# options (hooks, --include) of a kind of system and recipe_files to the
# files of the checkout that go into it:
#   install  apt alone, for installing the package (make-clean-root.sh)
#   build    with make and the set-up's packages installed by the set-up of
#            the source dir's checkout (build-in-clean-root.sh)
#   web      with the packages the web build needs, emscripten among them
#            (scripts/packages-web.txt; scripts/web.sh)
system_recipe() {
  local source=${2:-$project}
  recipe_options=() recipe_files=()
  case $1 in
  install) ;;
  build)
    local setup=(scripts/setup.sh scripts/debian-sources.sh scripts/packages.txt)
    recipe_files=("${setup[@]/#/$source/}")
    recipe_options=(--include=make
      --customize-hook="mkdir -p \"\$1\"/tmp/quillmere-setup/scripts"
      --customize-hook="copy-in ${recipe_files[*]} /tmp/quillmere-setup/scripts"
      --customize-hook='chroot "$1" /tmp/quillmere-setup/scripts/setup.sh'
      --customize-hook='rm -rf "$1"/tmp/quillmere-setup')
    ;;
  web)
    recipe_files=("$source/scripts/packages-web.txt")
    recipe_options=(--include="$(grep -v '^#' "${recipe_files[0]}" | paste -sd, -)")
    ;;
  *)
    echo "no kind of system $1" >&2
    return 1
    ;;
  esac
}

# system_directory <release> <kind> <sources file> [<source dir>]: where
# the cache keeps that system: <release>-<kind>-<key>, the key a hash of the
# release, its sources, the recipe's options and files. The options name
# files of the checkout; by their place in it, so that a clone elsewhere
# finds the same system.
system_directory() {
  local release=$1 kind=$2 sources=$3 key
  system_recipe "$kind" "${4:-}"
  key=$({ echo "$release"; cat "$sources"; printf '%s\n' "${recipe_options[@]//"$project"\//}"; cat "${recipe_files[@]}"; } |
    sha256sum | cut -c1-16)
  echo "$cache_root/$release-$kind-$key"
}

# remove_entry <directory>: removes a cached system or build, its lock and
# its part-made files, unless someone holds its lock (making or unpacking
# it). Prints what it removed.
remove_entry() {
  local entry=$1
  [[ -e $entry || -e $entry.lock ]] || return 0
  (
    flock -n 8 || exit 0
    "${sudo[@]}" rm -rf "$entry" "$entry.build"
    rm -f "$entry.lock"
    echo "Removed ${entry/#"$cache_root"\//} from the cache"
  ) 8>>"$entry.lock"
}

# prune_systems <release> <kind> <kept directory>: removes the other systems
# of that release and kind, which this checkout no longer asks for, and any
# of the release kept under the former names, <release>-<key>.
prune_systems() {
  local release=$1 kind=$2 kept=$3 entry
  for entry in "$cache_root/$release-$kind-"* "$cache_root/$release-"????????????????; do
    entry=${entry%.lock}
    [[ $entry != "$kept" ]] || continue
    [[ ${entry##*/} =~ ^$release-($kind-)?[0-9a-f]{16}$ ]] || continue
    remove_entry "$entry"
  done
}

# cached_system <release> <kind> <tarball variable> [<source dir>]
# Sets the variable to the tarball of the system of that kind (system_recipe),
# making it first when it is not in the cache yet; a new one replaces the
# others of its release and kind there.
cached_system() {
  local release=$1 kind=$2 result=$3 source=${4:-}
  local scratch sources directory
  scratch=$(mktemp -d)
  sources=$scratch/debian.sources
  "$project/scripts/debian-sources.sh" "$release" "$sources"
  directory=$(system_directory "$release" "$kind" "$sources" "$source")
  system_recipe "$kind" "$source"
  printf -v "$result" '%s' "$directory/root.tar"
  mkdir -p "$directory"
  # One maker at a time on this machine; the others wait and take its system.
  (
    # errexit does not hold here (the caller tests the outcome): each step
    # that can fail ends the subshell itself.
    flock 9 || exit 1
    [[ ! -f $directory/root.tar ]] || exit 0
    echo "Making a clean $release system in $directory (once per machine)"
    # Under another name until it is whole, so that an interrupted run
    # leaves no half system for the next one to take. Its apt tries a failed
    # download again.
    "${sudo[@]}" rm -f "$directory/root.tar.part"
    local make=("${sudo[@]}" mmdebstrap --variant=apt --format=tar --aptopt='Acquire::Retries "3"'
      --skip=download/empty
      --setup-hook='mkdir -p "$1"/var/cache/apt/archives'
      --setup-hook="sync-in $(archives_of "$release") /var/cache/apt/archives"
      "${recipe_options[@]}"
      --customize-hook="sync-out /var/cache/apt/archives $(archives_of "$release")"
      --customize-hook='rm -f "$1"/var/cache/apt/archives/*.deb'
      "$release" "$directory/root.tar.part" "$sources")
    # Its own messages and apt's go to a log, shown when it fails.
    local log=$directory/mmdebstrap.log
    if ! with_archives "$release" alone "${make[@]}" >"$log" 2>&1; then
      echo "FAIL: making the clean $release system failed: ${make[*]@Q}"
      echo "The end of its log, $log:"
      tail -n 40 "$log"
      exit 1
    fi
    "${sudo[@]}" mv "$directory/root.tar.part" "$directory/root.tar"
    with_archives "$release" prune_archives "$release"
    prune_systems "$release" "$kind" "$directory"
  ) 9>"$directory.lock" || {
    rm -rf "$scratch"
    return 1
  }
  rm -rf "$scratch"
}

# unpack_system <tarball> <root dir>: a fresh copy of the system, unpacked
# while its lock is held, shared, so that no pruning removes it meanwhile.
# Nothing is ever left mounted inside a root (see in_system), so removing it
# removes only it.
unpack_system() {
  "${sudo[@]}" rm -rf "$2"
  mkdir -p "$2"
  (
    flock -s 8 || exit 1
    "${sudo[@]}" tar -C "$2" -xf "$1"
  ) 8<"$(dirname "$1").lock"
}

# in_root <root dir> <command...>: runs a command inside the system as its
# root user, with a clean environment, nothing mounted and nothing open but
# the standard descriptors (see alone): enough for apt.
in_root() {
  local root=$1
  shift
  alone "${sudo[@]}" chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    HOME=/root DEBIAN_FRONTEND=noninteractive "$@"
}

# in_system <root dir> <command...>: runs a command inside the system as its
# root user, with a clean environment and the standard descriptors alone, in
# mount and process namespaces of its own: /proc, /sys and /dev/shm are
# mounted there for the command and vanish with the namespace when it ends,
# however it ends, as does every process it left running (an X server, a
# bus). The system's /dev has the device nodes mmdebstrap made.
in_system() {
  local root=$1
  shift
  alone "${sudo[@]}" unshare --mount --pid --fork --propagation private -- /bin/bash -c '
    set -e
    root=$1
    shift
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    exec chroot "$root" "$@"' in_system "$root" \
    /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root \
    DEBIAN_FRONTEND=noninteractive "$@"
}
