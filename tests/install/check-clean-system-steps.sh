#!/usr/bin/env bash
# The steps around the clean systems (tests/install/debian-root.sh), with a
# stand-in for mmdebstrap and chroot and a scratch cache, in seconds and with
# no download:
# - mmdebstrap and the commands run inside a system start with nothing open
#   but 0-2, however many descriptors the caller has open (as ctest's log and
#   the cache's lock are), while the cache's lock stays held: mmdebstrap
#   names a pipe's descriptor to dash, which reads one digit;
# - a failing mmdebstrap shows its own messages and its command, a failing
#   step of a script its line;
# - a new system removes the others of its release and kind, and those kept
#   under the former names, but not another kind's, another release's or one
#   whose lock is held; of the downloaded packages the newest of each stays;
# - the web build's system is a kind of its own, trixie-web-<key>;
# - a new Qt build removes those of other keys and failed part-builds, but
#   not one whose lock is held;
# - scripts/prune-cache.sh keeps the systems the tests and the web build ask
#   for, and removes failed Qt part-builds.
# Usage: check-clean-system-steps.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CACHE_HOME=$scratch/cache
cache=$XDG_CACHE_HOME/quillmere
mkdir -p "$scratch/bin" "$cache"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The lowest free descriptor, which mmdebstrap gives its pipe to apt's hook,
# and whether the lock of the system being made is held by another.
cat >"$scratch/bin/mmdebstrap" <<'FAKE'
#!/usr/bin/env bash
output=${@: -2:1}
{
  echo "descriptor $(perl -e 'open(my $f, "<", "/dev/null") or die; print fileno($f)')"
  if flock -n "$(dirname "$output").lock" true; then echo "lock free"; else echo "lock held"; fi
} >>"$STAND_IN_LOG"
if [[ -n ${STAND_IN_FAILS:-} ]]; then
  echo "/bin/sh: 1: Syntax error: Bad fd number"
  echo "E: apt download failed" >&2
  exit 1
fi
tar -cf "$output" -T /dev/null
FAKE
cat >"$scratch/bin/chroot" <<'FAKE'
#!/usr/bin/env bash
echo "descriptor $(perl -e 'open(my $f, "<", "/dev/null") or die; print fileno($f)')" >>"$STAND_IN_LOG"
[[ -z ${STAND_IN_FAILS:-} ]] || exit 3
FAKE
# Without root the scripts go through sudo: here to the stand-ins.
cat >"$scratch/bin/sudo" <<'FAKE'
#!/bin/sh
[ "$1" != -n ] || shift
exec "$@"
FAKE
chmod +x "$scratch/bin/mmdebstrap" "$scratch/bin/chroot" "$scratch/bin/sudo"
export PATH=$scratch/bin:$PATH STAND_IN_LOG=$scratch/stand-in.log

. "$here/debian-root.sh"
# The stand-ins, not those on sudo's secure path.
sudo=()
trap - ERR
set +E

# Entries of an older checkout, and the ones to stay.
old_key=0123456789abcdef
for entry in bookworm-install-$old_key bookworm-$old_key bookworm-build-$old_key \
  trixie-install-$old_key bookworm-install-fedcba9876543210; do
  mkdir -p "$cache/$entry"
  touch "$cache/$entry/root.tar" "$cache/$entry.lock"
done
exec {held}>>"$cache/bookworm-install-fedcba9876543210.lock"
flock "$held"
mkdir -p "$cache/bookworm-archives"
for deb in foo_1.0-1_amd64 foo_1.0-2_amd64 foo_1%3a0.9_amd64 bar_2.0_all bar_2.0_amd64 \
  baz_1.2~rc1_amd64 baz_1.2_amd64; do
  touch "$cache/bookworm-archives/$deb.deb"
done

# As ctest and the lock leave them: 3 to 9 open.
exec 3>/dev/null 4>/dev/null 5>/dev/null 6>/dev/null 7>/dev/null 8>/dev/null 9>/dev/null
if ! cached_system bookworm install tarball >"$scratch/made.log" 2>&1; then
  fail "no system was made: $(cat "$scratch/made.log")"
fi
[[ -f ${tarball:-} ]] || fail "no tarball at '${tarball:-}'"
[[ $(cat "$STAND_IN_LOG") == $'descriptor 3\nlock held' ]] ||
  fail "mmdebstrap started with: $(cat "$STAND_IN_LOG") (expected descriptor 3, lock held)"
made=${tarball%/root.tar}
kept=("${made##*/}" bookworm-build-$old_key trixie-install-$old_key
  bookworm-install-fedcba9876543210 bookworm-archives)
removed=(bookworm-install-$old_key bookworm-$old_key)
for entry in "${kept[@]}"; do
  [[ -e $cache/$entry ]] || fail "$entry was removed"
done
for entry in "${removed[@]}"; do
  [[ ! -e $cache/$entry && ! -e $cache/$entry.lock ]] || fail "$entry stayed"
done
archives=$(cd "$cache/bookworm-archives" && echo *.deb)
[[ $archives == "bar_2.0_all.deb bar_2.0_amd64.deb baz_1.2_amd64.deb foo_1%3a0.9_amd64.deb" ]] ||
  fail "the downloaded packages left are $archives"

