#!/usr/bin/env python3
"""Turns the JSON reports of interleaved benchmark rounds into docs/performance.md.

Every figure is measured in the same program run as its floor, the two one after the other; a
round runs every program once. For each figure the report gives the medians over the rounds of
the figure, of its floor and of their ratio (taken round by round), the target and whether it is
met. Rows whose program is not built yet are shown as pending.
"""
import argparse
import glob
import json
import os
import statistics
import sys

# One row per figure: (id, tree, program, figure, floor, target ratio, time limit in ns, what).
# tree is "native" or "wine"; floor may name another program of the same tree as "program:name".
# A target of None is a figure reported beside its floor with no target of its own.
NS = 1.0
MS = 1e6
S = 1e9
# Serving's floor is one copy per record as the compiler inlines it; "FloorMemcpy", the former floor
# (a call of the runtime's memcpy per record), is shown beside it for one report.
SERVE_BATCHES = [
    ("Read1", "1-byte data area reads", {"native": 2.0, "wine": 2.5}),
    ("Read4", "4-byte data area reads", {"native": 2.0, "wine": 2.5}),
    ("Read8", "8-byte data area reads", {"native": 2.0, "wine": 2.5}),
    ("ReadMixed", "data area reads of 1, 2, 4 and 8 bytes", {"native": 2.0, "wine": 2.5}),
    ("VariableBacked", "reads of variable-backed offsets", {}),
    ("Unmapped", "reads of unmapped offsets", {}),
    ("Write4", "4-byte writes into the data area", {}),
]
SERVE_FLOOR = "inlined copy per record"

FIGURES = []
for tree in ("native", "wine"):
    for batch, what, targets in SERVE_BATCHES:
        FIGURES.append(dict(id=f"serve-fake-{batch}-{tree}", section="Serving a full block, fake memory",
                            tree=tree, program="serve_block_bench", figure=f"Serve/{batch}/Fake",
                            floor=f"Serve/{batch}/Floor", old_floor=f"Serve/{batch}/FloorMemcpy",
                            target=targets.get(tree), limit=None, per="record", what=what, floor_what=SERVE_FLOOR))
for batch, what, targets in SERVE_BATCHES:
    FIGURES.append(dict(id=f"serve-real-{batch}", section="Serving a full block, real Win32 memory (Wine)",
                        tree="wine", program="serve_block_real_bench_win32", figure=f"Serve/{batch}/Real",
                        floor=f"Serve/{batch}/Floor", old_floor=f"Serve/{batch}/FloorMemcpy",
                        target=targets.get("wine"), limit=None, per="record", what=what, floor_what=SERVE_FLOOR))
for batch, what, _ in SERVE_BATCHES:
    FIGURES.append(dict(id=f"serve-real-vs-fake-{batch}", section="Serving a full block, real Win32 memory (Wine)",
                        tree="wine", program="serve_block_real_bench_win32", figure=f"Serve/{batch}/Real",
                        floor=f"Serve/{batch}/Fake", target=1.5, limit=None, per="record",
                        what=what + ", real memory", floor_what="the same with the fake memory"))
REGION_COUNTS = (1, 8, 64, 512)
for tree in ("native", "wine"):
    for n in REGION_COUNTS:
        FIGURES.append(dict(id=f"serve-regions-{n}-{tree}", section="Serving a block over many memory regions",
                            tree=tree, program="serve_regions_bench", figure=f"Serve/Regions/{n}/Striped",
                            floor=f"Serve/Regions/{n}/StripedOneRegion", target=1.5, limit=None, per="record",
                            what=f"4-byte address reads over {n} distinct region{'s' if n > 1 else ''} "
                            "(a memory manager answering without a system call)",
                            floor_what="the same block, its addresses in one region"))
for n in REGION_COUNTS:
    FIGURES.append(dict(id=f"serve-regions-{n}-real", section="Serving a block over many memory regions",
                        tree="wine", program="serve_regions_real_bench_win32", figure=f"Serve/Regions/{n}/Real",
                        floor=f"Serve/Regions/{n}/RealOneRegion", target=None, limit=None, per="record",
                        what=f"4-byte address reads over {n} distinct region{'s' if n > 1 else ''}, real memory "
                        "(one VirtualQuery per region and batch)",
                        floor_what="the same block, its addresses in one region"))
