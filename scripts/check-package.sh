#!/usr/bin/env bash
# Makes the Debian package from build/ (cpack -G DEB) and checks it and its
# desktop files: dpkg-deb --info, desktop-file-validate, appstreamcli
# validate --no-net and lintian. Errors fail; warnings are listed.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
cd build
rm -f velmora_*.deb
cpack -G DEB >cpack.log 2>&1 || {
  cat cpack.log >&2
  echo "cpack failed" >&2
  exit 1
}
deb=$(ls velmora_*.deb)
status=0
echo "== dpkg-deb --info $deb"
dpkg-deb --info "$deb" || status=1
echo "== desktop-file-validate"
desktop-file-validate "$source/packaging/com.quomar.Velmora.desktop" || status=1
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net packaging/com.quomar.Velmora.metainfo.xml || status=1
echo "== lintian"
lintian --fail-on error "$deb" || status=1
if ((status)); then
  echo "The package $deb has errors (above)" >&2
else
  echo "The package build/$deb passed its checks"
fi
exit "$status"
