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

source bench/lib/display.sh
trap stop_display EXIT
start_display

LANG=C.UTF-8 LC_ALL=C.UTF-8 "$program"
