#!/usr/bin/env bash
# Starts the program in a private X server, presses Start and saves a picture
# of both windows. Usage: scripts/screenshot.sh [build-dir] [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
output=${2:-docs/screenshot.png}
scripts/setup.sh scripts/packages.txt scripts/packages-screenshot.txt

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 900x640x24 -nolisten tcp &
xvfb=$!
trap 'kill $program $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$build/src/quillmere" &
program=$!
xdotool search --sync --name "Quillmere - Control Panel" >/dev/null
sleep 0.5
# The Start button at (197, 85) within the panel's client area at (38, 90).
xdotool mousemove $((38 + 197 + 19)) $((90 + 85 + 10)) click 1
sleep 0.5
mkdir -p "$(dirname "$output")"
xwd -root -silent | convert xwd:- -crop 860x600+30+80 +repage "$output"
echo "saved $output"