FIGURES += [
    dict(id="search-fake-native", section="Memory search of 16 MiB", tree="native", program="search_bench",
         figure="Search/16MiB/Fake", floor="Search/16MiB/Floor", target=3.0, limit=None, per="search",
         what="memory search, fake memory", floor_what="memchr + memcmp over the same bytes"),
    dict(id="search-fake-wine", section="Memory search of 16 MiB", tree="wine", program="search_bench",
         figure="Search/16MiB/Fake", floor="Search/16MiB/Floor", target=3.0, limit=None, per="search",
         what="memory search, fake memory", floor_what="memchr + memcmp over the same bytes"),
    dict(id="search-real-wine", section="Memory search of 16 MiB", tree="wine", program="search_real_bench_win32",
         figure="Search/16MiB/Real", floor="Search/16MiB/Floor", target=3.0, limit=2 * S, per="search",
         what="memory search, real memory (limit: the client's first send, 2 s)",
         floor_what="memchr + memcmp over the same bytes"),
    dict(id="position-reading", section="Readings through the real client and module (Wine)", tree="wine",
         program="readings_bench_win32", figure="Reading/Position/Module", floor="Reading/Position/Floor",
         old_floor="Reading/Position/FloorSameCalls", protocol_floor="Reading/Position/FloorSameCalls",
         target=1.25, limit=None, per="reading",
         what="position reading: client, simhost.exe and the module",
         floor_what="two bare round trips of a message to the module's window in simhost.exe"),
    dict(id="zprobe-watch", section="Readings through the real client and module (Wine)", tree="wine",
         program="readings_bench_win32", figure="Reading/ZprobeWatch/Module", floor="Reading/ZprobeWatch/Floor",
         old_floor="Reading/ZprobeWatch/FloorSameCalls", protocol_floor="Reading/ZprobeWatch/FloorSameCalls",
         target=1.25, limit=None, per="reading", rate=True,
         what="zprobe watch --interval 0, per reading",
         floor_what="a program making one bare round trip to the module's window and writing one line per reading"),
    dict(id="startup", section="Start-up (Wine)", tree="wine", program="startup_bench_win32",
         figure="Startup/Vornalk", floor="Startup/PlainWindow", old_floor="Startup/PlainWindow",
         minus="Startup/EmptyWindow", target=1.3, limit=None, per="start",
         what="Vornalk.exe started until fully painted, less an empty window's start (the process start both share)",
         floor_what="a plain window with the same number of controls, less the same"),
    dict(id="scenery-load-native", section="Scenery file", tree="native", program="scenery_load_bench",
         figure="SceneryLoad/999/Table", floor="SceneryLoad/999/Floor", old_floor="SceneryLoad/999/FloorStream",
         target=20.0, limit=None, per="load", what="load of a 999-area scenery.cfg into the area table",
         floor_what="reading the same bytes with one fread"),
    dict(id="scenery-load", section="Scenery file", tree="wine", program="scenery_load_bench",
         figure="SceneryLoad/999/Table", floor="SceneryLoad/999/Floor", old_floor="SceneryLoad/999/FloorStream",
         target=20.0, limit=0.3 * S, per="load", what="load of a 999-area scenery.cfg into the area table (limit 0.3 s)",
         floor_what="reading the same bytes with one ReadFile"),
    dict(id="scenery-load-first-native", section="Scenery file", tree="native", program="scenery_load_bench",
         figure="SceneryLoad/999/FirstTable", floor="SceneryLoad/999/Floor", target=None, limit=None, per="load",
         what="the same load as the first of a run (into a panel that has loaded nothing: every text of the rows "
         "made anew)", floor_what="reading the same bytes with one fread"),
    dict(id="scenery-load-first", section="Scenery file", tree="wine", program="scenery_load_bench",
         figure="SceneryLoad/999/FirstTable", floor="SceneryLoad/999/Floor", target=None, limit=None, per="load",
         what="the same load as the first of a run (into a panel that has loaded nothing: every text of the rows "
         "made anew)", floor_what="reading the same bytes with one ReadFile"),
    dict(id="scenery-load-10mb-native", section="Scenery file", tree="native", program="scenery_load_bench",
         figure="SceneryLoad/10MB/Table", floor="SceneryLoad/10MB/Floor", target=None, limit=None, per="load",
         what="load of the 999 areas padded to 10 MB with a thousand short lines each (linear in the size)",
         floor_what="reading the same bytes with one fread"),
    dict(id="scenery-load-10mb", section="Scenery file", tree="wine", program="scenery_load_bench",
         figure="SceneryLoad/10MB/Table", floor="SceneryLoad/10MB/Floor", target=None, limit=None, per="load",
         what="load of the 999 areas padded to 10 MB with a thousand short lines each (linear in the size)",
         floor_what="reading the same bytes with one ReadFile"),
    dict(id="scenery-load-list", section="Scenery file", tree="wine", program="scenery_load_window_bench_win32",
         figure="SceneryLoad/999/Window/Reload", floor="SceneryLoad/999/Window/OwnerDataFloor",
         old_floor="SceneryLoad/999/Window/FloorStream", target=2.0, limit=0.3 * S,
         per="load", what="Vornalk.exe: load of a 999-area scenery.cfg into the area table and the list view "
         "(FS2004 button clicked with the panel open, the list view's count changed before) until the list view "
         "is painted with every area (limit 0.3 s)",
         floor_what="a minimal owner-data list view of the same rows and columns: one ReadFile, one setting of "
         "the count, one screen painted"),
    dict(id="scenery-load-list-same", section="Scenery file", tree="wine", program="scenery_load_window_bench_win32",
         figure="SceneryLoad/999/Window/ReloadSameCount", floor="SceneryLoad/999/Window/OwnerDataFloor",
         old_floor="SceneryLoad/999/Window/FloorStream", target=2.0, limit=0.3 * S,
         per="load", what="the same with the count unchanged",
         floor_what="a minimal owner-data list view of the same rows and columns: one ReadFile, one setting of "
         "the count, one screen painted"),
    dict(id="scenery-load-window", section="Scenery file", tree="wine", program="scenery_load_window_bench_win32",
         figure="SceneryLoad/999/Window", floor="SceneryLoad/999/Window/Floor",
         old_floor="SceneryLoad/999/Window/FloorStream", target=None, limit=0.3 * S,
         per="load", what="Vornalk.exe: opening the scenery panel on a 999-area scenery.cfg until the list view "
         "is painted with every area; the load, then the window widened in its fifty 100-twip steps (limit 0.3 s)",
         floor_what="reading the same bytes with one ReadFile"),
    dict(id="scenery-save-native", section="Scenery file", tree="native",
         program="scenery_save_bench", figure="ScenerySave/TenChanged", floor="ScenerySave/TenChanged/Floor",
         target=20.0, limit=None, per="save",
         what="save with ten changed areas: backup, writes, rewrite, atomic replace (host file system)",
         floor_what="reading and writing the bytes once"),
    dict(id="scenery-save-wine", section="Scenery file", tree="wine",
         program="scenery_save_bench", figure="ScenerySave/TenChanged", floor="ScenerySave/TenChanged/Floor",
         target=20.0, limit=None, per="save",
         what="save with ten changed areas: backup, writes, rewrite, atomic replace (host file system)",
         floor_what="reading and writing the bytes once"),
    dict(id="scenery-save-wine-real", section="Scenery file", tree="wine",
         program="scenery_save_real_bench_win32", figure="ScenerySave/TenChanged/Real",
         floor="ScenerySave/TenChanged/Real/Floor",
         target=20.0, limit=None, per="save",
         what="save with ten changed areas: backup, writes, rewrite, atomic replace (Windows file system)",
         floor_what="reading and writing the bytes once"),
    dict(id="scenery-save-10mb-native", section="Scenery file", tree="native",
         program="scenery_save_bench", figure="ScenerySave/10MB", floor="ScenerySave/10MB/Floor",
         target=None, limit=None, per="save",
         what="save with ten changed areas of a 10 MB file (host file system; linear in the size)",
         floor_what="reading and writing the bytes once"),
    dict(id="scenery-save-10mb-wine-real", section="Scenery file", tree="wine",
         program="scenery_save_real_bench_win32", figure="ScenerySave/10MB/Real",
         floor="ScenerySave/10MB/Real/Floor", target=None, limit=None, per="save",
         what="save with ten changed areas of a 10 MB file (Windows file system; linear in the size)",
         floor_what="reading and writing the bytes once"),
]


