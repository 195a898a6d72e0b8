#!/usr/bin/env bash
# The internal viewer against tail and grep (see bench/viewer.cpp):
#   End in a 1 GiB and a 4 GiB file: at most 2 x `tail -n 50`, independent of
#   the size (sparse files with text at both ends);
#   byte search, case-insensitive, for an absent text in 1 GiB of mixed UTF-8
#   lines: at most 2 x `grep -c -i -F`;
#   character search in the same file: at most 4 x `grep -c -i -F`;
#   a one-row scroll of the wrapped display paints one row.
# Usage: viewer.sh [size-in-MiB of the search file] (default 1024). The data
# lives in a private temporary directory that is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNEL_BUILD:-$PWD/build}
program=$build/bench/bench-viewer
if [ ! -x "$program" ]; then
  echo "viewer: $program is not built (configure with -DVARNEL_BENCH=ON)" >&2
  exit 1
fi
size=${1:-1024}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/varnel-bench-viewer-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# One MiB of numbered lines, a third of them with letters beyond ASCII.
chunk=$scratch/chunk
awk 'BEGIN {
  words[0] = "Grüße aus Köln"; words[1] = "déjà vu im Café"; words[2] = "naïve Übung";
  words[3] = "plain ascii words"; words[4] = "more text for the line"; words[5] = "end";
  size = 0; n = 0;
  while (size < 1048576) {
    line = sprintf("%08d %s, %s and %s; line of the viewer benchmark", n, words[n % 6],
                   words[(n * 7 + 3) % 6], words[(n * 5 + 1) % 6]);
    if (n % 11 == 0) line = line " with a longer tail that wraps on an eighty column screen";
    print line; size += length(line) + 1; n++;
  }
}' > "$chunk"

# The search file: the chunk doubled up to the size.
text=$scratch/text
cp "$chunk" "$text"
have=1
while [ $((have * 2)) -le "$size" ]; do
  cat "$text" "$text" > "$text.next"
  mv "$text.next" "$text"
  have=$((have * 2))
done

# Sparse files with a megabyte of text at the start and at the end.
for gib in 1 4; do
  f=$scratch/sparse-${gib}g
  cp "$chunk" "$f"
  dd if="$chunk" of="$f" bs=1M seek=$((gib * 1024 - 1)) conv=notrunc status=none
done

# Warm the page cache.
cat "$text" > /dev/null
absent=Sternwarte

echo "load: $(cat /proc/loadavg)"
"$program" end "$scratch/sparse-1g" "$scratch/sparse-4g"
"$program" bytes "$text" "$absent"
"$program" chars "$text" "$absent"
"$program" paint "$text"
