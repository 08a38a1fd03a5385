#!/usr/bin/env bash
# The whole redraw (bench/RedrawBench.cpp) with each arithmetic, one after the
# other, and how many times longer SoftExtended takes than the x87 unit's long
# double; then what a drag across the picture costs with each, as redraws per
# second while dragging. Medians of nine runs.
# Usage: bench/compare-redraw.sh <native build> <SoftExtended build>
set -euo pipefail

# The median of a column of a benchmark's runs: 3 real time, 4 CPU time, in
# microseconds.
median() {
  "$1/bench/redraw_bench" --benchmark_filter="^$2\$" --benchmark_repetitions=9 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="\"$2_median\"" -v column="$3" '$1 == name {print $column}'
}

native=$(median "$1" BM_Redraw 4)
soft=$(median "$2" BM_Redraw 4)
awk -v native="$native" -v soft="$soft" 'BEGIN {
  printf "Whole redraw, median CPU time: long double (x87) %.0f us, SoftExtended %.0f us, %.1f times as long\n",
         native, soft, soft / native
}'
native_drag=$(median "$1" BM_Drag/real_time 3)
soft_drag=$(median "$2" BM_Drag/real_time 3)
awk -v native="$native_drag" -v soft="$soft_drag" 'BEGIN {
  printf "Dragging, median time per move: long double (x87) %.0f us (%.0f redraws per second), SoftExtended %.0f us (%.0f redraws per second)\n",
         native, 1e6 / native, soft, 1e6 / soft
}'