def load_rounds(results):
    """{round: {(tree, program): {name: ns}}}, with the core count seen."""
    rounds = {}
    cpus = set()
    for path in sorted(glob.glob(os.path.join(results, "round-*", "*", "*.json"))):
        round_name = os.path.basename(os.path.dirname(os.path.dirname(path)))
        tree = os.path.basename(os.path.dirname(path))
        program = os.path.splitext(os.path.basename(path))[0]
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError):
            continue
        if "num_cpus" in data.get("context", {}):
            cpus.add(data["context"]["num_cpus"])
        values = rounds.setdefault(round_name, {}).setdefault((tree, program), {})
        for b in data.get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
                continue
            values[b["name"]] = per_item_ns(b)
    return rounds, cpus


def per_item_ns(b):
    if b.get("items_per_second"):
        return 1e9 / b["items_per_second"]
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
    return b["real_time"] * scale


def lookup(values, tree, program, name):
    if ":" in name:
        program, name = name.split(":", 1)
    return values.get((tree, program), {}).get(name)


def fmt_time(ns):
    if ns is None:
        return "–"
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def summarize(rounds):
    summary = {}
    for fig in FIGURES:
        figs, floors, ratios, old_ratios, protocol_ratios = [], [], [], [], []
        for values in rounds.values():
            a = lookup(values, fig["tree"], fig["program"], fig["figure"])
            b = lookup(values, fig["tree"], fig["program"], fig["floor"])
            old = lookup(values, fig["tree"], fig["program"], fig["old_floor"]) if fig.get("old_floor") else None
            if a is not None and old:
                old_ratios.append(a / old)
            least = lookup(values, fig["tree"], fig["program"], fig["protocol_floor"]) if fig.get("protocol_floor") else None
            if a is not None and least:
                protocol_ratios.append(a / least)
            if fig.get("minus"):
                # What both sides share, taken off both (measured in the same round).
                shared = lookup(values, fig["tree"], fig["program"], fig["minus"])
                if shared is None or a is None or b is None or min(a, b) <= shared:
                    a = None
                else:
                    a, b = a - shared, b - shared
            if a is not None:
                figs.append(a)
            if a is not None and b:
                floors.append(b)
                ratios.append(a / b)
        if not figs:
            continue
        entry = dict(figure_ns=statistics.median(figs), rounds=len(figs))
        if ratios:
            entry.update(floor_ns=statistics.median(floors), ratio=statistics.median(ratios),
                         ratio_low=min(ratios), ratio_high=max(ratios))
        if old_ratios:
            entry.update(old_floor_ratio=statistics.median(old_ratios))
        if protocol_ratios:
            entry.update(protocol_ratio=statistics.median(protocol_ratios))
        summary[fig["id"]] = entry
    return summary


