#!/usr/bin/env bash
# Runs every fuzz target at once for a set time, each from its seed corpus in fuzz/corpus/<target>
# (copied, so what a run learns stays in the build folder), then prints each target's executions
# and coverage. Fails when any target found a crash, a leak or a hang.
#   fuzz/run.sh BUILD_DIR SECONDS
set -uo pipefail

build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-300}
here=$(cd "$(dirname "$0")" && pwd)
work="$build/fuzz-run"
rm -rf "$work"
mkdir -p "$work"

# A home of its own, as for the tests: nothing a target does touches the user's files.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export XDG_STATE_HOME="$work/home/state" XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/home/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen OMP_THREAD_LIMIT=1 QT_LOGGING_RULES='*.debug=false;*.warning=false'
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

targets=()
for binary in "$build"/bin/fuzz_*; do
  [ -x "$binary" ] && targets+=("$(basename "$binary")")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build/bin"; exit 2; }

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/artifacts"
  [ -d "$here/corpus/$t" ] && cp -r "$here/corpus/$t/." "$work/$t/corpus/"
  dict=()
  [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
  (cd "$work/$t" && "$build/bin/$t" corpus "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
     -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix=artifacts/ > log 2>&1) &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || status=1
done

printf '%-26s %12s %10s %8s %8s\n' target executions exec/s cov features
for t in "${targets[@]}"; do
  log="$work/$t/log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$')
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(echo "$last" | grep -o 'cov: [0-9]*' | grep -o '[0-9]*')
  ft=$(echo "$last" | grep -o 'ft: [0-9]*' | grep -o '[0-9]*')
  printf '%-26s %12s %10s %8s %8s\n' "$t" "${runs:-?}" "${speed:-?}" "${cov:-?}" "${ft:-?}"
  if ls "$work/$t/artifacts/"* > /dev/null 2>&1; then
    echo "  FINDING in $t: $(ls "$work/$t/artifacts/")  (log: $log)"
    status=1
  fi
done
exit $status
