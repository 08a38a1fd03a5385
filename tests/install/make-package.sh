#!/usr/bin/env bash
# Builds the Debian package of a build, alone in a fresh output directory, for
# the tests that unpack it.
# Usage: make-package.sh <cpack> <build dir> <output dir>
set -euo pipefail
cpack=$1 build=$2 output=$3
rm -rf "$output"
"$cpack" --config "$build/CPackConfig.cmake" -B "$output"
