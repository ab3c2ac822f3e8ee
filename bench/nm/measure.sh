#!/usr/bin/env bash
# One monitor collection cycle on the NetworkManager client library (nm_collect_bench, against
# python3-dbusmock on a private bus) beside the same cycle on the simulated library (zelcore_bench),
# in one run, with 50 networks in range on both. Prints each cycle's CPU and the ratios:
#   thread  - CPU of the calling thread only
#   process - CPU of every thread of the process (the library over NetworkManager does its work
#             on its own GLib loop thread, so this is its cycle's own cost)
# and the D-Bus method calls one cycle costs on the NetworkManager library. Target: the process
# ratio at most 5. nm_collect_bench --benchmark_filter=BM_Call shows the cycle's calls one by one.
# Usage: measure.sh [BINDIR]  (default: build-bench/bin of the source tree; a Release build with
# the benchmarks on). MEASURE_REPETITIONS (default 5) sets the repetitions; the medians count.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$top/build-bench/bin}
for tool in zelcore_bench nm_collect_bench; do
  [ -x "$bin/$tool" ] || { echo "measure.sh: $bin/$tool is missing (build with -DZELVO_BENCH=ON)" >&2; exit 1; }
done
reps=${MEASURE_REPETITIONS:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
args=(--benchmark_filter=BM_MonitorCycle --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true
      --benchmark_format=json)
env -u ZELVO_CLIENT "$bin/zelcore_bench" "${args[@]}" >"$out/sim.json"
"$bin/nm_collect_bench" "${args[@]}" >"$out/nm.json" 2>"$out/nm.err" || { cat "$out/nm.err" >&2; exit 1; }
grep -v '^  *[0-9]' "$out/nm.err" | sed 's/^/nm: /' || true
python3 - "$out/sim.json" "$out/nm.json" "$out/nm.err" <<'PY'
import json, sys

def medians(path):
    got = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        kind = "process" if "process_time" in b["run_name"] else "thread"
        got[kind] = b
    return got

sim, nm = medians(sys.argv[1]), medians(sys.argv[2])
for kind in ("thread", "process"):
    s, n = sim[kind]["cpu_time"], nm[kind]["cpu_time"]
    print(f"{kind:8s} CPU per cycle: simulated {s:8.2f} us, NetworkManager {n:8.2f} us, ratio {n / s:6.2f}x")
print(f"networks in range: simulated {sim['thread']['networks']:.0f}, NetworkManager {nm['thread']['networks']:.0f}")
print(f"D-Bus method calls per NetworkManager cycle: {nm['thread']['dbus_calls']:.2f}")
members = [line.rstrip() for line in open(sys.argv[3]) if line.startswith("  ")]
if members:
    print("by member, over the counted cycles:")
    print("\n".join(members))
PY
