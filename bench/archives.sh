#!/usr/bin/env bash
# Listing archives of 50,000 members: a ZIP against `unzip -l` (target at
# most 0.5 x), a TAR against `tar tf` (at most 1 x) and a 7z against
# `bsdtar -tf` (at most 1 x), warm cache, best of three; and the peak memory
# of the ZIP listing (at most 32 MiB above the base).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNEL_BUILD:-$PWD/build}
program=$build/bench/bench-archives
if [ ! -x "$program" ]; then
  echo "archives: $program is not built (configure with -DVARNEL_BENCH=ON)" >&2
  exit 1
fi
for tool in unzip zip tar bsdtar 7zz; do
  command -v "$tool" >/dev/null || { echo "archives: $tool is missing (scripts/setup.sh)" >&2; exit 1; }
done
count=${ARCHIVES_BENCH_MEMBERS:-50000}
data=$(mktemp -d "${TMPDIR:-/tmp}/vn-bench-archives.XXXXXX")
trap 'rm -rf "$data"' EXIT

mkdir "$data/tree"
"$program" make "$data/tree" "$count"
(cd "$data/tree" && zip -q -r -0 "$data/big.zip" . && tar -cf "$data/big.tar" . &&
  7zz a -bd -bso0 -mx=1 "$data/big.7z" . )

# The best wall time of three runs of a command, output thrown away.
best_of_three() {
  local best= t
  TIMEFORMAT='%R'
  for _ in 1 2 3; do
    t=$( { time "$@" >/dev/null; } 2>&1 )
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

# Our listing: the in-process time of the best of three, and the whole run.
ours() {
  local out
  out=$(LANG=C.UTF-8 "$program" list "$1" 3)
  echo "$out" | awk '/^list_seconds/ {print $2}'
}

report() {
  local label=$1 file=$2 target=$3
  shift 3
  "$@" >/dev/null  # warm the cache
  local theirs mine whole
  theirs=$(best_of_three "$@")
  mine=$(ours "$file")
  whole=$(best_of_three "$program" list "$file" 1)
  printf '%-5s %s: %.4f s, ours %.4f s (whole run %.4f s), ratio %.2f (target <= %s)\n' \
    "$label" "$*" "$theirs" "$mine" "$whole" "$(echo "$mine / $theirs" | bc -l)" "$target"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
report ZIP "$data/big.zip" 0.5 unzip -l "$data/big.zip"
report TAR "$data/big.tar" 1 tar tf "$data/big.tar"
report 7z "$data/big.7z" 1 bsdtar -tf "$data/big.7z"
peak=$("$program" list "$data/big.zip" 1 | awk '/^peak_mib_above_base/ {print $2}')
printf 'ZIP peak memory: %s MiB above base (target <= 32)\n' "$peak"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