def others(rounds):
    """Medians of the benchmarks that no figure names: [(tree, program, name, ns, rounds)]."""
    named = set()
    for fig in FIGURES:
        for name in (fig["figure"], fig["floor"]) + tuple(
                fig[k] for k in ("old_floor", "protocol_floor", "minus") if fig.get(k)):
            program, bench = name.split(":", 1) if ":" in name else (fig["program"], name)
            named.add((fig["tree"], program, bench))
    seen = {}
    for values in rounds.values():
        for (tree, program), benches in values.items():
            for name, ns in benches.items():
                if (tree, program, name) not in named:
                    seen.setdefault((tree, program, name), []).append(ns)
    return [(t, p, n, statistics.median(v), len(v)) for (t, p, n), v in sorted(seen.items())]


def verdict(fig, entry):
    if entry is None:
        return "pending"
    checks = []
    if fig["target"] is not None:
        if "ratio" not in entry:
            return "no floor"
        checks.append(entry["ratio"] <= fig["target"])
    if fig["limit"] is not None:
        checks.append(entry["figure_ns"] <= fig["limit"])
    if not checks:
        return "(no target)"
    if all(checks):
        return "met"
    # A figure whose floor leaves out calls that the request protocol asks of both sides for every
    # request: the least a reading can cost is those calls, measured beside it with nothing else.
    if "protocol_ratio" in entry and fig["target"] is not None and entry["protocol_ratio"] <= fig["target"]:
        return (f"**not met**; at the protocol's limit ({entry['protocol_ratio']:.2f}× the same system calls "
                "with nothing else)")
    return "**not met**"


