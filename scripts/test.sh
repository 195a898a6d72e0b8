#!/usr/bin/env bash
# Builds Varnel and runs every test: a normal build runs all tests (the window
# tests under a private Xvfb), a ThreadSanitizer build runs the tests of the
# threaded parts, and an AddressSanitizer + UBSan build runs every test that
# needs no X server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export LANG=C.UTF-8 LC_ALL=C.UTF-8
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

# A private X server for the window tests, stopped whatever happens.
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

(cd build && ctest --output-on-failure -j "$jobs")

# Permission tests skip as root, and CI runs as root: run them once more as
# an unprivileged user, who must not skip them.
scratch=$(mktemp -d)
chmod 1777 "$scratch"
for test in "panels ReaderTest.UnreadableDirectoryMovesToParent" \
            "fileops DeleteCommandTest.FileInAnUnwritableDirectoryShowsTheErrorBox"; do
  set -- $test
  out=$(env TMPDIR="$scratch" HOME="$scratch" \
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "build/tests/$1/test_$1" --gtest_filter="$2" 2>&1) || { echo "$out"; exit 1; }
  if ! grep -q '^\[  PASSED  \] 1 test' <<<"$out"; then echo "$out"; exit 1; fi
done
rm -rf "$scratch"

# The threaded parts (event queue, read-ahead, progress threads, the panel
# reader's workers and watches, the editor's and viewer's progress threads, the
# file find search and its blinking status, the archive listing thread) once
# more under ThreadSanitizer.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNEL_TSAN=ON \
  -DVARNEL_GTK=OFF -DVARNEL_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target test_foundation test_console test_dialogs test_panels \
  test_editor test_viewer test_find test_archives
for t in foundation console dialogs panels editor viewer find archives; do
  TSAN_OPTIONS=halt_on_error=1 "build-tsan/tests/$t/test_$t" --gtest_brief=1
done

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=ON \
  -DVARNEL_GTK=OFF -DVARNEL_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$jobs" -L unit)

# The real window and the whole program under AddressSanitizer with leak
# checking, on the private Xvfb; tests/lsan.supp names the library leaks.
cmake -S . -B build-asan-win -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=ON \
  -DVARNEL_BENCH=OFF >/dev/null
cmake --build build-asan-win -j "$jobs" --target test_app_window test_console_window
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
  build-asan-win/tests/console_window/test_console_window --gtest_brief=1
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
  build-asan-win/tests/app_window/test_app_window --gtest_brief=1

# The fuzz targets are only built here; scripts/fuzz.sh runs them.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVARNEL_FUZZ=ON \
  -DVARNEL_GTK=OFF -DVARNEL_TESTS=OFF -DVARNEL_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target varnel_fuzz_all

# The Debian package: built, validated and (as root) installed and purged.
bash scripts/package-check.sh
