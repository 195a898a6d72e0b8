#!/usr/bin/env bash
# Start-up time of vn to its first painted screen, against a minimal gtkmm
# program that opens a window of the same size and font, paints it once and
# exits. Two measures, both under one Xvfb with a fresh HOME, medians of 15
# runs:
# - whole run: vn is told by VARNEL_BENCH_QUIT_AT_START to quit (F10, yes) as
#   soon as its first screen is drawn, the minimal program quits after its
#   first expose;
# - window shown: from launch until xdotool sees the program's window mapped
#   with its title (vn sets "Varnel: <path>" after drawing its panels); the
#   minimal program counts until it is seen or has exited.
# Target: vn / minimal <= 1.5.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNEL_BUILD:-$PWD/build}
vn=$build/app/vn
minimal=$build/bench/bench-startup_minimal
for program in "$vn" "$minimal"; do
  if [ ! -x "$program" ]; then
    echo "startup: $program is not built (configure with -DVARNEL_BENCH=ON)" >&2
    exit 1
  fi
done

source bench/lib/display.sh
work=$(mktemp -d)
cleanup() {
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
start_display

mkdir -p "$work/home" "$work/dir"
for i in $(seq 200); do : > "$work/dir/file$i.txt"; done
export LANG=C.UTF-8 LC_ALL=C.UTF-8 HOME=$work/home

# Milliseconds one run takes, killed after 20 s.
time_once() {
  local start end
  start=$(date +%s%N)
  timeout 20 "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

runs=15
# One warm-up of each, so both find the font and the libraries cached.
time_once "$minimal" >/dev/null
VARNEL_BENCH_QUIT_AT_START=1 time_once "$vn" -l "$work/dir" -r "$work/dir" >/dev/null
ours=$(for _ in $(seq $runs); do
  VARNEL_BENCH_QUIT_AT_START=1 time_once "$vn" -l "$work/dir" -r "$work/dir"
done | median)
theirs=$(for _ in $(seq $runs); do time_once "$minimal"; done | median)
echo "startup (whole run): vn ${ours} ms, minimal gtkmm window ${theirs} ms (median of $runs)"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "startup (whole run): ratio vn / minimal = %.2f (target <= 1.5)\n", a / b }'

# Milliseconds until a visible window named like $1 exists (or the program,
# the rest of the arguments, has ended); the program is stopped afterwards.
time_to_window() {
  local pattern=$1 start end pid
  shift
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 2000); do
    xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
  done
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(((end - start) / 1000000))
}

ours=$(for _ in $(seq $runs); do
  time_to_window '^Varnel: ' "$vn" -l "$work/dir" -r "$work/dir"
done | median)
theirs=$(for _ in $(seq $runs); do time_to_window '^startup_minimal$' "$minimal"; done | median)
echo "startup (window shown): vn ${ours} ms, minimal gtkmm window ${theirs} ms (median of $runs)"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "startup (window shown): ratio vn / minimal = %.2f (target <= 1.5)\n", a / b }'
