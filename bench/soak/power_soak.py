#!/usr/bin/env python3
"""Power loss: records every write and sync a session makes to its data folder (a preload
library, writelog.c), builds the states a power cut could leave, and starts the game on each.

At a cut after operation k, each file holds what it held at its last sync, plus some of the
writes made to it since: all of them in order (prefix), none, a random subset, a random subset
in a random order, or all with the last one torn. Renames and removals are taken as done when
made. Every start must end normally, say at most one line, and hold at least the level of the
state with none of the unsynced writes (nothing is lost beyond the last sync). Sessions: a first
start on an empty folder, and play on a save with backups. Prints one JSON line; exits 1 on any
failure.
"""
import argparse
import collections
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
VARIANTS = ["prefix", "none", "subset", "reordered", "torn"]


def build_shim(tmp):
    so = os.path.join(tmp, "writelog.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O1", "-o", so, os.path.join(HERE, "writelog.c"), "-ldl"], check=True)
    return so


def record(args, shim, d, levels, tmp):
    log = os.path.join(tmp, "log-%d" % len(os.listdir(tmp)))
    env = dict(os.environ, DOCKHOP_WRITELOG=log, DOCKHOP_WRITELOG_DIR=os.path.realpath(d), LD_PRELOAD=shim)
    subprocess.run([args.bin, "--bot", "perfect", "--levels", str(levels), "--data-dir", d], env=env,
                   check=True, capture_output=True)
    ops = []
    base = os.path.realpath(d) + "/"
    for line in open(log):
        parts = line.rstrip("\n").split(" ")
        kind = parts[0]
        rel = lambda p: p[len(base):] if p.startswith(base) else None
        if kind == "W":
            ops.append(("W", rel(parts[1]), int(parts[2]), bytes.fromhex(parts[3])))
        elif kind == "T":
            ops.append(("T", rel(parts[1]), int(parts[2].rstrip()), None))
        elif kind == "S":
            ops.append(("S", rel(parts[1]), None, None))
        elif kind == "R":
            ops.append(("R", rel(parts[1]), rel(parts[2]), None))
        elif kind == "U":
            ops.append(("U", rel(parts[1]), None, None))
    return [o for o in ops if o[1]]


def apply(content, op, torn=None):
    kind, _, a, data = op
    b = bytearray(content)
    if kind == "W":
        if torn is not None:
            data = data[:torn]
        if len(b) < a:
            b.extend(b"\0" * (a - len(b)))
        b[a:a + len(data)] = data
    elif kind == "T":
        del b[a:]
    return bytes(b)


def crash_state(start, ops, k, variant, rng):
    """{name: bytes} after a power cut following ops[:k]."""
    files = {n: {"synced": c, "pending": []} for n, c in start.items()}
    for op in ops[:k]:
        kind, name, a, _ = op
        if kind in ("W", "T"):
            files.setdefault(name, {"synced": b"", "pending": []})["pending"].append(op)
        elif kind == "S" and name in files:
            f = files[name]
            for p in f["pending"]:
                f["synced"] = apply(f["synced"], p)
            f["pending"] = []
        elif kind == "R" and name in files:
            files[a] = files.pop(name)
        elif kind == "U":
            files.pop(name, None)
    out = {}
    for name, f in files.items():
        c, pending = f["synced"], list(f["pending"])
        if variant == "none":
            pending = []
        elif variant == "subset":
            pending = [p for p in pending if rng.random() < 0.5]
        elif variant == "reordered":
            pending = [p for p in pending if rng.random() < 0.7]
            rng.shuffle(pending)
        for i, p in enumerate(pending):
            torn = None
            if variant == "torn" and i == len(pending) - 1 and p[0] == "W" and len(p[3]) > 512:
                torn = 512 * rng.randrange(1, len(p[3]) // 512)
            c = apply(c, p, torn)
        out[name] = c
    return out


def level_of(state, tmp):
    d = tempfile.mkdtemp(dir=tmp)
    try:
        for n in ("prefs.sqlite3", "prefs.sqlite3-wal"):
            if n in state:
                open(os.path.join(d, n), "wb").write(state[n])
        if not os.path.exists(os.path.join(d, "prefs.sqlite3")):
            return 0
        db = sqlite3.connect(os.path.join(d, "prefs.sqlite3"))
        try:
            row = db.execute("SELECT value FROM prefs WHERE key = 'level'").fetchone()
            return row[0] if row else 0
        except sqlite3.DatabaseError:
            return 0
        finally:
            db.close()
    finally:
        shutil.rmtree(d, ignore_errors=True)


def start_on(args, state, tmp):
    d = tempfile.mkdtemp(dir=tmp)
    for n, c in state.items():
        if n != "prefs.sqlite3-shm":  # the index is rebuilt by the first connection
            open(os.path.join(d, n), "wb").write(c)
    p = subprocess.run([args.bin, "--bot", "perfect", "--frames", "1", "--data-dir", d, "--report", "json"],
                       capture_output=True, timeout=60)
    shutil.rmtree(d, ignore_errors=True)
    lines = [l for l in p.stderr.decode(errors="replace").splitlines() if l.strip()]
    try:
        level = json.loads(p.stdout.decode().strip().splitlines()[-1])["level"]
    except (ValueError, IndexError, KeyError):
        level = None
    return p.returncode, lines, level


def snapshot(d):
    return {n: open(os.path.join(d, n), "rb").read() for n in os.listdir(d) if os.path.isfile(os.path.join(d, n))}


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--bin", default=os.path.join(ROOT, "build/default/app/dockhop-headless"))
    ap.add_argument("--states", type=int, default=400)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    tmp = tempfile.mkdtemp(prefix="dockhop-power-")
    started = time.time()
    shim = build_shim(tmp)
    sessions = []
    first = os.path.join(tmp, "first")
    os.mkdir(first)
    sessions.append(("first start", {}, record(args, shim, first, 2, tmp)))
    save = os.path.join(tmp, "save")
    for _ in range(2):
        subprocess.run([args.bin, "--bot", "perfect", "--levels", "3", "--data-dir", save], check=True,
                       capture_output=True)
    before = snapshot(save)
    sessions.append(("play on a save", before, record(args, shim, save, 4, tmp)))
    failures, counts, said = [], collections.Counter(), 0
    for i in range(args.states):
        label, start, ops = sessions[i % len(sessions)]
        k = rng.randrange(1, len(ops) + 1)
        variant = VARIANTS[(i // len(sessions)) % len(VARIANTS)]
        state = crash_state(start, ops, k, variant, rng)
        durable = level_of(crash_state(start, ops, k, "none", rng), tmp)
        rc, lines, level = start_on(args, state, tmp)
        counts[variant] += 1
        said += bool(lines)
        what = "%s, cut after %d of %d operations, %s" % (label, k, len(ops), variant)
        if rc != 0:
            failures.append("%s: exit status %s" % (what, rc))
        if len(lines) > 1 or any(not l.startswith("store: ") for l in lines):
            failures.append("%s: said %s" % (what, " | ".join(lines)))
        if level is None or level < durable:
            failures.append("%s: level %s, but %d was synced" % (what, level, durable))
    for f in failures[:20]:
        print("power-soak: " + f, file=sys.stderr)
    print(json.dumps({"crash_states": args.states, "by_variant": dict(counts), "operations": [len(s[2]) for s in sessions],
                      "said_one_line": said, "failures": len(failures), "wall_s": round(time.time() - started, 1)}))
    shutil.rmtree(tmp, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
