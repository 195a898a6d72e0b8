#!/usr/bin/env bash
# The copy, move and delete engines against cp, mv and rm on the same file
# system with a warm cache, the progress window shown (on a headless
# console). Each figure is the best of a few runs, ours and theirs taking
# turns; the destination is removed and the disk synced between runs.
# Targets: one 1 GiB file <= 1.15 x cp; 10,000 files of 1-16 KiB in 100
# directories <= 1.5 x cp -r; deleting 100,000 files <= 1.5 x rm -rf;
# moving that tree within the file system <= 1.2 x mv.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNEL_BUILD:-/work/main/build}
program=$build/bench/bench-fileops
if [ ! -x "$program" ]; then
  echo "fileops: $program is not built (configure with -DVARNEL_BENCH=ON)" >&2
  exit 1
fi
export LANG=C.UTF-8
data=$(mktemp -d "${TMPDIR:-/tmp}/vn-bench-fileops.XXXXXX")
trap 'rm -rf "$data"' EXIT
rounds=${FILEOPS_BENCH_ROUNDS:-3}

now() { date +%s.%N; }
elapsed() { # command...
  local start
  start=$(now)
  "$@"
  echo "$(now) - $start" | bc -l
}
min() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc -l)" = 1 ]; then echo "$2"; else echo "$1"; fi; }
report() { # label ours theirs target
  printf '%-28s ours %8.3f s  theirs %8.3f s  ratio %.2f (target <= %s)\n' \
    "$1" "$2" "$3" "$(echo "$2 / $3" | bc -l)" "$4"
}

# One 1 GiB file.
"$program" make-file "$data/big" 1024
cat "$data/big" >/dev/null
ours= theirs=
for _ in $(seq "$rounds"); do
  rm -f "$data/big.copy"; sync
  theirs=$(min "$theirs" "$(elapsed cp "$data/big" "$data/big.copy")")
  rm -f "$data/big.copy"; sync
  ours=$(min "$ours" "$(elapsed "$program" copy "$data/big" "$data/big.copy")")
done
cmp -s "$data/big" "$data/big.copy" || { echo "fileops: the copy differs" >&2; exit 1; }
rm -f "$data/big" "$data/big.copy"; sync
report "copy 1 GiB file" "$ours" "$theirs" 1.15

# 10,000 small files in 100 directories.
"$program" make-tree "$data/small" 10000 100 1 16
tar cf - -C "$data" small >/dev/null
ours= theirs=
for _ in $(seq "$rounds"); do
  rm -rf "$data/small.copy"; sync
  theirs=$(min "$theirs" "$(elapsed cp -r "$data/small" "$data/small.copy")")
  rm -rf "$data/small.copy"; sync
  ours=$(min "$ours" "$(elapsed "$program" copy "$data/small" "$data/small.copy")")
done
diff -r "$data/small" "$data/small.copy" >/dev/null || { echo "fileops: the trees differ" >&2; exit 1; }
rm -rf "$data/small" "$data/small.copy"; sync
report "copy 10,000 files" "$ours" "$theirs" 1.5

# 100,000 empty files in 100 directories: moved, then deleted.
"$program" make-tree "$data/many" 100000 100 0 0
mkdir "$data/moved"
ours= theirs=
for _ in $(seq 5); do
  theirs=$(min "$theirs" "$(elapsed mv "$data/many" "$data/moved/many")")
  ours=$(min "$ours" "$(elapsed "$program" move "$data/moved/many" "$data/many")")
done
report "move 100,000-file tree" "$ours" "$theirs" 1.2

ours= theirs=
for _ in $(seq 2); do
  [ -d "$data/many" ] || "$program" make-tree "$data/many" 100000 100 0 0
  find "$data/many" >/dev/null; sync
  theirs=$(min "$theirs" "$(elapsed rm -rf "$data/many")")
  "$program" make-tree "$data/many" 100000 100 0 0
  find "$data/many" >/dev/null; sync
  ours=$(min "$ours" "$(elapsed "$program" delete "$data/many")")
  [ ! -e "$data/many" ] || { echo "fileops: the tree was not deleted" >&2; exit 1; }
done
report "delete 100,000 files" "$ours" "$theirs" 1.5
