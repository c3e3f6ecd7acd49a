#!/usr/bin/env python3
"""Kills the headless game at random moments, over and over, on one data folder.

After each kill the save must pass SQLite's integrity check, the stored level must not have
gone back, and the next start must find nothing to repair (any "store:" line is a failure).
Prints one JSON line of figures; exits 1 on any failure.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def stored_level(data_dir):
    """(integrity verdict, level) of the save as the next start would find it."""
    path = os.path.join(data_dir, "prefs.sqlite3")
    if not os.path.exists(path):
        return "ok", 0
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        row = db.execute("SELECT value FROM prefs WHERE key = 'level'").fetchone()
        return verdict, row[0] if row else 0
    except sqlite3.DatabaseError as e:
        return "error: %s" % e, -1
    finally:
        db.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--bin", default=os.path.join(ROOT, "build/default/app/dockhop-headless"))
    ap.add_argument("--kills", type=int, default=1000)
    ap.add_argument("--max-delay", type=float, default=0.3, help="longest run before a kill, in seconds")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--dir", help="data folder (default: a fresh temporary one)")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    data_dir = args.dir or tempfile.mkdtemp(prefix="dockhop-kill-")
    failures = []
    best = 0
    started = time.time()
    for i in range(args.kills):
        p = subprocess.Popen([args.bin, "--bot", "perfect", "--levels", "1000000", "--seed", str(i + 1),
                              "--data-dir", data_dir], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        time.sleep(rng.uniform(0, args.max_delay))
        p.send_signal(signal.SIGKILL)
        _, err = p.communicate()
        if p.returncode != -signal.SIGKILL:
            failures.append("kill %d: the game ended by itself with status %s" % (i, p.returncode))
        for line in err.decode(errors="replace").splitlines():
            if line.strip():
                failures.append("kill %d: the start said: %s" % (i, line))
        verdict, level = stored_level(data_dir)
        if verdict != "ok":
            failures.append("kill %d: integrity check: %s" % (i, verdict))
        if level < best:
            failures.append("kill %d: the stored level went back from %d to %d" % (i, best, level))
        best = max(best, level)
    leftovers = sorted(f for f in os.listdir(data_dir) if ".damaged-" in f or ".wiped-" in f)
    if leftovers:
        failures.append("files moved aside: %s" % ", ".join(leftovers))
    figures = {"kills": args.kills, "max_delay_s": args.max_delay, "stored_level": best,
               "failures": len(failures), "wall_s": round(time.time() - started, 1)}
    if failures or args.dir:
        figures["data_dir"] = data_dir
    for f in failures[:20]:
        print("kill-soak: " + f, file=sys.stderr)
    print(json.dumps(figures))
    if not args.dir and not failures:
        shutil.rmtree(data_dir, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
