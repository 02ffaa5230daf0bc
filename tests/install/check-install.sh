#!/usr/bin/env bash
# Installs the build into a temporary folder (DESTDIR) and runs the
# installed programs there: each must find what it runs or loads from its
# own location, with no path of the build folder in it.
#
#   check-install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR=$work/root cmake --install "$build" --prefix /usr >"$work/install.log" || {
  cat "$work/install.log" >&2
  fail "cmake --install failed"
}
prefix=$work/root/usr
for file in bin/velmora bin/velmora-cli lib/velmora/velmora-cli-full lib/velmora/velmora-shots \
  lib/velmora/velmora-pageengine.so lib/velmora/velmora-media.so \
  share/applications/com.quomar.Velmora.desktop share/metainfo/com.quomar.Velmora.metainfo.xml \
  share/mime/packages/com.quomar.Velmora.xml share/icons/hicolor/scalable/apps/com.quomar.Velmora.svg \
  share/icons/hicolor/48x48/apps/com.quomar.Velmora.png; do
  [[ -e $prefix/$file ]] || fail "$file is not installed"
done
for file in "$prefix"/bin/* "$prefix"/lib/velmora/*; do
  if readelf -d "$file" | grep -E 'RPATH|RUNPATH' | grep -qF "$build"; then
    fail "$file looks for libraries in the build folder"
  fi
done

# The installed programs answer without a screen.
[[ $("$prefix/bin/velmora-cli" --version) == "Quomar Velmora 1.11" ]] || fail "velmora-cli --version"
[[ $("$prefix/bin/velmora" --version) == "Quomar Velmora 1.11" ]] || fail "velmora --version"

# A page of a template.
"$prefix/bin/velmora-cli" html "$source/resources/seed/template/Family Page.qmt" --home "$work/home" >"$work/page.html" \
  || fail "velmora-cli html on a template"
grep -q "<TITLE>The Morgan Family</TITLE>" "$work/page.html" || fail "velmora-cli html wrote no page"

# velmora-cli runs velmora-cli-full, found in lib/velmora, for the servers.
"$prefix/bin/velmora-cli" server add Mine --address 127.0.0.1 --user u --home "$work/home" --settings "$work/settings.qmp" \
  >"$work/add.log" 2>&1 || {
  cat "$work/add.log" >&2
  fail "velmora-cli server add"
}
"$prefix/bin/velmora-cli" server list --home "$work/home" --settings "$work/settings.qmp" >"$work/list.log" 2>&1 || {
  cat "$work/list.log" >&2
  fail "velmora-cli server list"
}
grep -q Mine "$work/list.log" || fail "the server added is not listed: $(cat "$work/list.log")"
echo "the installed programs run"
