#!/usr/bin/env bash
# A directory of 100,000 files read into a panel (scan, filter, sort by name)
# against `ls -l` on the same directory, with a warm cache. Targets: at most
# 0.5 x the wall time of ls -l; a re-read keeping 1,000 tags at most 1.2 x a
# plain read; peak memory under 40 MiB above the base.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNEL_BUILD:-$PWD/build}
program=$build/bench/bench-panels
if [ ! -x "$program" ]; then
  echo "panels: $program is not built (configure with -DVARNEL_BENCH=ON)" >&2
  exit 1
fi
count=${PANELS_BENCH_FILES:-100000}
data=$(mktemp -d "${TMPDIR:-/tmp}/vn-bench-panels.XXXXXX")
trap 'rm -rf "$data"' EXIT

"$program" make "$data" "$count"
ls -l "$data" >/dev/null  # warm the cache

now() { date +%s.%N; }
best_ls=
best_ls_cpu=
TIMEFORMAT='%R %U %S'
for _ in 1 2 3; do
  times=$( { time ls -l "$data" >/dev/null; } 2>&1 )
  t=$(echo "$times" | awk '{print $1}')
  cpu=$(echo "$times" | awk '{print $2 + $3}')
  if [ -z "$best_ls" ] || [ "$(echo "$t < $best_ls" | bc -l)" = 1 ]; then best_ls=$t; fi
  if [ -z "$best_ls_cpu" ] || [ "$(echo "$cpu < $best_ls_cpu" | bc -l)" = 1 ]; then best_ls_cpu=$cpu; fi
done

start=$(now)
out=$(LANG=C.UTF-8 "$program" read "$data" 3)
whole=$(echo "$(now) - $start" | bc -l)
echo "$out"
read_s=$(echo "$out" | awk '/^read_seconds/ {print $2}')
read_cpu=$(echo "$out" | awk '/^read_cpu_seconds/ {print $2}')
tagged_s=$(echo "$out" | awk '/^tagged_reread_seconds/ {print $2}')
peak=$(echo "$out" | awk '/^peak_mib_above_base/ {print $2}')

printf 'ls -l:                 %.4f s (load average %s)\n' "$best_ls" "$(cut -d' ' -f1 /proc/loadavg)"
printf 'panel read:            %.4f s  ratio %.2f (target <= 0.5)\n' "$read_s" "$(echo "$read_s / $best_ls" | bc -l)"
printf 'CPU time (user+sys):   panel %.4f s, ls -l %.4f s, ratio %.2f\n' "$read_cpu" "$best_ls_cpu" "$(echo "$read_cpu / $best_ls_cpu" | bc -l)"
printf 'tagged re-read:        %.4f s  ratio %.2f of a plain read (target <= 1.2)\n' "$tagged_s" "$(echo "$tagged_s / $read_s" | bc -l)"
printf 'peak memory:           %s MiB above base (target < 40)\n' "$peak"
printf 'whole program (7 reads incl. start-up): %.3f s\n' "$whole"
