#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ (clang, with the address and
# undefined-behaviour sanitizers) and runs each of them, one at a time, for
# the given number of seconds (default 60). Each target starts from its
# committed seeds (fuzz/seeds/NAME) and keeps what it finds in
# build-fuzz/corpus/NAME; a crash leaves its input in build-fuzz/crashes.
# Prints the executions each target reached. FUZZ_RUNS=N also ends a target
# after N executions.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVARNEL_FUZZ=ON \
  -DVARNEL_GTK=OFF -DVARNEL_TESTS=OFF -DVARNEL_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "${FUZZ_BUILD_JOBS:-2}" --target varnel_fuzz_all

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build-fuzz/crashes
status=0
for name in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  log=build-fuzz/$name.log
  if "build-fuzz/fuzz/fuzz_$name" "$corpus" "fuzz/seeds/$name" -max_total_time="$seconds" \
       -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
       ${FUZZ_RUNS:+-runs=$FUZZ_RUNS} \
       -artifact_prefix="build-fuzz/crashes/$name-" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  printf '%-24s %-7s %s executions\n' "$name" "$result" "${runs:-?}"
done
exit $status
