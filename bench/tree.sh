#!/usr/bin/env bash
# The directory tree against the tools a user would otherwise run, with a
# warm cache: a full tree scan of /usr against `find /usr -type d` (target:
# at most 2 x), and the directory size of /usr against `du -sb /usr`
# (target: at most 1.5 x). Best of three runs each.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNEL_BUILD:-$PWD/build}
program=$build/bench/bench-tree
if [ ! -x "$program" ]; then
  echo "tree: $program is not built (configure with -DVARNEL_BENCH=ON)" >&2
  exit 1
fi
target=${TREE_BENCH_DIR:-/usr}

find "$target" -type d >/dev/null 2>&1 || true  # warm the cache
du -sb "$target" >/dev/null 2>&1 || true

TIMEFORMAT='%R'
best() {
  local best_time=
  for _ in 1 2 3; do
    t=$( { time "$@" >/dev/null 2>&1; } 2>&1 )
    if [ -z "$best_time" ] || [ "$(echo "$t < $best_time" | bc -l)" = 1 ]; then best_time=$t; fi
  done
  echo "$best_time"
}

find_s=$(best find "$target" -type d)
du_s=$(best du -sb "$target")
scan_out=$("$program" scan "$target" 3)
size_out=$("$program" size "$target" 3)
scan_s=$(echo "$scan_out" | awk '/^scan_seconds/ {print $2}')
size_s=$(echo "$size_out" | awk '/^size_seconds/ {print $2}')
find_dirs=$(find "$target" -type d 2>/dev/null | wc -l)
scan_dirs=$(echo "$scan_out" | awk '/^scan_directories/ {print $2}')

printf 'load average %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
printf 'find -type d:  %.4f s (%s directories)\n' "$find_s" "$find_dirs"
printf 'tree scan:     %.4f s (%s nodes)  ratio %.2f (target <= 2)\n' "$scan_s" "$scan_dirs" "$(echo "$scan_s / $find_s" | bc -l)"
printf 'du -sb:        %.4f s (%s)\n' "$du_s" "$(du -sb "$target" 2>/dev/null | cut -f1)"
printf 'directory size: %.4f s (%s bytes in regular files)  ratio %.2f (target <= 1.5)\n' "$size_s" "$(echo "$size_out" | awk '/^size_bytes/ {print $2}')" "$(echo "$size_s / $du_s" | bc -l)"
