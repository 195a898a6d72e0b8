#!/usr/bin/env bash
# File find against find and grep (see bench/find.cpp), page cache warm:
#   name search over /usr: at most 2 x `find /usr -name PATTERN`;
#   content search over /usr/include for an absent text: at most 2 x
#   `grep -rl`;
#   the dialog handles a key within 50 ms while a content search runs.
# Usage: find.sh [pattern] [absent text]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNEL_BUILD:-$PWD/build}
program=$build/bench/bench-find
if [ ! -x "$program" ]; then
  echo "find: $program is not built (configure with -DVARNEL_BENCH=ON)" >&2
  exit 1
fi
pattern=${1:-*.h}
absent=${2:-Sternwarte}
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# Warm the page cache for both trees.
find /usr -name "$pattern" > /dev/null 2>&1 || true
grep -rl "$absent" /usr/include > /dev/null 2>&1 || true

echo "load: $(cat /proc/loadavg)"
"$program" names /usr "$pattern"
"$program" content /usr/include "$absent"
"$program" keys /usr/include "$absent"
