#!/usr/bin/env bash
# Measures the real program on the built-in simulated world side by side with the reference
# program (bench/reference: a minimal Qt tray program with a tab window, labels, a bar, a tray
# menu and a 2000 ms timer), in the same run and on the same platform plugin, and prints ratios:
#   start-up  - from the start of the process to the first painting of the window (median of
#               several runs, the two programs taking turns; each writes the moment through
#               ZELVO_BENCH_FIRST_PAINT)
#   memory    - resident set (VmRSS) after MEASURE_SECONDS, window shown
#   idle CPU  - started with -nogui (tray only), CPU time of all threads over MEASURE_SECONDS,
#               with the wake-ups (context switches) per second that cost it; the same for the
#               shown windows is printed for information; and the tray run once more on a
#               machine hive of LARGE_HIVE_KEYS keys (200,000 by default, about 11 MB; 0 skips it)
# Targets: Zelvo within 2x the reference's start-up, 1.5x its memory and 2x its idle CPU, also on
# the large hive.
# The platform is Qt's offscreen plugin unless QT_QPA_PLATFORM says otherwise: it paints every
# window into memory as a display would, and needs no display server. It has no notification
# area, so both tray icons are created but not shown; the tray run measures the programs' own
# idle work, which is what the tray costs.
# Usage: measure.sh [BINDIR]  (default: the first of build-main-rel, build-rel, build-bench, build
# with both programs in bin/). Use a Release build with
# the benchmarks on (it builds zelvo-reference). MEASURE_SECONDS (default 60) sets the length of
# the memory and CPU phase; MEASURE_RUNS the start-up runs per program (default 7).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-}
if [ -z "$bin" ]; then
  bin="$top/build/bin"
  for dir in build-main-rel build-rel build-bench; do
    if [ -x "$top/$dir/bin/Zelvo" ] && [ -x "$top/$dir/bin/zelvo-reference" ]; then bin="$top/$dir/bin"; break; fi
  done
fi
[ -x "$bin/Zelvo" ] || { echo "measure.sh: no Zelvo in $bin" >&2; exit 2; }
[ -x "$bin/zelvo-reference" ] || { echo "measure.sh: no zelvo-reference in $bin (build with -DZELVO_BENCH=ON)" >&2; exit 2; }
seconds=${MEASURE_SECONDS:-60}
runs=${MEASURE_RUNS:-7}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} LC_ALL=C TZ=UTC
work=$(mktemp -d /tmp/zelvo-bench-startup-XXXXXX)
trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$work" "$seconds" "$runs" "${LARGE_HIVE_KEYS:-200000}" <<'PY'
import glob, os, signal, subprocess, sys, time

bindir, work, seconds, runs = sys.argv[1], sys.argv[2], max(int(sys.argv[3]), 10), max(int(sys.argv[4]), 1)
hive_keys = int(sys.argv[5])
programs = {"Zelvo": os.path.join(bindir, "Zelvo"), "reference": os.path.join(bindir, "zelvo-reference")}
ticks = os.sysconf("SC_CLK_TCK")

INSTALLED = ("Windows Registry Editor Version 5.00\n\n"
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kovanta\\Zelvo\\Settings]\n\"DebugMode\"=dword:00000000\n")

