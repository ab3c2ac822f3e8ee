#!/usr/bin/env bash
# Builds Zelvo and starts it on the simulated adapter. Extra arguments go to the program.
#   --nm   start it on this machine's Wi-Fi adapters through NetworkManager instead (ZELVO_CLIENT=nm)
# Without ZELVO_ROOT the program runs on a demonstration root (build/demo-root), prepared once with
# a profile for the simulated WPA2 network and the tray icon switched on, so it opens on a live link.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
nm=0
if [ "${1:-}" = "--nm" ]; then
  nm=1
  shift
fi
"$top/scripts/deps.sh"

build="$top/build"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVO_TESTS=OFF
fi
cmake --build "$build"

if [ "$nm" = 1 ]; then
  if [ ! -f "$build/bin/nm/libzelcoreU.so" ]; then
    echo "The NetworkManager client library was not built (is libnm-dev installed?)" >&2
    exit 1
  fi
  export ZELVO_CLIENT=nm
  # The machine's adapters, with the settings and traces of a root of their own.
  export ZELVO_ROOT="${ZELVO_ROOT:-$build/nm-root}"
  mkdir -p "$ZELVO_ROOT"
  echo "NetworkManager client library; root: $ZELVO_ROOT"
  exec "$build/bin/Zelvo" "$@"
fi

if [ -z "${ZELVO_ROOT:-}" ]; then
  export ZELVO_ROOT="$build/demo-root"
  "$top/scripts/demo-seed.sh" "$build/bin" "$ZELVO_ROOT"
  settings='HKLM\SOFTWARE\Kovanta\Zelvo\Settings'
  if ! "$build/bin/zelvo-reg" query "$settings" /v ShowTray >/dev/null 2>&1; then
    "$build/bin/zelvo-reg" add "$settings" /v ShowTray /t REG_DWORD /d 1 /f >/dev/null
  fi
  echo "Demonstration root: $ZELVO_ROOT (drive the simulated world with: ZELVO_ROOT=$ZELVO_ROOT $build/bin/zelcore-ctl)"
fi

exec "$build/bin/Zelvo" "$@"
