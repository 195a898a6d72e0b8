#!/usr/bin/env bash
# User-screen throughput: "cat" of a 20 MiB text file with long and short
# lines, shown through the pseudo-terminal and the terminal interpreter in the
# real console window, against "xterm -e cat" of the same file under the same
# X server, both 80 x 25. Target: ours at most 0.5x xterm's wall time.
# Starts its own Xvfb when DISPLAY is unset, and stops it again.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VARNEL_BUILD:-$PWD/build}
program=$build/bench/bench-terminal_cat
if [ ! -x "$program" ]; then
  echo "terminal: $program is not built (configure with -DVARNEL_BENCH=ON)" >&2
  exit 1
fi
if ! command -v xterm >/dev/null; then
  echo "terminal: xterm is not installed" >&2
  exit 1
fi

source bench/lib/display.sh
work=$(mktemp -d)
cleanup() {
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
start_display

# 20 MiB: mostly short lines (5-80 characters), every 16th a long one
# (200-1500 characters) that wraps over several rows, a few non-ASCII words.
data=$work/text.txt
awk 'BEGIN {
  srand(42); size = 0; n = 0;
  words[0] = "alpha"; words[1] = "beta"; words[2] = "gamma"; words[3] = "\303\251t\303\251";
  words[4] = "delta"; words[5] = "x"; words[6] = "function()"; words[7] = "{ return 0; }";
  while (size < 20 * 1024 * 1024) {
    len = (n % 16 == 15) ? 200 + int(rand() * 1300) : 5 + int(rand() * 75);
    line = "";
    while (length(line) < len) line = line words[int(rand() * 8)] " ";
    print line; size += length(line) + 1; n++;
  }
}' > "$data"
bytes=$(stat -c %s "$data")

now() { date +%s.%N; }

export LANG=C.UTF-8 LC_ALL=C.UTF-8
start=$(now)
read -r ours_run result saved < <("$program" "$data" 80 25)
ours=$(echo "$(now) - $start" | bc)

start=$(now)
xterm -geometry 80x25 -e cat "$data"
theirs=$(echo "$(now) - $start" | bc)

echo "file: $bytes bytes; exit code $result; $saved lines kept in the scroll-back"
printf 'varnel user screen: %.2f s (run %.2f s)\n' "$ours" "$ours_run"
printf 'xterm -e cat:       %.2f s\n' "$theirs"
printf 'ratio varnel/xterm: %.2f (target <= 0.5)\n' "$(echo "$ours / $theirs" | bc -l)"
