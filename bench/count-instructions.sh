#!/usr/bin/env bash
# Instructions per whole redraw (BM_Redraw of bench/RedrawBench.cpp: the
# panel's handler, the repaint on the screen included), counted by valgrind's
# callgrind: the same count on every run, where times vary. With a second
# argument, also the functions the redraw spends them in, per redraw.
# Usage: bench/count-instructions.sh <build> [breakdown]
set -euo pipefail

build=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" "$build/bench/redraw_bench" \
  --benchmark_filter='^BM_Redraw$' >/dev/null 2>&1
# How often the handler ran, from its callers' lines just above it in the
# calling tree, and its inclusive cost.
calls=$(callgrind_annotate --tree=caller --threshold=100 "$out" 2>/dev/null | tr -d , | awk '
  done {next}
  /^ *[0-9]+ .*< / {match($0, /\(([0-9]+)x\)/); callers += substr($0, RSTART + 1, RLENGTH - 3); next}
  /\* .*:ControlPanel::Redraw\(\) \[/ {print callers; done = 1; next}
  {callers = 0}')
total=$(callgrind_annotate --inclusive=yes "$out" 2>/dev/null |
  awk '/^ *[0-9,]+ .*:ControlPanel::Redraw\(\) \[/ && !found {found = 1; print $1}' | tr -d ,)
awk -v total="$total" -v calls="$calls" 'BEGIN {
  printf "Whole redraw (BM_Redraw): %.3f M instructions per redraw (callgrind, %d redraws)\n",
         total / calls / 1e6, calls
}'
if [ $# -gt 1 ]; then
  callgrind_annotate --inclusive=yes "$out" 2>/dev/null | grep -E '^ *[0-9,]+ ' | sed -n 1,60p |
    tr -d , | awk -v calls="$calls" '{
      n = $1; $1 = ""; $2 = ""
      printf "%8.3f M %s\n", n / calls / 1e6, substr($0, 1, 120)
    }'
fi
