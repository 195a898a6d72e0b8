#!/usr/bin/env bash
# Builds Varnel and starts it. Arguments are passed to vn.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vn 2>/dev/null || cmake --build build -j "$(nproc)"
if [ ! -x build/app/vn ]; then
  echo "The libraries and tests are built; the vn program itself is not written yet."
  exit 0
fi
exec build/app/vn "$@"
