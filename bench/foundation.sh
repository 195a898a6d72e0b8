#!/usr/bin/env bash
# Large text files read line by line and byte by byte through the foundation's
# file classes, against `wc -l` on the same data. Targets: ASCII lines at most
# 4 x wc, UTF-8 lines at most 5 x wc, backward byteAt at most 1.5 x forward,
# peak memory under 8 MiB above the base. The program makes and removes its
# own data (2 GiB in $TMPDIR or /tmp).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNEL_BUILD:-$PWD/build}
program=$build/bench/bench-foundation
if [ ! -x "$program" ]; then
  echo "foundation: $program is not built (configure with -DVARNEL_BENCH=ON)" >&2
  exit 1
fi
# The program removes its data itself; the trap also covers an interrupted run.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/varnel-bench-foundation-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
TMPDIR=$scratch LANG=C.UTF-8 LC_ALL=C.UTF-8 "$program" "$@"
