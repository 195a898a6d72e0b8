#!/usr/bin/env bash
# Builds the package and checks it: the desktop entry and the AppStream data
# it installs validate, lintian reports no error, and its file list holds
# what a user needs. As root it is also installed with apt-get, run, and
# purged, after which none of its files may remain.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(bash scripts/package.sh | tail -1)
deb=$(realpath "$deb")
echo "Package: $deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/varnel.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/varnel.metainfo.xml" >/dev/null
lintian --fail-on error "$deb"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
for f in /usr/bin/vn /usr/share/varnel/vn.vnh /usr/share/varnel/syntax.ini /usr/share/man/man1/vn.1.gz \
  /usr/share/applications/varnel.desktop /usr/share/metainfo/varnel.metainfo.xml \
  /usr/share/icons/hicolor/16x16/apps/varnel.png /usr/share/doc/varnel/copyright \
  /usr/share/varnel/vn.mnu /usr/share/doc/varnel/manual/index.html; do
  grep -qx "$f" "$work/files" || { echo "missing from the package: $f"; exit 1; }
done

if [ "$(id -u)" -ne 0 ]; then
  echo "Not root: the package was checked by its file list only."
  exit 0
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
vn --version
man -w vn
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq varnel >/dev/null
left=0
while read -r f; do
  if [ -f "$f" ] || [ -L "$f" ]; then echo "left behind: $f"; left=1; fi
done <"$work/files"
[ -d /usr/share/varnel ] && { echo "left behind: /usr/share/varnel"; left=1; }
exit $left
