#!/usr/bin/env bash
# Every ELF file in the build's bin folder may only name run paths relative to itself ($ORIGIN),
# so a removed build folder cannot be taken over by another user who plants libraries there.
set -euo pipefail
bin="$1"
checked=0
bad=0
for f in "$bin"/*; do
  [ -f "$f" ] || continue
  head -c 4 "$f" | grep -q $'\x7fELF' || continue
  checked=$((checked + 1))
  paths=$(readelf -d "$f" 2>/dev/null | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  IFS=: read -ra parts <<<"$paths"
  for p in "${parts[@]}"; do
    case "$p" in
      '$ORIGIN'|'$ORIGIN/'*) ;;
      *) echo "$f: run path $p is not relative to the binary"; bad=1 ;;
    esac
  done
done
[ "$checked" -gt 0 ] || { echo "no binaries found in $bin"; exit 1; }
exit "$bad"
