#!/usr/bin/env bash
# Panels that follow the file system, on the headless console: a directory
# that another process churns (about 10,000 creates and deletes a second)
# while keys come every 100 ms (targets: at most one re-read per 200 ms,
# keys handled within 50 ms, below one core), and the time from an outside
# `touch` to the new row on the screen (median and maximum of 100 runs).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNEL_BUILD:-$PWD/build}
program=$build/bench/bench-live
if [ ! -x "$program" ]; then
  echo "live: $program is not built (configure with -DVARNEL_BENCH=ON)" >&2
  exit 1
fi
seconds=${LIVE_BENCH_SECONDS:-5}
runs=${LIVE_BENCH_RUNS:-100}

churn=$("$program" churn "$seconds")
touch=$("$program" touch "$runs")
field() { awk -v k="$1" '$1 == k {print $2}' <<<"$2"; }

printf 'load average %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
printf 'churn of %s creates and deletes a second for %s s: %s re-reads (%s a second), shortest gap %s ms (target >= 200)\n' \
  "$(field churn_changes_per_second "$churn")" "$(field churn_seconds "$churn")" "$(field rereads "$churn")" \
  "$(field rereads_per_second "$churn")" "$(field shortest_gap_ms "$churn")"
printf '  a read: median %s ms, max %s ms (%s entries)\n' "$(field read_median_ms "$churn")" \
  "$(field read_max_ms "$churn")" "$(field entries "$churn")"
printf '  keys: %s, latency median %s ms, max %s ms (target <= 50)\n' "$(field keys "$churn")" \
  "$(field key_latency_median_ms "$churn")" "$(field key_latency_max_ms "$churn")"
printf '  processor: %s cores (target < 1)\n' "$(field cpu_cores "$churn")"
printf 'touch to row, %s runs: median %s ms, max %s ms\n' "$(field touch_runs "$touch")" \
  "$(field touch_latency_median_ms "$touch")" "$(field touch_latency_max_ms "$touch")"
