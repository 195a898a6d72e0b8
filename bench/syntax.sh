#!/usr/bin/env bash
# Syntax colouring by the shipped rules (see bench/syntax.cpp):
#   the viewer on a 50 MiB C source, End then PgUp again and again: at most
#   4 KiB re-scanned before the first shown line by any PgUp (counted);
#   the editor on a C source of over a million lines, jumping to the middle:
#   at most 1000 lines coloured above the screen (counted);
#   a one-row scroll of a coloured view costs at most 2 x the same without
#   colouring (processor time, best of three).
# The data lives in a private temporary directory removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNEL_BUILD:-$PWD/build}
program=$build/bench/bench-syntax
if [ ! -x "$program" ]; then
  echo "syntax: $program is not built (configure with -DVARNEL_BENCH=ON)" >&2
  exit 1
fi
export LANG=C.UTF-8 LC_ALL=C.UTF-8
data=$(mktemp -d "${TMPDIR:-/tmp}/varnel-bench-syntax-XXXXXX")
trap 'rm -rf "$data"' EXIT

"$program" make-c "$data/big.c" 50
"$program" make-c "$data/lines.c" 40
echo "load: $(cat /proc/loadavg)"
echo "big.c: $(stat -c %s "$data/big.c") bytes; lines.c: $(wc -l <"$data/lines.c") lines"
"$program" viewer "$data/big.c"
"$program" editor "$data/lines.c"
"$program" scroll "$data/big.c"
