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
build=${VARNEL_BUILD:-$PWD/build}
program=$build/bench/bench-fileops
if [ ! -x "$program" ]; then
  echo "fileops: $program is not built (configure with -DVARNEL_BENCH=ON)" >&2
  exit 1
fi
export LANG=C.UTF-8
data=$(mktemp -d "${TMPDIR:-/tmp}/vn-bench-fileops.XXXXXX")
trap 'rm -rf "$data"' EXIT
rounds=${FILEOPS_BENCH_ROUNDS:-5}

# Wall time of a command; its CPU time (user + system) goes to $cpu_file.
cpu_file=$data/cpu
elapsed() { # command...
  local times
  TIMEFORMAT='%R %U %S'
  times=$( { time "$@" >/dev/null; } 2>&1 )
  echo "$times" | awk '{print $2 + $3}' >"$cpu_file"
  echo "$times" | awk '{print $1}'
}
min() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc -l)" = 1 ]; then echo "$2"; else echo "$1"; fi; }
# Runs a command, keeping the best wall time in the variable named $1 and the
# best CPU time in ${1}_cpu.
best() { # variable command...
  local var=$1 t c
  shift
  t=$(elapsed "$@")
  c=$(cat "$cpu_file")
  printf -v "$var" '%s' "$(min "${!var}" "$t")"
  local cvar=${var}_cpu
  printf -v "$cvar" '%s' "$(min "${!cvar}" "$c")"
}
report() { # label target
  printf '%-24s ours %7.3f s  theirs %7.3f s  ratio %.2f (target <= %s);' \
    "$1" "$ours" "$theirs" "$(echo "$ours / $theirs" | bc -l)" "$2"
  printf '  CPU ours %.3f s theirs %.3f s ratio %.2f\n' \
    "$ours_cpu" "$theirs_cpu" "$(echo "$ours_cpu / ($theirs_cpu + 0.0005)" | bc -l)"
}
reset() { ours= theirs= ours_cpu= theirs_cpu=; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

# One 1 GiB file.
"$program" make-file "$data/big" 1024
cat "$data/big" >/dev/null
reset
for _ in $(seq "$rounds"); do
  rm -f "$data/big.copy"; sync
  best theirs cp "$data/big" "$data/big.copy"
  rm -f "$data/big.copy"; sync
  best ours "$program" copy "$data/big" "$data/big.copy"
done
cmp -s "$data/big" "$data/big.copy" || { echo "fileops: the copy differs" >&2; exit 1; }
rm -f "$data/big" "$data/big.copy"; sync
report "copy 1 GiB file" 1.15

# 10,000 small files in 100 directories.
"$program" make-tree "$data/small" 10000 100 1 16
tar cf - -C "$data" small >/dev/null
reset
for _ in $(seq "$rounds"); do
  rm -rf "$data/small.copy"; sync
  best theirs cp -r "$data/small" "$data/small.copy"
  rm -rf "$data/small.copy"; sync
  best ours "$program" copy "$data/small" "$data/small.copy"
done
diff -r "$data/small" "$data/small.copy" >/dev/null || { echo "fileops: the trees differ" >&2; exit 1; }
rm -rf "$data/small" "$data/small.copy"; sync
report "copy 10,000 files" 1.5

# 100,000 empty files in 100 directories: moved, then deleted.
"$program" make-tree "$data/many" 100000 100 0 0
mkdir "$data/moved"
# A move within a file system renames: the whole tree at once, and its 100
# directories one by one as a move of tagged entries does. Each figure is ten
# moves there and back, start-up included, for a measurable time.
moves() { # from to program...
  local from=$1 to=$2
  shift 2
  for _ in $(seq 10); do
    "$@" "$from" "$to"
    "$@" "$to" "$from"
  done
}
reset
for _ in $(seq "$rounds"); do
  best theirs moves "$data/many" "$data/moved/many" mv
  best ours moves "$data/many" "$data/moved/many" "$program" move
done
report "move the tree" 1.2
theirs_tree=$theirs
mkdir "$data/moved/many"
mv_all() { mv "$1"/* "$2"/; }
reset
for _ in $(seq "$rounds"); do
  best theirs moves "$data/many" "$data/moved/many" mv_all
  best ours moves "$data/many" "$data/moved/many" "$program" move-all
done
report "move its 100 directories" 1.2
rmdir "$data/moved/many"
# Inside the running program a move costs no start-up: the operation alone.
op=$("$program" move "$data/many" "$data/moved/many" | awk '/^operation_seconds/ {print $2}')
"$program" move "$data/moved/many" "$data/many" >/dev/null
printf '%-24s ours %.6f s for the operation alone (mv above: %.6f s a process)\n' \
  "move the tree" "$op" "$(echo "$theirs_tree / 20" | bc -l)"

reset
for _ in $(seq 3); do
  [ -d "$data/many" ] || "$program" make-tree "$data/many" 100000 100 0 0
  find "$data/many" >/dev/null; sync
  best theirs rm -rf "$data/many"
  "$program" make-tree "$data/many" 100000 100 0 0
  find "$data/many" >/dev/null; sync
  best ours "$program" delete "$data/many"
  [ ! -e "$data/many" ] || { echo "fileops: the tree was not deleted" >&2; exit 1; }
done
report "delete 100,000 files" 1.5