def render(summary, baseline, args, cpus):
    out = []
    out.append("# Performance\n")
    out.append("Each figure is measured beside its floor in the same program run, the two one after the other, "
               "and every program runs once per round; the numbers are medians over the rounds (the ratio is "
               "taken round by round, its range over the rounds in brackets). Absolute times move with the load "
               "of the machine; the ratios are what the targets are about.\n")
    out.append(f"- Machine: {args.cores} cores (as the benchmark programs saw them: "
               f"{', '.join(str(c) for c in sorted(cpus)) or 'unknown'}), {args.machine}")
    out.append(f"- Commit: {args.commit}; build: RelWithDebInfo; measured {args.date}")
    out.append(f"- Rounds: {args.rounds}, minimum time per benchmark and round {args.min_time} s")
    out.append("- Native programs use Google Benchmark; the Windows programs (run under 32-bit Wine) use the "
               "stand-in in bench/harness/ with the same interface and report, as no cross-built library is at hand.")
    out.append(f"- Reproduce: `{args.command}` (rounds and time: `ZV_BENCH_ROUNDS`, `ZV_BENCH_MIN_TIME`; "
               "raw reports in build/bench/results/)\n")
    if baseline:
        out.append(f"\"Before\" is the ratio measured at {baseline.get('commit', '?')} "
                   f"({baseline.get('date', '?')}), with the same programs.\n")
    section = None
    for fig in FIGURES:
        if fig["section"] != section:
            section = fig["section"]
            out.append(f"\n## {section}\n")
            head = "| Figure | Tree | Time | Floor | Floor time | Ratio | Target | Result |"
            cols = "|---|---|---|---|---|---|---|---|"
            if baseline:
                head = head.replace("| Ratio |", "| Before | Ratio |")
                cols += "---|"
            old_column = any(f.get("old_floor") for f in FIGURES if f["section"] == section)
            if old_column:
                head = head.replace("| Ratio |", "| Ratio to the former floor | Ratio |")
                cols += "---|"
            out.append(head)
            out.append(cols)
        entry = summary.get(fig["id"])
        target = []
        if fig["target"] is not None:
            target.append(f"≤ {fig['target']:g}×")
        if fig["limit"] is not None:
            target.append(f"≤ {fmt_time(fig['limit'])}")
        target = ", ".join(target) or "–"
        if entry is None:
            ratio = "pending"
            figure_time = floor_time = "–"
        else:
            figure_time = fmt_time(entry["figure_ns"]) + f" / {fig['per']}"
            if fig.get("rate"):
                figure_time += f" ({1e9 / entry['figure_ns']:.0f}/s)"
            floor_time = fmt_time(entry.get("floor_ns"))
            if fig.get("rate") and entry.get("floor_ns"):
                floor_time += f" ({1e9 / entry['floor_ns']:.0f}/s)"
            ratio = (f"{entry['ratio']:.2f}× ({entry['ratio_low']:.2f}–{entry['ratio_high']:.2f})"
                     if "ratio" in entry else "–")
        row = [fig["what"], fig["tree"], figure_time, fig["floor_what"], floor_time]
        if baseline:
            before = baseline.get("figures", {}).get(fig["id"], {})
            row.append(f"{before['ratio']:.2f}×" if "ratio" in before else "–")
        if old_column:
            old = (entry or {}).get("old_floor_ratio")
            row.append(f"{old:.2f}×" if old is not None else "–")
        row += [ratio, target, verdict(fig, entry)]
        out.append("| " + " | ".join(row) + " |")
    rest = others(args.rounds_data)
    if rest:
        out.append("\n## Other benchmarks\n")
        out.append("Measured in the same rounds, with no floor or target of their own here (time per item where "
                   "the benchmark counts items, else per iteration; median over the rounds).\n")
        out.append("| Program | Tree | Benchmark | Time |")
        out.append("|---|---|---|---|")
        for tree, program, name, ns, _ in rest:
            out.append(f"| {program} | {tree} | {name} | {fmt_time(ns)} |")
    if args.notes and os.path.exists(args.notes):
        with open(args.notes, encoding="utf-8") as f:
            out.append("\n" + f.read().strip() + "\n")
    return "\n".join(out) + "\n"


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--results", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--summary", help="where to write the medians as JSON")
    p.add_argument("--baseline", help="a summary of an earlier run, shown as 'before'")
    p.add_argument("--notes", help="findings appended to the report")
    p.add_argument("--cores", default=str(os.cpu_count()))
    p.add_argument("--machine", default="")
    p.add_argument("--commit", default="?")
    p.add_argument("--date", default="?")
    p.add_argument("--rounds", default="?")
    p.add_argument("--min-time", default="?")
    p.add_argument("--command", default="scripts/bench")
    args = p.parse_args()

    rounds, cpus = load_rounds(args.results)
    args.rounds_data = rounds
    summary = summarize(rounds)
    baseline = None
    if args.baseline and os.path.exists(args.baseline):
        with open(args.baseline, encoding="utf-8") as f:
            baseline = json.load(f)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(render(summary, baseline, args, cpus))
    if args.summary:
        with open(args.summary, "w", encoding="utf-8") as f:
            json.dump(dict(commit=args.commit, date=args.date, figures=summary), f, indent=1, sort_keys=True)
    missed = [fig["id"] for fig in FIGURES if verdict(fig, summary.get(fig["id"])).startswith("**not met**")]
    print(f"{len(summary)} of {len(FIGURES)} figures measured; targets not met: {', '.join(missed) or 'none'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
