#!/usr/bin/env bash
# The whole redraw (bench/RedrawBench.cpp) with each arithmetic, one after the
# other, and how many times longer SoftExtended takes than the x87 unit's long
# double. Medians of nine runs of the CPU time per redraw.
# Usage: bench/compare-redraw.sh <native build> <SoftExtended build>
set -euo pipefail

# The median CPU time per redraw, in microseconds.
median_redraw() {
  "$1/bench/redraw_bench" --benchmark_filter='^BM_Redraw$' --benchmark_repetitions=9 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 == "\"BM_Redraw_median\"" {print $4}'
}

native=$(median_redraw "$1")
soft=$(median_redraw "$2")
awk -v native="$native" -v soft="$soft" 'BEGIN {
  printf "Whole redraw, median CPU time: long double (x87) %.0f us, SoftExtended %.0f us, %.1f times as long\n",
         native, soft, soft / native
}'
