#!/usr/bin/env bash
# Builds the benchmarks and runs every bench/*.sh script in turn. Each prints
# its figures and the ratios ours / theirs. Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_BENCH=ON >/dev/null
cmake --build build -j "$(nproc)"
export VARNEL_BUILD=$PWD/build
for script in bench/*.sh; do
  [ "$script" = bench/run.sh ] && continue
  echo "== $script"
  bash "$script"
done
