#!/usr/bin/env python3
"""Plays from saves at several levels and compares the peak memory of each with level 1's.

A save is made for each level as the game's own progression leaves it (the third world, the
level's count within it, coins and hammers), then the perfect bot plays --levels levels from it
in a fresh process; the peak resident size of that process is its figure. Memory must not grow
with the level (the quota does): a level whose peak is more than --limit times level 1's fails.
With --long N, one process also plays N levels from a fresh save, sampling its resident size
at the start and the end. Prints one JSON line of figures; exits 1 on any failure.
"""
import argparse
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# Where the perfect bot's run puts the third world (it travels at level 38).
WORLD_FROM = 38


def make_save(d, level):
    os.makedirs(d, exist_ok=True)
    db = sqlite3.connect(os.path.join(d, "prefs.sqlite3"))
    rows = {"Version5": 1, "ship1": 2, "GDPR": 1, "isreviewed": 1, "level": level, "level_count": level,
            "coinsInGame": 40 * level, "hammers": 2}
    if level > WORLD_FROM:
        rows.update({"world": 2, "levelWorld": level - WORLD_FROM})
    db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")
    db.executemany("INSERT INTO prefs VALUES(?, ?)", rows.items())
    db.commit()
    db.close()


def rss_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def play(args, d, levels, samples=None):
    """(peak resident KiB, report) of one run of the perfect bot on data folder d."""
    p = subprocess.Popen([args.bin, "--bot", "perfect", "--levels", str(levels), "--data-dir", d, "--report", "json",
                          "--max-frames", str(args.max_frames)], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    sampler = None
    if samples is not None:
        def sample():
            while p.poll() is None:
                kib = rss_kib(p.pid)
                if kib:
                    samples.append((round(time.time(), 1), kib))
                time.sleep(args.sample_s)
        sampler = threading.Thread(target=sample, daemon=True)
        sampler.start()
    out, err = p.communicate()
    if sampler:
        sampler.join()
    return out.decode(errors="replace"), err.decode(errors="replace"), p.returncode


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--bin", default=os.path.join(ROOT, "build/default/app/dockhop-headless"))
    ap.add_argument("--levels-at", default="1,300,1000", help="the saves' levels; the first is the reference")
    ap.add_argument("--levels", type=int, default=3, help="levels played from each save (an emptying level among them)")
    ap.add_argument("--limit", type=float, default=1.25)
    ap.add_argument("--max-frames", type=int, default=400000)
    ap.add_argument("--long", type=int, default=0, help="also play this many levels in one process")
    ap.add_argument("--sample-s", type=float, default=1.0)
    args = ap.parse_args()
    tmp = tempfile.mkdtemp(prefix="dockhop-memory-")
    started = time.time()
    failures = []
    peaks = {}
    for level in [int(x) for x in args.levels_at.split(",")]:
        d = os.path.join(tmp, "level-%d" % level)
        make_save(d, level)
        # GNU time starts the game from its own small process: a child forked from this one would
        # count the interpreter's pages in its peak.
        peak_file = os.path.join(tmp, "peak-%d" % level)
        p = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak_file, args.bin, "--bot", "perfect",
                            "--levels", str(args.levels), "--data-dir", d, "--report", "json",
                            "--max-frames", str(args.max_frames)], capture_output=True)
        out, err = p.stdout.decode(errors="replace"), p.stderr.decode(errors="replace")
        report = json.loads(out.strip().splitlines()[-1]) if out.strip() else {}
        if p.returncode != 0:
            failures.append("level %d: exit status %d: %s" % (level, p.returncode, err.strip()[:200]))
        peak = int(open(peak_file).read().split()[-1])
        peaks[level] = {"peak_kib": peak, "frames": report.get("frames"),
                        "frame_us_p99": report.get("frame_us_p99"), "wall_s": report.get("wall_seconds")}
    first = next(iter(peaks))
    for level, p in peaks.items():
        ratio = p["peak_kib"] / peaks[first]["peak_kib"]
        p["ratio"] = round(ratio, 3)
        if ratio > args.limit:
            failures.append("level %d: peak %d KiB is %.2fx level %d's %d KiB (limit %.2fx)" %
                            (level, p["peak_kib"], ratio, first, peaks[first]["peak_kib"], args.limit))
    figures = {"levels": args.levels, "limit": args.limit, "by_level": peaks}
    if args.long:
        d = os.path.join(tmp, "long")
        samples = []
        out, err, rc = play(args, d, args.long, samples)
        report = json.loads(out.strip().splitlines()[-1]) if out.strip() else {}
        if rc != 0:
            failures.append("long run: exit status %d: %s" % (rc, err.strip()[:200]))
        # The start: two seconds in, once the scene is loaded and play has begun.
        settled = [kib for t, kib in samples if t >= samples[0][0] + 2] if samples else []
        figures["long"] = {"levels_won": report.get("levels_won"), "frames": report.get("frames"),
                           "rss_start_kib": settled[0] if settled else None,
                           "rss_end_kib": samples[-1][1] if samples else None,
                           "rss_max_kib": max(s[1] for s in samples) if samples else None,
                           "wall_s": report.get("wall_seconds")}
    figures["failures"] = len(failures)
    figures["wall_s"] = round(time.time() - started, 1)
    for f in failures:
        print("memory-soak: " + f, file=sys.stderr)
    print(json.dumps(figures))
    shutil.rmtree(tmp, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
