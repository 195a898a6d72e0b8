#!/usr/bin/env bash
# Directory compare by contents against diff -rq on two copies of the same
# directory (compare works on one directory level, so the copies are flat),
# with a warm cache. One file of the copy differs in its last byte, so both
# tools read every byte. Each figure is the best of a few runs, ours and
# theirs taking turns.
# Target: at most 1.5 x diff -rq.
# COMPARE_BENCH_MIB sets the size of each copy (default 1024).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNEL_BUILD:-$PWD/build}
program=$build/bench/bench-compare
if [ ! -x "$program" ]; then
  echo "compare: $program is not built (configure with -DVARNEL_BENCH=ON)" >&2
  exit 1
fi
export LANG=C.UTF-8
data=$(mktemp -d "${TMPDIR:-/tmp}/vn-bench-compare.XXXXXX")
trap 'rm -rf "$data"' EXIT
rounds=${COMPARE_BENCH_ROUNDS:-3}
mib=${COMPARE_BENCH_MIB:-1024}
files=${COMPARE_BENCH_FILES:-400}

elapsed() { # command...
  local times
  TIMEFORMAT='%R'
  times=$( { time "$@" >/dev/null; } 2>&1 )
  echo "$times"
}
min() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc -l)" = 1 ]; then echo "$2"; else echo "$1"; fi; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

mkdir "$data/a"
"$program" make "$data/a" "$files" "$mib"
cp -rp "$data/a" "$data/b"
last=$(ls "$data/b" | tail -n 1)
printf 'x' | dd of="$data/b/$last" bs=1 seek=$(( $(stat -c %s "$data/b/$last") - 1 )) conv=notrunc status=none
cat "$data/a"/* "$data/b"/* >/dev/null

ours= theirs=
for _ in $(seq "$rounds"); do
  t=$(elapsed diff -rq "$data/a" "$data/b" || true)
  theirs=$(min "$theirs" "$t")
  t=$(elapsed "$program" compare "$data/a" "$data/b")
  ours=$(min "$ours" "$t")
done
tagged=$("$program" compare "$data/a" "$data/b" | awk '/^tagged/ {print $2}')
[ "$tagged" = 1 ] || { echo "compare: $tagged files tagged, 1 expected" >&2; exit 1; }
printf '%-32s ours %7.3f s  theirs %7.3f s  ratio %.2f (target <= 1.5)\n' \
  "compare $files files, $mib MiB" "$ours" "$theirs" "$(echo "$ours / $theirs" | bc -l)"
