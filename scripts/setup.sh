#!/usr/bin/env bash
# Installs what is missing (Debian 12), then configures and builds into build/.
# Quick and quiet when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < scripts/packages.txt

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  # The test servers (sshd, vsftpd) are run by the tests on loopback ports
  # of their own: installing them must not start system services on ports
  # 21 and 22. Debian's policy hook keeps them stopped during the install.
  policy=/usr/sbin/policy-rc.d
  added_policy=
  if [[ ! -e $policy ]]; then
    printf '#!/bin/sh\nexit 101\n' | "${sudo_cmd[@]}" tee "$policy" >/dev/null
    "${sudo_cmd[@]}" chmod 755 "$policy"
    added_policy=yes
    trap '"${sudo_cmd[@]}" rm -f "$policy"' EXIT
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  if [[ -n $added_policy ]]; then
    "${sudo_cmd[@]}" rm -f "$policy"
    trap - EXIT
  fi
fi

# VELMORA_WERROR=ON (scripts/test.sh) makes a first configure treat
# warnings as errors; a build folder already configured keeps its setting.
if [[ ! -f build/build.ninja ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}" >/dev/null
fi
# The object storage tests run against moto_server (Python's moto) where it
# is on PATH; elsewhere against s3rver from npm, installed into the build
# folder where they look for it (tests/support/s3serverfixture.h).
s3rver_dir=build/test-tools/s3rver
if ! command -v moto_server >/dev/null && [[ ! -x $s3rver_dir/node_modules/.bin/s3rver ]]; then
  if command -v npm >/dev/null; then
    echo "Installing s3rver for the object storage tests into $s3rver_dir"
    npm install --silent --no-audit --no-fund --prefix "$s3rver_dir" s3rver@3.7.1 >/dev/null ||
      echo "s3rver could not be installed: the object storage tests will be skipped" >&2
  else
    echo "Neither moto_server nor npm: the object storage tests will be skipped" >&2
  fi
fi
echo "Building (log in build/build.log)..."
if ! cmake --build build --parallel "$(nproc)" >build/build.log 2>&1; then
  grep -E "error|Error" -A3 build/build.log | head -60 >&2
  echo "The build failed; see build/build.log" >&2
  exit 1
fi
