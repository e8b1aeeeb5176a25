#!/usr/bin/python3
"""Runs every benchmark beside its reference and prints one table.

Usage: run_all.py BUILD_DIR [--quick] [--json FILE]

Needs a display (scripts/bench.sh starts Xvfb when there is none), wish8.6, valgrind,
and python3-requests, python3-bs4 and python3-lxml for the reference pipeline.
Each figure is measured side by side with its reference in the same run: the page
read alternates the C++ benchmark and the Python reference round by round, the
start-up probe and the lookup benchmark alternate the program and wish run by run.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"


def run(cmd, **kw):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)
    if r.returncode != 0:
        sys.exit(f"run_all: {' '.join(cmd)} failed ({r.returncode}):\n{r.stderr}{r.stdout}")
    return r.stdout


def page_read(build, pages, rounds, reps, min_time):
    """C++ and Python alternately; per round the median of repetitions, then the median of rounds."""
    bench = os.path.join(build, "bench", "page_read_bench")
    cpp = {}   # name -> {"cpu": [...], "real": [...]}
    py = {}
    pairs = [("word70k", "nést"), ("candidates70k", "jet")]
    for _ in range(rounds):
        out = json.loads(run([bench, "--benchmark_filter=BM_PageRead/", f"--benchmark_repetitions={reps}",
                              f"--benchmark_min_time={min_time}", "--benchmark_report_aggregates_only=true",
                              "--benchmark_format=json"]))
        for b in out["benchmarks"]:
            if b.get("aggregate_name") != "median":
                continue
            name = b["run_name"].split("/", 1)[1]
            scale = {"us": 1.0, "ms": 1e3, "ns": 1e-3}[b["time_unit"]]
            d = cpp.setdefault(name, {"cpu": [], "real": []})
            d["cpu"].append(b["cpu_time"] * scale)
            d["real"].append(b["real_time"] * scale)
        args = []
        for name, word in pairs:
            args += [os.path.join(pages, name + ".html"), word]
        res = json.loads(run([PYTHON, os.path.join(HERE, "reference_pipeline.py"), "--json",
                              "--repetitions", str(reps), "--min-time", str(min_time)] + args))
        for (name, _), r in zip(pairs, res):
            d = py.setdefault(name, {"cpu": [], "real": []})
            d["cpu"].append(r["cpu_us"])
            d["real"].append(r["wall_us"])
    med = lambda d: {k: statistics.median(v) for k, v in d.items()}
    return {k: med(v) for k, v in cpp.items()}, {k: med(v) for k, v in py.items()}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--quick", action="store_true", help="few rounds, for trying the script")
    ap.add_argument("--json", help="also write the results here")
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    q = a.quick
    load_start = os.getloadavg()
    started = time.time()

    pages = os.path.join(build, "bench-pages")
    os.makedirs(pages, exist_ok=True)
    run([os.path.join(build, "bench", "make_pages"), pages])

    print("page read ...", file=sys.stderr)
    cpp, py = page_read(build, pages, 2 if q else 5, 3 if q else 7, 0.05 if q else 0.2)

    print("start-up ...", file=sys.stderr)
    program = os.path.join(build, "src", "app", "czech-tables")
    script = os.path.join(HERE, "startup_reference.tcl")
    libs = os.path.join(build, "bench", "libczt_program_libraries.so")
    startup = json.loads(run([os.path.join(build, "bench", "startup_probe"), "--runs", "3" if q else "21", "--json",
                              "--", program, "--", "wish8.6", script, "--", "wish8.6", script, libs]))

    print("lookup ...", file=sys.stderr)
    lookup = json.loads(run([os.path.join(build, "bench", "lookup_bench"), "--rounds", "5" if q else "41",
                             "--json"]))

    print("link ...", file=sys.stderr)
    link = json.loads(run([os.path.join(build, "bench", "link_bench"), "--rounds", "3" if q else "9", "--json"]))

    print("person ...", file=sys.stderr)
    person_all = json.loads(run([os.path.join(build, "bench", "person_bench"), "--words", "3" if q else "6",
                                 "--rtt", "100", "--rtt", "280", "--server", "h2", "--server", "http1",
                                 "--faults", "--json"]))
    person = [p for p in person_all if "server" in p]
    faults = [p for p in person_all if "fault" in p]

    print("memory ...", file=sys.stderr)
    memory = json.loads(run([os.path.join(build, "bench", "memory_soak"), "--lookups", "100" if q else "500",
                             "--json"]))

    print("valgrind ...", file=sys.stderr)
    log = os.path.join(build, "bench-valgrind.log")
    run(["valgrind", "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite,indirect",
         "--child-silent-after-fork=yes", "--num-callers=40", f"--log-file={log}",
         os.path.join(build, "bench", "memory_soak"), "--lookups", "12"])
    leaks = json.loads(subprocess.run([PYTHON, os.path.join(HERE, "leak_summary.py"), "--json", log],
                                      stdout=subprocess.PIPE, text=True).stdout)
    load_end = os.getloadavg()

    w, c = cpp["word70k"], py["word70k"]
    prog, wish, wish_libs = startup
    rows = [
        ("page read, 70 KB word page (median, CPU)", f"{w['cpu'] / 1000:.2f} ms", f"{c['cpu'] / 1000:.1f} ms",
         f"{c['cpu'] / w['cpu']:.1f}x faster", "< 2 ms, >= 15x", w["cpu"] < 2000 and c["cpu"] / w["cpu"] >= 15),
        ("page read, 70 KB word page (median, wall)", f"{w['real'] / 1000:.2f} ms", f"{c['real'] / 1000:.1f} ms",
         f"{c['real'] / w['real']:.1f}x faster", "(wall, under load)", None),
        ("page read, 70 KB candidate page (CPU)", f"{cpp['candidates70k']['cpu'] / 1000:.2f} ms",
         f"{py['candidates70k']['cpu'] / 1000:.1f} ms",
         f"{py['candidates70k']['cpu'] / cpp['candidates70k']['cpu']:.1f}x faster", "", None),
        ("page read, 10 MB vs 1 MB page (CPU)", f"{cpp['synthetic10MB']['cpu'] / 1000:.1f} ms",
         f"{cpp['synthetic1MB']['cpu'] / 1000:.2f} ms (1 MB)",
         f"{cpp['synthetic10MB']['cpu'] / cpp['synthetic1MB']['cpu']:.2f}x", "<= 12x",
         cpp["synthetic10MB"]["cpu"] / cpp["synthetic1MB"]["cpu"] <= 12),
        ("start-up to mapped and idle (median)", f"{prog['idle_ms']:.1f} ms", f"{wish['idle_ms']:.1f} ms",
         f"{prog['idle_ms'] / wish['idle_ms']:.3f}x", "<= 1.15x", prog["idle_ms"] / wish["idle_ms"] <= 1.15),
        ("resident memory after start-up (median)", f"{prog['rss_kb'] / 1024:.1f} MB", f"{wish['rss_kb'] / 1024:.1f} MB",
         f"{prog['rss_kb'] / wish['rss_kb']:.2f}x", "<= 1.3x", prog["rss_kb"] / wish["rss_kb"] <= 1.3),
        ("  same, wish + the program's libraries", f"{prog['rss_kb'] / 1024:.1f} MB",
         f"{wish_libs['rss_kb'] / 1024:.1f} MB", f"{prog['rss_kb'] / wish_libs['rss_kb']:.2f}x",
         f"start {prog['idle_ms'] / wish_libs['idle_ms']:.3f}x", None),
        ("repeat lookup, Return to last cell (median)", f"{lookup['lookup_ms']:.1f} ms",
         f"{lookup['reference_ms']:.1f} ms (drawing + warm fetch)", f"{lookup['ratio']:.3f}x", "<= 1.15x",
         lookup["ratio"] <= 1.15),
        (f"link RTT {link['rtt_ms']} ms: first lookup, RTT added", f"{link['first_rtt']:.2f}",
         f"curl {link['curl_first_rtt']:.2f}", "", f"<= {link['curl_first_rtt'] + 0.2:.2f}",
         link["first_rtt"] <= link["curl_first_rtt"] + 0.2),
        ("  repeat lookup (median), RTT added", f"{link['repeat_rtt']:.2f}", f"curl warm {link['curl_warm_rtt']:.2f}",
         "", "<= 1.2", link["repeat_rtt"] <= 1.2),
        (f"  connections for {link['lookups']} lookups", f"{link['connections']:.0f}", "", "", "1",
         link["connections"] == 1),
        ("  bytes from the server, repeat lookup", f"{link['repeat_bytes'] / 1024:.1f} KB",
         f"page {link['page_bytes'] / 1024:.1f} KB", "", "<= 20 KB", link["repeat_bytes"] <= 20 * 1024),
        *[row for p in person for row in (
            (f"person {p['server']}, RTT {p['rtt_ms']} ms: every lookup, RTT added",
             f"{p['worst_rtt']:.2f} worst (first {p['first_rtt']:.2f}, later {p['later_min_rtt']:.2f}-"
             f"{p['later_max_rtt']:.2f})", "", "",
             "<= 1.1" if p["server"] == "h2" else ("<= 1.2" if p["rtt_ms"] <= 100 else "<= 1.86"),
             p["worst_rtt"] <= (1.1 if p["server"] == "h2" else (1.2 if p["rtt_ms"] <= 100 else 1.86))),
            (f"  connections for {p['words']} lookups (most for one)",
             f"{p['connections']} ({p['most_connections_per_lookup']})", "", "", "<= 1 per lookup",
             p["most_connections_per_lookup"] <= 1))],
        *[(f"warm-up fault: {f['fault']}, Return {f['return_after_ms']} ms in, RTT {f['rtt_ms']} ms",
           f"{f['lookup_ms']:.0f} ms", "", "", "", None) for f in faults],
        (f"memory growth, lookup 50 to {memory['lookups']}", f"{memory['growth_kb']} kB", "", "", "< 2048 kB",
         memory["growth_kb"] < 2048),
        ("valgrind: lost blocks from the program", f"{leaks['program']['definitely']} + {leaks['program']['indirectly']} B",
         f"libraries {leaks['libraries']['definitely']} + {leaks['libraries']['indirectly']} B", "", "0 B",
         leaks["program"]["definitely"] == 0 and leaks["program"]["indirectly"] == 0),
    ]
    widths = [max(len(str(r[i])) for r in rows + [("figure", "ours", "reference", "ratio", "target")]) for i in range(5)]
    fmt = "  ".join("{:<%d}" % n for n in widths) + "  {}"
    print(fmt.format("figure", "ours", "reference", "ratio", "target", "met"))
    print(fmt.format(*("-" * n for n in widths), "---"))
    for r in rows:
        print(fmt.format(*r[:5], "" if r[5] is None else ("yes" if r[5] else "NO")))
    print(f"\nload average {load_start[0]:.2f} at start, {load_end[0]:.2f} at end; {os.cpu_count()} cores; "
          f"{time.time() - started:.0f} s")
    if a.json:
        with open(a.json, "w") as f:
            json.dump({"page_read_cpp_us": cpp, "page_read_python_us": py, "startup": startup, "lookup": lookup,
                       "link": link, "person": person, "warm_up_faults": faults,
                       "memory": memory, "leaks": leaks, "load": [load_start, load_end]}, f, indent=1)


if __name__ == "__main__":
    main()
