#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking Varnel
# needs. Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtkmm-2.4-dev libglib2.0-dev libarchive-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core fonts-droid-fallback
  xvfb xdotool x11-utils xclip imagemagick xterm vttest
  zip unzip tar bzip2 gzip 7zip lhasa arj libarchive-tools
  time
  lintian appstream desktop-file-utils man-db dpkg-dev
  clang libfuzzer-14-dev
  fuse3 python3-fusepy
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq >/dev/null
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
