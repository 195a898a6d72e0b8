#!/usr/bin/env bash
# Builds Varnel and starts it from the build tree (which finds its help file
# there). Arguments are passed to vn, e.g. scripts/run.sh -l /tmp -r ~
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vn varnel_help
if [ -z "${DISPLAY:-}" ]; then
  echo "vn is built (build/app/vn) but needs an X display: set DISPLAY and run it again." >&2
  exit 1
fi
exec build/app/vn "$@"
