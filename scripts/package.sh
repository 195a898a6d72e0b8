#!/usr/bin/env bash
# Builds the Debian package build-package/varnel_<version>_amd64.deb: a
# release build installed under /usr, packed by CPack, its library
# dependencies found by dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVARNEL_TESTS=OFF -DVARNEL_BENCH=OFF >/dev/null
cmake --build build-package -j "$(nproc)"
rm -f build-package/varnel_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/varnel_*_amd64.deb
