#!/usr/bin/env bash
# Checks the Debian package as Debian checks its own: lintian reports nothing
# about it, no error and no warning, nor any of its informational and
# pedantic tags (the hardening of the program, its stripping, its
# documentation among them).
# Usage: check-package.sh <package dir>
set -euo pipefail
package_dir=$1

packages=("$package_dir"/*.deb)
if [[ ${#packages[@]} -ne 1 || ! -f ${packages[0]} ]]; then
  echo "FAIL: no single package in $package_dir"
  exit 1
fi

errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
if ! report=$(lintian --pedantic --display-info --fail-on none "${packages[0]}" 2>"$errors"); then
  echo "FAIL: lintian did not run: $(cat "$errors")"
  exit 1
fi
# As root lintian says that it runs as root; that is no finding.
grep -v '^running with root privileges is not recommended!$' "$errors" >&2 || true

if [[ -n $report ]]; then
  echo "FAIL: lintian reports:"
  echo "$report"
  exit 1
fi
