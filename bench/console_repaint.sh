#!/usr/bin/env bash
# Full repaint of a 132 x 50 console window with many attribute runs per row.
# Target: median below 5.5 ms under Xvfb. Starts its own Xvfb when DISPLAY is
# unset, and stops it again.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNEL_BUILD:-$PWD/build}
program=$build/bench/bench-console_repaint
if [ ! -x "$program" ]; then
  echo "console_repaint: $program is not built (configure with -DVARNEL_BENCH=ON)" >&2
  exit 1
fi

xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  display=:$((500 + RANDOM % 400))
  Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

LANG=C.UTF-8 LC_ALL=C.UTF-8 "$program"