: >"$STAND_IN_LOG"
in_root "$scratch" true
[[ $(cat "$STAND_IN_LOG") == "descriptor 3" ]] ||
  fail "a command in the system started with: $(cat "$STAND_IN_LOG") (expected descriptor 3)"

# A failing step of a script names the script's line.
cat >"$scratch/step.sh" <<STEP
set -euo pipefail
. "$here/debian-root.sh"
sudo=()
in_root "$scratch" apt-get -q update
STEP
if STAND_IN_FAILS=1 bash "$scratch/step.sh" >"$scratch/step.log" 2>&1; then
  fail "a failing step went on"
fi
grep -qxF "FAIL: exit status 3 at step.sh line 4: in_root \"$scratch\" apt-get -q update" "$scratch/step.log" ||
  fail "a failing step told: $(cat "$scratch/step.log")"

if STAND_IN_FAILS=1 cached_system trixie install tarball >"$scratch/failed.log" 2>&1; then
  fail "a failing mmdebstrap made a system"
fi
for message in "Bad fd number" "E: apt download failed" "FAIL: making the clean trixie system failed:" \
  "'mmdebstrap' '--variant=apt'"; do
  grep -qF -- "$message" "$scratch/failed.log" || fail "a failing mmdebstrap did not show '$message':
$(cat "$scratch/failed.log")"
done
for entry in "$cache"/trixie-install-*/root.tar*; do
  [[ $entry == "$cache/trixie-install-$old_key/root.tar" ]] || fail "a failed system was kept: $entry"
done
[[ -e $cache/trixie-install-$old_key ]] || fail "a failed system removed another"

# The web build's system: of its own kind, replacing that kind's others and
# the former names', not another kind's.
mkdir -p "$cache/trixie-web-$old_key" "$cache/trixie-$old_key"
if ! cached_system trixie web web_tarball >"$scratch/web.log" 2>&1; then
  fail "no web system was made: $(cat "$scratch/web.log")"
fi
web_system=${web_tarball%/root.tar}
[[ ${web_system##*/} =~ ^trixie-web-[0-9a-f]{16}$ ]] || fail "the web system is $web_system"
for entry in trixie-web-$old_key trixie-$old_key; do
  [[ ! -e $cache/$entry ]] || fail "the web system left $entry"
done
[[ -e $cache/trixie-install-$old_key ]] || fail "the web system removed another kind's"

# Qt builds: <version>-<key>, part-built in <version>-<key>.build.
. "$here/../../scripts/qt-builds.sh"
for platform in qt-windows qt-web; do
  mkdir -p "$cache/$platform/6.8.2-"{kept,other,failed.build,building.build,kept.build}
  touch "$cache/$platform/6.8.2-"{kept,other,failed,building}.lock
done
exec {building}>>"$cache/qt-web/6.8.2-building.lock"
flock "$building"
remove_other_builds "$cache/qt-web" "$cache/qt-web/6.8.2-kept" "Qt for the web" >"$scratch/qt.log"
left=$(cd "$cache/qt-web" && echo *)
[[ $left == "6.8.2-building.build 6.8.2-building.lock 6.8.2-kept 6.8.2-kept.lock" ]] ||
  fail "a new Qt build left $left"
grep -qxF "Removed the Qt for the web of another key, 6.8.2-other" "$scratch/qt.log" ||
  fail "a new Qt build told: $(cat "$scratch/qt.log")"

# The tests ask for the one just made, the other release's install system
# and its build system, and on Debian 12 the web build's system; the held
# one and everything else goes. Of Qt builds, with none known, only failed
# part-builds go.
mkdir -p "$cache/trixie-web-$old_key"
flock -u "$held"
"$here/../../scripts/prune-cache.sh" >"$scratch/pruned.log" 2>&1 ||
  fail "prune-cache failed: $(cat "$scratch/pruned.log")"
[[ -e $made ]] || fail "prune-cache removed the system the tests ask for"
for entry in bookworm-build-$old_key trixie-install-$old_key bookworm-install-fedcba9876543210; do
  [[ ! -e $cache/$entry ]] || fail "prune-cache left $entry"
done
[[ $(. /etc/os-release && echo "$VERSION_CODENAME") == trixie || -e $web_system ]] ||
  fail "prune-cache removed the web build's system"
[[ ! -e $cache/trixie-web-$old_key ]] || fail "prune-cache left trixie-web-$old_key"
for build in qt-windows/6.8.2-failed.build qt-windows/6.8.2-building.build qt-windows/6.8.2-kept.build \
  qt-web/6.8.2-kept.build; do
  [[ ! -e $cache/$build ]] || fail "prune-cache left $build"
done
[[ -e $cache/qt-web/6.8.2-building.build ]] || fail "prune-cache removed a Qt being built"
[[ ! -e $cache/qt-windows/6.8.2-failed.lock ]] || fail "prune-cache left the lock of a failed Qt build"
grep -q "^After:" "$scratch/pruned.log" || fail "prune-cache told no sizes: $(cat "$scratch/pruned.log")"

((failures == 0)) || exit 1
echo "The clean systems' steps: descriptors, messages and the cache as they should be"
