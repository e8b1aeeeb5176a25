#!/usr/bin/python3
"""Reads a valgrind memcheck log and sorts the definitely and indirectly lost blocks by
whose code allocated them.

A loss record belongs to the program when, walking its stack from the allocation
outwards and skipping the allocators themselves (malloc and friends, operator new,
strdup, Tcl's allocator and its object constructors), the first frame is the
program's own code (namespaces reader, view, app, tk, clipboard, or the benchmark
harness czt_bench / czt_test). Otherwise it belongs to the library whose frame comes
first (fontconfig, Tk, Xlib, ...): memory that a library lost on its own, even when
the program's call started the work.

Usage: leak_summary.py [--json] VALGRIND_LOG
Exit status 1 when any lost block belongs to the program.
"""
import json
import re
import sys

OURS = re.compile(r"^(reader|view|app|tk|clipboard|czt_bench|czt_test)::")
ALLOCATORS = re.compile(
    r"^(malloc|calloc|realloc|memalign|posix_memalign|aligned_alloc|operator new|strdup|strndup|"
    r"TclpAlloc|TclpRealloc|Tcl_Alloc|Tcl_Realloc|Tcl_AttemptAlloc|Tcl_DbCkalloc|Tcl_DbCkrealloc|"
    r"TclThreadAllocObj|TclAllocateFreeObjects|Tcl_New\w*Obj|Tcl_DbNew\w*Obj|Tcl_DuplicateObj)\b")
RECORD = re.compile(
    r"([\d,]+)(?: \(([\d,]+) direct, ([\d,]+) indirect\))? bytes in ([\d,]+) blocks are (definitely|indirectly) lost")


def frames_of(record):
    return [f.split(" (")[0].strip() for f in re.findall(r"(?:at|by) 0x[0-9A-Fa-f]+: (.*)", record)]


def owner(frames):
    for f in frames:
        if ALLOCATORS.match(f):
            continue
        return "program" if OURS.match(f) else (f if f != "???" else "an unnamed library frame")
    return "unknown"


def summarise(text):
    out = {"program": {"definitely": 0, "indirectly": 0, "records": []},
           "libraries": {"definitely": 0, "indirectly": 0, "by_frame": {}}}
    for record in re.split(r"\n==\d+== \n", text):
        m = RECORD.search(record)
        if not m:
            continue
        kind = m.group(5)
        # For a definite loss count its direct bytes; its indirect ones have records of their own.
        size = int((m.group(2) if m.group(2) else m.group(1)).replace(",", ""))
        frames = frames_of(record)
        who = owner(frames)
        if who == "program":
            out["program"][kind] += size
            out["program"]["records"].append({"kind": kind, "bytes": size, "stack": frames[:12]})
        else:
            out["libraries"][kind] += size
            by = out["libraries"]["by_frame"]
            by[who] = by.get(who, 0) + size
    return out


def main():
    args = [a for a in sys.argv[1:] if a != "--json"]
    if len(args) != 1:
        sys.exit(__doc__)
    with open(args[0], encoding="utf-8", errors="replace") as f:
        s = summarise(f.read())
    if "--json" in sys.argv:
        json.dump(s, sys.stdout)
        print()
    else:
        p, lib = s["program"], s["libraries"]
        print(f"program's own code: {p['definitely']} bytes definitely lost, {p['indirectly']} bytes indirectly lost")
        for r in p["records"]:
            print(f"  {r['kind']} {r['bytes']} bytes: " + " <- ".join(r["stack"][:6]))
        print(f"libraries: {lib['definitely']} bytes definitely lost, {lib['indirectly']} bytes indirectly lost")
        for who, n in sorted(lib["by_frame"].items(), key=lambda kv: -kv[1]):
            print(f"  {n} bytes first allocated in {who}")
    sys.exit(1 if s["program"]["definitely"] or s["program"]["indirectly"] else 0)


if __name__ == "__main__":
    main()