def start(which, name, args=(), extra=None):
    root = os.path.join(work, f"{which}-{name}")
    os.makedirs(os.path.join(root, "registry"), exist_ok=True)
    # Zelvo runs as installed: without its settings key it cannot keep the tray choice and would
    # idle without a tray icon to refresh.
    machine = os.path.join(root, "registry", "HKEY_LOCAL_MACHINE.reg")
    if which == "Zelvo" and not os.path.exists(machine):
        with open(machine, "w") as f:
            f.write(INSTALLED)
    env = dict(os.environ, ZELVO_ROOT=root, ZELVO_MESSAGEBOX_LOG=os.path.join(root, "boxes.txt"))
    env.update(extra or {})
    return subprocess.Popen([programs[which], *args], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def stop(process):
    if process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()

def tasks(pid):
    return glob.glob(f"/proc/{pid}/task/*")

def cpu_ns(pid):
    # Time on a CPU of every thread, in nanoseconds; clock ticks where schedstat is missing.
    total, have = 0, True
    for task in tasks(pid):
        try:
            with open(f"{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            have = False
    if have and total:
        return total
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1_000_000_000 // ticks

def switches(pid):
    total = 0
    for task in tasks(pid):
        try:
            with open(f"{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total

def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return -1

def alive(which, process):
    if process.poll() is not None:
        sys.exit(f"measure.sh: {which} ended early (status {process.returncode})")

# Start-up to first painting, the programs taking turns so both meet the same machine.
times = {"Zelvo": [], "reference": []}
for i in range(runs):
    for which in ("Zelvo", "reference") if i % 2 == 0 else ("reference", "Zelvo"):
        stamp = os.path.join(work, f"paint-{which}-{i}")
        t0 = time.monotonic_ns()
        process = start(which, f"startup-{i}", extra={"ZELVO_BENCH_FIRST_PAINT": stamp})
        deadline = time.monotonic() + 20
        while not (os.path.exists(stamp) and os.path.getsize(stamp) > 0) and time.monotonic() < deadline:
            time.sleep(0.002)
        if os.path.exists(stamp) and os.path.getsize(stamp) > 0:
            with open(stamp) as f:
                times[which].append((int(f.read().strip()) - t0) / 1e6)
        stop(process)
median = {}
for which, values in times.items():
    if not values:
        sys.exit(f"measure.sh: the window of {which} never painted")
    values.sort()
    median[which] = values[len(values) // 2]
    print(f"{which:9} start-up to first paint: median {median[which]:.0f} ms "
          f"(min {values[0]:.0f}, max {values[-1]:.0f}, {len(values)} runs)")

def large_hive(name, keys):
    # A machine hive as a large deployment might leave it: the program's settings and many keys
    # of other software.
    folder = os.path.join(work, f"Zelvo-{name}", "registry")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "HKEY_LOCAL_MACHINE.reg"), "w") as f:
        f.write(INSTALLED)
        for i in range(keys):
            f.write(f"\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor{i % 97}\\Component{i}]\n\"Setting\"=\"value {i}\"\n")

# Memory with the window shown and idle CPU in the tray, all side by side.
shown = {which: start(which, "memory") for which in programs}
tray = {which: start(which, "tray", ["-nogui"]) for which in programs}
if hive_keys > 0:
    large_hive("tray-large-hive", hive_keys)
    tray["Zelvo, large hive"] = subprocess.Popen(
        [programs["Zelvo"], "-nogui"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        env=dict(os.environ, ZELVO_ROOT=os.path.join(work, "Zelvo-tray-large-hive"),
                 ZELVO_MESSAGEBOX_LOG=os.path.join(work, "Zelvo-tray-large-hive", "boxes.txt")))
time.sleep(5)  # the tray runs settle first
if "Zelvo, large hive" in tray:
    # Reading a large hive at start takes seconds: the idle phase starts once that is over (less
    # than 10 ms of CPU in one second), so it is not counted as idle work.
    settle_until = time.monotonic() + 120
    while time.monotonic() < settle_until:
        used = cpu_ns(tray["Zelvo, large hive"].pid)
        time.sleep(1)
        if cpu_ns(tray["Zelvo, large hive"].pid) - used < 10_000_000:
            break
for which in programs:
    alive(which, shown[which])
for which in tray:
    alive(which, tray[which])
before = {which: (cpu_ns(tray[which].pid), switches(tray[which].pid)) for which in tray}
beforeShown = {which: (cpu_ns(shown[which].pid), switches(shown[which].pid)) for which in programs}
t0 = time.monotonic()
time.sleep(seconds - 5)
rss = {which: rss_kb(shown[which].pid) for which in programs}
time.sleep(5)
span = time.monotonic() - t0
cpu, wakeups, cpuShown, wakeupsShown = {}, {}, {}, {}
for which in tray:
    alive(which, tray[which])
    cpu[which] = 100.0 * (cpu_ns(tray[which].pid) - before[which][0]) / 1e9 / span
    wakeups[which] = (switches(tray[which].pid) - before[which][1]) / span
for which in programs:
    alive(which, shown[which])
    cpuShown[which] = 100.0 * (cpu_ns(shown[which].pid) - beforeShown[which][0]) / 1e9 / span
    wakeupsShown[which] = (switches(shown[which].pid) - beforeShown[which][1]) / span
for process in [*shown.values(), *tray.values()]:
    stop(process)
for which in programs:
    print(f"{which:9} resident memory, window shown: {rss[which] / 1024:.1f} MB")
for which in tray:
    print(f"{which:9} idle CPU in the tray over {span:.0f} s: {cpu[which]:.4f} % of one core, "
          f"{wakeups[which]:.1f} wake-ups/s")
for which in programs:
    print(f"{which:9} idle CPU with the window shown: {cpuShown[which]:.4f} % of one core, "
          f"{wakeupsShown[which]:.1f} wake-ups/s")

def ratio(name, ours, theirs, target):
    if theirs <= 0:
        print(f"ratio {name}: n/a (the reference measured 0)")
        return True
    r = ours / theirs
    met = r <= target
    print(f"ratio {name}: {r:.2f}x (target <= {target}x) {'met' if met else 'MISSED'}")
    return met

print("Zelvo / reference:")
ok = ratio("resident memory, window shown", rss["Zelvo"], rss["reference"], 1.5)
ok = ratio("idle CPU in the tray", cpu["Zelvo"], cpu["reference"], 2) and ok
ok = ratio("start-up to first paint", median["Zelvo"], median["reference"], 2) and ok
if "Zelvo, large hive" in cpu:
    ok = ratio(f"idle CPU in the tray on a {hive_keys}-key hive", cpu["Zelvo, large hive"], cpu["reference"], 2) and ok
if cpuShown["reference"] > 0:
    print(f"(idle CPU with the window shown: {cpuShown['Zelvo'] / cpuShown['reference']:.2f}x, no target)")
sys.exit(0 if ok else 1)
PY
