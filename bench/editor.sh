#!/usr/bin/env bash
# The editor against wc -l and cp on one 100 MiB UTF-8 file of 2 million
# lines, with a warm cache. Each figure is the best of a few runs, ours and
# theirs taking turns.
# Targets: loading <= 10 x wc -l, peak memory <= 6 x the file size; typing a
# character at the end and at the start, and Ctrl-PgDn, each under 1 ms of
# work; saving <= 3 x cp. A save syncs its file before the rename that
# replaces the old one, which cp does not: the save is timed on the disk and
# on a tmpfs (/dev/shm), where a sync costs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNEL_BUILD:-$PWD/build}
program=$build/bench/bench-editor
if [ ! -x "$program" ]; then
  echo "editor: $program is not built (configure with -DVARNEL_BENCH=ON)" >&2
  exit 1
fi
export LANG=C.UTF-8
data=$(mktemp -d "${TMPDIR:-/tmp}/vn-bench-editor.XXXXXX")
shm=
trap 'rm -rf "$data" ${shm:+"$shm"}' EXIT
rounds=${EDITOR_BENCH_ROUNDS:-3}

# Wall seconds of a command; its CPU seconds (user + system) go to $cpu_file.
cpu_file=$data/cpu
seconds() { # command...
  local t
  TIMEFORMAT='%R %U %S'
  t=$( { time "$@" >/dev/null; } 2>&1 )
  echo "$t" | awk '{print $2 + $3}' >"$cpu_file"
  echo "$t" | awk '{print $1}'
}
min() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc -l)" = 1 ]; then echo "$2"; else echo "$1"; fi; }
ratio() { echo "$1 / $2" | bc -l; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

file=$data/big.txt
"$program" make-file "$file" 100 2000000
size=$(stat -c %s "$file")
cat "$file" >/dev/null

wc_best= wc_cpu= load_best= load_cpu= peak=
for _ in $(seq "$rounds"); do
  wc_best=$(min "$wc_best" "$(seconds wc -l "$file")")
  wc_cpu=$(min "$wc_cpu" "$(cat "$cpu_file")")
  read -r _ t c kib < <("$program" load "$file")
  load_best=$(min "$load_best" "$t")
  load_cpu=$(min "$load_cpu" "$c")
  peak=$kib
done
printf 'load                ours %7.3f s  wc -l %7.3f s  ratio %.2f (target <= 10);' \
  "$load_best" "$wc_best" "$(ratio "$load_best" "$wc_best")"
printf '  CPU ours %.3f s wc -l %.3f s ratio %.2f\n' "$load_cpu" "$wc_cpu" \
  "$(ratio "$load_cpu" "($wc_cpu + 0.0005)")"
printf 'peak memory         %d MiB for a %d MiB file  ratio %.2f (target <= 6)\n' \
  $((peak / 1024)) $((size / 1048576)) "$(ratio "$((peak * 1024))" "$size")"

echo "keys (microseconds: mean median p99 max; target under 1000)"
"$program" keys "$file" | while read -r key mean median p99 max; do
  printf '  %-16s %8s %8s %8s %8s\n' "$key" "$mean" "$median" "$p99" "$max"
done

save_round() { # directory label
  local dir=$1 cp_best= cp_cpu= save_best= save_cpu= t c
  for _ in $(seq "$rounds"); do
    rm -f "$dir/copy.txt"
    cp_best=$(min "$cp_best" "$(seconds cp "$dir/big.txt" "$dir/copy.txt")")
    cp_cpu=$(min "$cp_cpu" "$(cat "$cpu_file")")
    rm -f "$dir/copy.txt"
    read -r _ t c < <("$program" save "$dir/big.txt" "$dir/copy.txt")
    save_best=$(min "$save_best" "$t")
    save_cpu=$(min "$save_cpu" "$c")
    cmp -s "$dir/big.txt" "$dir/copy.txt" || { echo "save changed the file" >&2; exit 1; }
  done
  rm -f "$dir/copy.txt"
  printf 'save (%-5s)        ours %7.3f s  cp    %7.3f s  ratio %.2f (target <= 3);' \
    "$2" "$save_best" "$cp_best" "$(ratio "$save_best" "$cp_best")"
  printf '  CPU ours %.3f s cp %.3f s ratio %.2f\n' "$save_cpu" "$cp_cpu" \
    "$(ratio "$save_cpu" "($cp_cpu + 0.0005)")"
}
save_round "$data" disk
if [ -d /dev/shm ] && shm=$(mktemp -d /dev/shm/vn-bench-editor.XXXXXX 2>/dev/null); then
  cp "$file" "$shm/big.txt"
  save_round "$shm" tmpfs
fi
