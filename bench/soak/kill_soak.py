#!/usr/bin/env python3
"""Kills the headless game at random moments, over and over, on one data folder.

Some kills land in play, some soon after a start (while the backups are written and rotated),
some during a first start on a fresh folder (which must then start as a first start again).
After each kill a copy of the save and its backups (never the live files) must pass SQLite's
integrity check, the stored level must not have gone back, and the next start must find
nothing to repair (any "store:" line is a failure).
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


def copy_of(data_dir, tmp):
    """A copy of the store's files, so that checking them never touches the live folder."""
    d = tempfile.mkdtemp(dir=tmp)
    for name in os.listdir(data_dir):
        p = os.path.join(data_dir, name)
        if name.startswith("prefs.sqlite3") and os.path.isfile(p) and not os.path.islink(p):
            shutil.copyfile(p, os.path.join(d, name))
    return d


def check(path):
    """(integrity verdict, level) of one store file as a later start would find it."""
    if not os.path.exists(path):
        return "ok", 0
    db = sqlite3.connect(path)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        row = db.execute("SELECT value FROM prefs WHERE key = 'level'").fetchone()
        return verdict, row[0] if row else 0
    except sqlite3.DatabaseError as e:
        return "error: %s" % e, -1
    finally:
        db.close()


def stored_level(data_dir, tmp):
    """(problems, level of the save) read from a copy of the folder, backups included."""
    d = copy_of(data_dir, tmp)
    try:
        problems = []
        verdict, level = check(os.path.join(d, "prefs.sqlite3"))
        if verdict != "ok":
            problems.append("integrity check: %s" % verdict)
        for b in ("prefs.sqlite3.bak", "prefs.sqlite3.bak.1"):
            v, _ = check(os.path.join(d, b)) if os.path.exists(os.path.join(d, b)) else ("ok", 0)
            if v != "ok":
                problems.append("%s: %s" % (b, v))
        return problems, level
    finally:
        shutil.rmtree(d, ignore_errors=True)


def run(args, data_dir, seed, delay):
    """Starts the perfect bot on data_dir and kills it after delay seconds: (status, stderr lines)."""
    p = subprocess.Popen([args.bin, "--bot", "perfect", "--levels", "1000000", "--seed", str(seed),
                          "--data-dir", data_dir], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    time.sleep(delay)
    p.send_signal(signal.SIGKILL)
    _, err = p.communicate()
    return p.returncode, [l for l in err.decode(errors="replace").splitlines() if l.strip()]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--bin", default=os.path.join(ROOT, "build/default/app/dockhop-headless"))
    ap.add_argument("--kills", type=int, default=1000)
    ap.add_argument("--max-delay", type=float, default=0.3, help="longest run before a kill, in seconds")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--play-share", type=float, default=0.6, help="kills at any time of play")
    ap.add_argument("--first-share", type=float, default=0.25, help="kills during a first start")
    ap.add_argument("--rotation-share", type=float, default=0.15, help="kills soon after a start")
    ap.add_argument("--dir", help="data folder (default: a fresh temporary one)")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    data_dir = args.dir or tempfile.mkdtemp(prefix="dockhop-kill-")
    failures = []
    best = 0
    started = time.time()
    tmp = tempfile.mkdtemp(prefix="dockhop-kill-check-")
    kinds = {"play": 0, "first start": 0, "backup rotation": 0}
    for i in range(args.kills):
        kind = rng.choices(list(kinds), [args.play_share, args.first_share, args.rotation_share])[0]
        kinds[kind] += 1
        if kind == "first start":
            # A fresh folder killed while the store is being created, then started again: a first
            # start once more, with nothing to say and nothing moved aside.
            fresh = tempfile.mkdtemp(dir=tmp)
            rc, lines = run(args, fresh, i + 1, rng.uniform(0, 0.03))
            again = subprocess.run([args.bin, "--bot", "perfect", "--frames", "30", "--data-dir", fresh],
                                   capture_output=True)
            lines += [l for l in again.stderr.decode(errors="replace").splitlines() if l.strip()]
            moved = [f for f in os.listdir(fresh) if ".damaged-" in f or ".wiped-" in f]
            if moved:
                failures.append("kill %d (first start): moved aside %s" % (i, ", ".join(moved)))
            if again.returncode != 0:
                failures.append("kill %d (first start): the next start ended with status %d" % (i, again.returncode))
            problems, _ = stored_level(fresh, tmp)
            shutil.rmtree(fresh, ignore_errors=True)
        else:
            # Backups are written (the older one rotated) at a session's first commit: a kill soon
            # after the start lands in it.
            delay = rng.uniform(0, 0.05) if kind == "backup rotation" else rng.uniform(0, args.max_delay)
            rc, lines = run(args, data_dir, i + 1, delay)
            problems, level = stored_level(data_dir, tmp)
            if level < best:
                problems.append("the stored level went back from %d to %d" % (best, level))
            best = max(best, level)
        if rc != -signal.SIGKILL:
            failures.append("kill %d: the game ended by itself with status %s" % (i, rc))
        failures += ["kill %d (%s): the start said: %s" % (i, kind, l) for l in lines]
        failures += ["kill %d (%s): %s" % (i, kind, p) for p in problems]
    shutil.rmtree(tmp, ignore_errors=True)
    leftovers = sorted(f for f in os.listdir(data_dir) if ".damaged-" in f or ".wiped-" in f)
    if leftovers:
        failures.append("files moved aside: %s" % ", ".join(leftovers))
    figures = {"kills": args.kills, "by_kind": kinds, "max_delay_s": args.max_delay, "stored_level": best,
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
