# Clean Debian systems for the installation tests, sourced by
# make-clean-root.sh and build-in-clean-root.sh.
#
# A system is made with `mmdebstrap --variant=apt <release>` from the archive
# this machine's apt sources name (scripts/debian-sources.sh), once per
# machine, and kept as a tarball in the user's cache folder, in a directory
# named by the release and a key of everything that went into it: the
# sources written for it and the files the caller names (package lists, the
# set-up). A fresh clone in another folder finds it there. The packages apt
# downloads are kept beside it for the next system of the same release.

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo -n)
project=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/quillmere

# archives_of <release>: where the downloaded packages of a release are kept.
archives_of() {
  echo "$cache_root/$1-archives"
}

# cached_system <release> <tarball variable> <mmdebstrap options...> -- <key files...>
# Sets the variable to the tarball of the system, making it first when it is
# not in the cache yet. The options (hooks, --include) are mmdebstrap's.
cached_system() {
  local release=$1 result=$2
  shift 2
  local options=()
  while [[ $1 != -- ]]; do
    options+=("$1")
    shift
  done
  shift
  local scratch sources key directory
  scratch=$(mktemp -d)
  sources=$scratch/debian.sources
  "$project/scripts/debian-sources.sh" "$release" "$sources"
  # The options name files of this checkout; by their place in it, so that
  # a clone elsewhere finds the same system.
  key=$({ echo "$release"; cat "$sources"; printf '%s\n' "${options[@]//"$project"\//}"; cat "$@"; } |
    sha256sum | cut -c1-16)
  directory=$cache_root/$release-$key
  printf -v "$result" '%s' "$directory/root.tar"
  mkdir -p "$directory" "$(archives_of "$release")"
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
    "${sudo[@]}" mmdebstrap --variant=apt --format=tar --quiet --aptopt='Acquire::Retries "3"' \
      --skip=download/empty \
      --setup-hook='mkdir -p "$1"/var/cache/apt/archives' \
      --setup-hook="sync-in $(archives_of "$release") /var/cache/apt/archives" \
      "${options[@]}" \
      --customize-hook="sync-out /var/cache/apt/archives $(archives_of "$release")" \
      --customize-hook='rm -f "$1"/var/cache/apt/archives/*.deb' \
      "$release" "$directory/root.tar.part" "$sources" || exit 1
    "${sudo[@]}" mv "$directory/root.tar.part" "$directory/root.tar"
  ) 9>"$directory.lock" || {
    rm -rf "$scratch"
    return 1
  }
  rm -rf "$scratch"
}

# unpack_system <tarball> <root dir>: a fresh copy of the system. Nothing is
# ever left mounted inside a root (see in_system), so removing it removes
# only it.
unpack_system() {
  "${sudo[@]}" rm -rf "$2"
  mkdir -p "$2"
  "${sudo[@]}" tar -C "$2" -xf "$1"
}

# in_root <root dir> <command...>: runs a command inside the system as its
# root user, with a clean environment and nothing mounted: enough for apt.
in_root() {
  local root=$1
  shift
  "${sudo[@]}" chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    HOME=/root DEBIAN_FRONTEND=noninteractive "$@"
}

# in_system <root dir> <command...>: runs a command inside the system as its
# root user, with a clean environment, in mount and process namespaces of its
# own: /proc, /sys and /dev/shm are mounted there for the command and
# vanish with the namespace when it ends, however it ends, as does every
# process it left running (an X server, a bus). The system's /dev has the
# device nodes mmdebstrap made.
in_system() {
  local root=$1
  shift
  "${sudo[@]}" unshare --mount --pid --fork --propagation private -- /bin/bash -c '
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
