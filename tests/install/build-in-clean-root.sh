#!/usr/bin/env bash
# Builds the tree under test from source on a clean Debian system of another
# release, as a new user there would: the checked-out files, as they are in
# the worktree, copied into the system, the project's own set-up
# run there (`make setup`, which installs what the build needs), the default
# build, its tests but the distribution ones (the real-window ones included),
# then lintian on its package. What is left for tests/e2e/CleanSystemTest.cpp
# and tests/e2e/FromSourceTest.cpp:
#   <work dir>/root       the system, the build in /root/quillmere/build
#   <work dir>/package/   the release's package of the tree
#   <work dir>/quillmere  a launcher that starts the system's build of the
#                         program with the caller's arguments
#
# The system with the set-up's packages already installed is made once and
# kept in the user's cache folder (tests/install/debian-root.sh), keyed by
# the package list and the set-up; each run unpacks it afresh, so the set-up
# there finds its packages and only checks them.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL are passed on (default:
# every processor).
# Usage: build-in-clean-root.sh <release> <source dir> <work dir>
set -euo pipefail
release=$1 source=$2 work=$3
. "$(dirname "$0")/debian-root.sh"

if ! git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "FAIL: $source is not a git checkout; the tree under test is its tracked files"
  exit 1
fi

cached_system "$release" build tarball "$source"

root=$work/root
unpack_system "$tarball" "$root"
tree=$root/root/quillmere
mkdir -p "$tree"
# The files of the checkout as the worktree has them, changes not yet
# committed and new files git does not ignore included; one deleted in the
# worktree is left out.
(cd "$source" && git ls-files -z --cached --others --exclude-standard | xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
  tar --null -T - -cf -) | tar -C "$tree" -xf -

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
tests=${CTEST_PARALLEL_LEVEL:-$(nproc)}
started=$SECONDS
in_system "$root" CMAKE_BUILD_PARALLEL_LEVEL="$jobs" CTEST_PARALLEL_LEVEL="$tests" /bin/bash -c '
  set -euo pipefail
  cd /root/quillmere
  step() { echo "== $* ($((SECONDS))s)"; }
  step "set-up"
  make setup
  step "configure"
  cmake --preset default
  step "build"
  cmake --build --preset default
  step "tests but the distribution ones"
  ctest --preset default --label-exclude distribution
  step "lintian"
  ctest --preset default --tests-regex "^PackagePassesLintian\$"
  step "done"'
echo "Built and tested in the $release system in $((SECONDS - started)) s"

rm -rf "$work/package"
mkdir -p "$work/package"
cp "$tree"/build/tests/package/*.deb "$work/package/"

launcher=$work/quillmere
cat >"$launcher" <<EOF
#!/bin/sh
# Starts the program built in $root with the caller's arguments.
sudo=
[ "\$(id -u)" -eq 0 ] || sudo="sudo -n"
exec \$sudo /usr/sbin/chroot '$root' /usr/bin/env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME=/root \\
  /root/quillmere/build/src/quillmere "\$@"
EOF
chmod +x "$launcher"
