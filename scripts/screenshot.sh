#!/usr/bin/env bash
# Starts the program in a private X server, presses Start and saves a picture
# of both windows once the scene is drawn, through the screenshot program of
# the real-window test support. Usage: scripts/screenshot.sh [build-dir]
# [output.png]; the build directory is configured (make build leaves it so).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
output=${2:-docs/screenshot.png}
scripts/setup.sh scripts/packages.txt
cmake --build "$build" --target screenshot
mkdir -p "$(dirname "$output")"
"$build/tests/screenshot" "$output"
echo "saved $output"
