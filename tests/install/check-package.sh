#!/usr/bin/env bash
# Checks the Debian package as Debian checks its own: lintian, with its
# pedantic and informational tags shown, must report no error, no warning and,
# of the rest, nothing but the tags accepted below.
# Usage: check-package.sh <package dir>
set -euo pipefail
package_dir=$1

packages=("$package_dir"/*.deb)
if [[ ${#packages[@]} -ne 1 || ! -f ${packages[0]} ]]; then
  echo "FAIL: no single package in $package_dir"
  exit 1
fi

# Tags that say what the package deliberately is, not what it lacks.
accepted=(
)

errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
# As root lintian says that it runs as root; that is no finding.
if ! report=$(lintian --pedantic --display-info --fail-on none "${packages[0]}" 2>"$errors"); then
  echo "FAIL: lintian did not run: $(cat "$errors")"
  exit 1
fi
grep -v '^running with root privileges is not recommended!$' "$errors" >&2 || true

echo "$report"
failures=0
while read -r line; do
  [[ -z $line ]] && continue
  tag=$(awk '{ print $3 }' <<<"$line")
  severity=${line%%:*}
  if [[ $severity == [EW] ]] || ! printf '%s\n' "${accepted[@]}" | grep -qx -- "$tag"; then
    echo "FAIL: $line"
    failures=$((failures + 1))
  fi
done <<<"$report"
[[ $failures -eq 0 ]]
