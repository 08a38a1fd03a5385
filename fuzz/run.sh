#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, each on a fresh scratch copy of
# its seed corpus, and fails if any of them fails.
# Usage: fuzz/run.sh [build dir] [scratch dir]
#   FUZZ_SECONDS  time per target (default 60 s for the text targets, the
#                 extended arithmetic, the scene file, the scene's address and
#                 the command line, 120 s for the redraw)
#   FUZZ_JOBS     parallel workers for the redraw, the slow one (default: the
#                 number of processors)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build-fuzz}")
out=$(realpath -m "${2:-$root/fuzz-out}")
text_seconds=${FUZZ_SECONDS:-60}
redraw_seconds=${FUZZ_SECONDS:-120}
redraw_jobs=${FUZZ_JOBS:-$(nproc)}

# Allocations that libraries keep for the life of the process.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1"
for symbolizer in llvm-symbolizer-19 /usr/lib/llvm-19/bin/llvm-symbolizer llvm-symbolizer; do
  if command -v "$symbolizer" >/dev/null; then
    export ASAN_SYMBOLIZER_PATH=$(command -v "$symbolizer")
    break
  fi
done

# Sum of the executions a log reports, over all its workers.
count_runs() {
  awk '/stat::number_of_executed_units:/ {n += $2} END {print n + 0}' "$1"
}

# run_target <name> <seconds> <workers> <minimum runs> [libFuzzer flags...]
run_target() {
  local name=$1 seconds=$2 workers=$3 minimum=$4
  shift 4
  local dir=$out/$name
  rm -rf "$dir"
  mkdir -p "$dir/artifacts"
  cp -r "$root/fuzz/corpus/$name" "$dir/corpus"
  local flags=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
               -artifact_prefix="$dir/artifacts/" "$@")
  if ((workers > 1)); then
    flags+=(-jobs="$workers" -workers="$workers")
  fi
  echo "== $name: $seconds s, $workers worker(s); log in $dir"
  local status=0
  # With -jobs each worker writes fuzz-<n>.log into the working directory and
  # the main process copies it into its own log when the worker ends.
  (cd "$dir" && "$build/fuzz/$name" "${flags[@]}" corpus >log.txt 2>&1) || status=$?
  local runs
  runs=$(count_runs "$dir/log.txt")
  if ((status != 0)); then
    tail -n 60 "$dir/log.txt"
    echo "== $name FAILED (exit $status) after $runs runs; inputs in $dir/artifacts"
    echo "   replay one with: LSAN_OPTIONS=$LSAN_OPTIONS $build/fuzz/$name <input>"
    failed+=("$name")
    return
  fi
  local note=""
  ((runs >= minimum)) || note=" (below the $minimum aimed for: a slow or busy machine)"
  echo "== $name: $runs runs, no failure$note"
  summary+=("$name: $runs runs$note")
}

failed=()
summary=()
# Aimed for: a million runs of a text target in 60 s (the scene file's and
# the address's among them), 200,000 of the arithmetic's (short programs of
# up to 128 bytes), 100,000 redraws in 120 s.
run_target fuzz_decimal "$text_seconds" 1 $((1000000 * text_seconds / 60))
run_target fuzz_spin_text "$text_seconds" 1 $((1000000 * text_seconds / 60))
run_target fuzz_extended "$text_seconds" 1 $((200000 * text_seconds / 60)) -max_len=128
run_target fuzz_redraw "$redraw_seconds" "$redraw_jobs" $((100000 * redraw_seconds / 120)) \
  -dict="$root/fuzz/redraw.dict"
run_target fuzz_scene_file "$text_seconds" 1 $((1000000 * text_seconds / 60)) \
  -dict="$root/fuzz/scene.dict"
run_target fuzz_scene_address "$text_seconds" 1 $((1000000 * text_seconds / 60)) \
  -dict="$root/fuzz/address.dict"
# Renders write and encode a whole picture: far fewer runs.
run_target fuzz_command_line "$text_seconds" 1 $((2000 * text_seconds / 60)) -close_fd_mask=2

printf '%s\n' "${summary[@]}"
if ((${#failed[@]} > 0)); then
  echo "failed: ${failed[*]}"
  exit 1
fi
