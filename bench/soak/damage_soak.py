#!/usr/bin/env python3
"""Damages a save in many ways and starts the headless game on each copy.

Each start must end normally, print at most one line (exactly one when it moved or copied
anything aside or cannot save), keep or restore the progress that the best intact copy holds
(the save, else its backups in order), and never lose a file's bytes: whatever it does not use
as it is must still be in the folder afterwards, moved or copied aside. Prints one JSON line of
figures; exits 1 on any failure.
"""
import argparse
import collections
import hashlib
import json
import os
import random
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MAIN = "prefs.sqlite3"
WAL, SHM = MAIN + "-wal", MAIN + "-shm"
BAK, BAK1 = MAIN + ".bak", MAIN + ".bak.1"
PAGE = 4096
FRAME = 24 + PAGE

# ---------------------------------------------------------------- what an intact save is

# The store's own rows: a checksum of the others, and the mark that the game emptied it.
CHECKSUM_KEYS = (b"\x01checksum", b"\x01emptied")
EMPTIED = "(emptied by the game)"
# Keys that are settings or counters; every other key is an item's purchase state.
NOT_ITEMS = {"GDPR", "SceneType", "Version5", "isEmptying", "isFish", "isLog", "isTunnel", "isZipLine",
             "isreviewed", "level", "resetStore", "coinsInGame", "hammers", "levelWorld", "level_count",
             "randomPrices", "sound", "vibration", "world", EMPTIED}


def rows_checksum(rows, emptied):
    """The store's checksum of its rows {bytes key: int} (FNV-1a over length, key, value)."""
    h = 1469598103934665603
    mask = (1 << 64) - 1

    def mix(data):
        nonlocal h
        for byte in data:
            h = ((h ^ byte) * 1099511628211) & mask
    for k in sorted(rows):
        mix(struct.pack("<I", len(k)))
        mix(k)
        mix(struct.pack("<I", rows[k] & 0xffffffff))
    mix(b"\x01" if emptied else b"\x00")
    x = (h ^ (h >> 32)) & 0xffffffff
    return x - (1 << 32) if x >= 1 << 31 else x


def header_fault(path):
    """True when the file format versions (header bytes 18, 19) make the file unwritable."""
    with open(path, "rb") as f:
        h = f.read(20)
    return len(h) == 20 and h[:16] == b"SQLite format 3\0" and not (h[18] in (1, 2) and h[19] in (1, 2))


def progress(rows):
    """How far a save has come: world, level, items bought, coins (as the game compares them)."""
    items = sum(max(0, v) for k, v in rows.items() if k not in NOT_ITEMS)
    return (max(0, rows.get("world", 0)), max(0, rows.get("level", 0)), items, max(0, rows.get("coinsInGame", 0)))


def intact_level(files, tmp):
    """The stored level of a save made of files {name: path} (the file, its log), or None if
    the store must not use it as it is. Read from a copy, so the original stays untouched."""
    d = tempfile.mkdtemp(dir=tmp)
    try:
        for name, path in files.items():
            if path and os.path.isfile(path) and not os.path.islink(path):
                shutil.copyfile(path, os.path.join(d, name))
        db_path = os.path.join(d, MAIN)
        if not os.path.exists(db_path):
            return None
        if os.path.getsize(db_path) == 0 and not os.path.exists(db_path + "-wal"):
            return None
        db = sqlite3.connect(db_path)
        db.text_factory = lambda b: b.decode("utf-8", "replace")
        try:
            if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
                return None
            cols = [(r[1], r[2].upper(), r[3], r[5]) for r in db.execute("PRAGMA table_info(prefs)")]
            if sorted(cols) != [("key", "TEXT", 0, 1), ("value", "INTEGER", 1, 0)]:
                return None
            extra = db.execute("SELECT count(*) FROM sqlite_schema WHERE NOT (type = 'table' AND name = 'prefs')"
                               " AND NOT (type = 'index' AND name = 'sqlite_autoindex_prefs_1')").fetchone()[0]
            bad = db.execute("SELECT count(*) FROM prefs WHERE typeof(key) <> 'text' OR typeof(value) <> 'integer'"
                             " OR value < -2147483648 OR value > 2147483647").fetchone()[0]
            if extra or bad:
                return None
            if header_fault(db_path):
                return None
            db.text_factory = bytes
            raw = dict(db.execute("SELECT key, value FROM prefs"))
            emptied = raw.pop(CHECKSUM_KEYS[1], None) is not None
            stored_sum = raw.pop(CHECKSUM_KEYS[0], None)
            if stored_sum is not None and stored_sum != rows_checksum(raw, emptied):
                return None
            rows = {k.decode("utf-8", "replace"): v for k, v in raw.items()}
            if emptied:
                rows[EMPTIED] = 1
            return rows
        finally:
            db.close()
    except (sqlite3.DatabaseError, UnicodeDecodeError):  # an error message may quote damaged bytes
        return None
    finally:
        shutil.rmtree(d, ignore_errors=True)


def wal_loses_commits(path):
    """True when recovery would drop intact commits of the log at path (or its whole header)."""
    if not os.path.isfile(path) or os.path.islink(path):
        return False  # never open a pipe: it would block
    try:
        b = open(path, "rb").read()
    except OSError:
        return False
    if len(b) < 32:
        return False
    magic, _, page, _, s1, s2, c1, c2 = struct.unpack(">8I", b[:32])
    big = magic & 1

    def csum(data, s0, s1_):
        fmt = ">" if big else "<"
        words = struct.unpack(fmt + "%dI" % (len(data) // 4), data)
        for i in range(0, len(words), 2):
            s0 = (s0 + words[i] + s1_) & 0xffffffff
            s1_ = (s1_ + words[i + 1] + s0) & 0xffffffff
        return s0, s1_

    if magic & 0xfffffffe != 0x377f0682 or page < 512 or page > 65536 or page & (page - 1) or \
            csum(b[:24], 0, 0) != (c1, c2):
        return len(b) > 32
    chain, broken, lost = (c1, c2), False, 0
    off = 32
    while off + 24 + page <= len(b):
        pg, commit, fs1, fs2, f1, f2 = struct.unpack(">6I", b[off:off + 24])
        ours = (fs1, fs2) == (s1, s2)
        s = csum(b[off:off + 8], *chain)
        s = csum(b[off + 24:off + 24 + page], *s)
        if ours and s == (f1, f2):
            if commit and broken:
                lost += 1
        else:
            broken = True
        chain = (f1, f2) if broken else s
        off += 24 + page
    return lost > 0


# ---------------------------------------------------------------- the folder before and after


def snapshot(d):
    """{name: (kind, fingerprint)} of every entry in d."""
    out = {}
    for name in os.listdir(d):
        p = os.path.join(d, name)
        if os.path.islink(p):
            out[name] = ("link", os.readlink(p))
        elif os.path.isdir(p):
            out[name] = ("dir", tuple(sorted(os.listdir(p))))
        elif os.path.isfile(p):
            out[name] = ("file", hashlib.sha256(open(p, "rb").read()).hexdigest())
        else:
            out[name] = ("other", os.stat(p).st_mode)
    return out


# ---------------------------------------------------------------- ways to damage a save


def flip_bits(path, rng, n):
    b = bytearray(open(path, "rb").read())
    if not b:
        return "empty"
    for _ in range(n):
        i = rng.randrange(len(b))
        b[i] ^= 1 << rng.randrange(8)
    open(path, "wb").write(b)
    return "%d bit flips" % n


def truncate(path, rng):
    size = os.path.getsize(path)
    n = rng.randrange(size) if size else 0
    os.truncate(path, n)
    return "cut to %d of %d bytes" % (n, size)


def zero_page(path, rng):
    size = os.path.getsize(path)
    pages = max(1, size // PAGE)
    k = rng.randrange(pages)
    with open(path, "r+b") as f:
        f.seek(k * PAGE)
        f.write(b"\0" * min(PAGE, size - k * PAGE))
    return "page %d zeroed" % k


def garbage(path, rng):
    size = os.path.getsize(path)
    if rng.random() < 0.5 or size == 0:
        open(path, "wb").write(bytes(rng.randrange(256) for _ in range(rng.choice([1, 100, 4096, 12288, 20000]))))
        return "replaced by garbage"
    start = rng.randrange(size)
    n = rng.randrange(1, 600)
    with open(path, "r+b") as f:
        f.seek(start)
        f.write(bytes(rng.randrange(256) for _ in range(n)))
    return "%d garbage bytes at %d" % (n, start)


def wal_frame_damage(path, rng):
    size = os.path.getsize(path)
    frames = (size - 32) // FRAME
    if frames < 1:
        return flip_bits(path, rng, 1)
    k = rng.randrange(frames)
    with open(path, "r+b") as f:
        if rng.random() < 0.5:
            f.seek(32 + k * FRAME + rng.randrange(FRAME))
            f.write(bytes([rng.randrange(256)]))
            return "byte in frame %d of %d" % (k, frames)
        f.seek(32 + k * FRAME)
        f.write(b"\0" * FRAME)
        return "frame %d of %d zeroed" % (k, frames)


def file_damage(target):
    def apply(d, rng, outside):
        p = os.path.join(d, target)
        if not os.path.isfile(p):
            return None
        how = rng.choice(["flip1", "flip2", "flip8", "truncate", "zero", "garbage", "empty"] +
                         (["frame", "frame", "frame"] if target == WAL else []))
        if how.startswith("flip"):
            what = flip_bits(p, rng, int(how[4:]))
        elif how == "truncate":
            what = truncate(p, rng)
        elif how == "zero":
            what = zero_page(p, rng)
        elif how == "garbage":
            what = garbage(p, rng)
        elif how == "frame":
            what = wal_frame_damage(p, rng)
        else:
            open(p, "wb").close()
            what = "emptied"
        return "%s: %s" % (target, what)
    return apply


def not_a_file(target):
    def apply(d, rng, outside):
        p = os.path.join(d, target)
        kind = rng.choice(["dir", "link", "dangling link", "fifo", "link to null"])
        if os.path.lexists(p):
            os.remove(p)
        if kind == "dir":
            os.mkdir(p)
            open(os.path.join(p, "inside"), "w").write("x")
        elif kind == "link":
            os.symlink(outside, p)
        elif kind == "dangling link":
            os.symlink(os.path.join(d, "no-such-file"), p)
        elif kind == "link to null":
            os.symlink("/dev/null", p)
        else:
            os.mkfifo(p)
        return "%s: %s in its place" % (target, kind)
    return apply


def sql_edit(statement, name):
    def apply(d, rng, outside):
        db = sqlite3.connect(os.path.join(d, MAIN))
        try:
            db.executescript(statement)
            db.commit()
        finally:
            db.close()
        return name
    return apply


VALUE_EDITS = [
    ("UPDATE prefs SET value = -1 WHERE key = 'level'", "level -1"),
    ("UPDATE prefs SET value = 2147483647 WHERE key = 'level'", "level 2^31-1"),
    ("UPDATE prefs SET value = -2147483648 WHERE key = 'level'", "level -2^31"),
    ("UPDATE prefs SET value = 2147483648 WHERE key = 'level'", "level 2^31 (past 32 bits)"),
    ("UPDATE prefs SET value = 99999999999 WHERE key = 'coinsInGame'", "coins past 32 bits"),
    ("UPDATE prefs SET value = 2147483640 WHERE key = 'coinsInGame'", "coins near the top"),
    ("UPDATE prefs SET value = -5 WHERE key = 'coinsInGame'", "coins -5"),
    ("INSERT OR REPLACE INTO prefs VALUES('hammers', 2147483647)", "hammers 2^31-1"),
    ("INSERT OR REPLACE INTO prefs VALUES('hammers', -3)", "hammers -3"),
    ("INSERT OR REPLACE INTO prefs VALUES('world', 99)", "world 99"),
    ("INSERT OR REPLACE INTO prefs VALUES('levelWorld', 2147483647)", "levelWorld 2^31-1"),
    ("INSERT OR REPLACE INTO prefs VALUES('level_count', 2147483647)", "level_count 2^31-1"),
    ("INSERT OR REPLACE INTO prefs VALUES('ship1', 7)", "ship1 7"),
    ("INSERT OR REPLACE INTO prefs VALUES('randomPrices', 2147483647)", "randomPrices 2^31-1"),
    ("UPDATE prefs SET value = 'ten' WHERE key = 'level'", "level as text"),
    ("UPDATE prefs SET value = 1.5 WHERE key = 'level'", "level as a real"),
    ("UPDATE prefs SET value = x'00ff' WHERE key = 'level'", "level as a blob"),
    ("INSERT INTO prefs VALUES(7, 7)", "an integer key"),
    ("UPDATE prefs SET value = 0 WHERE key = 'Version5'", "layout marker 0 (the start-up wipe)"),
    ("UPDATE prefs SET value = 3 WHERE key = 'Version5'", "layout marker 3 (the start-up wipe)"),
    ("CREATE TRIGGER t AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END", "a trigger"),
    ("CREATE VIEW v AS SELECT * FROM prefs", "a view"),
    ("CREATE TABLE other(x)", "a second table"),
    ("CREATE INDEX i ON prefs(value)", "an extra index"),
    ("DROP TABLE prefs; CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)", "wrong columns"),
    ("DROP TABLE prefs", "no prefs table"),
    ("DELETE FROM prefs", "emptied table"),
    ("DELETE FROM prefs WHERE key = 'level'", "level row deleted"),
]


def marker_flip(d, rng, outside):
    """One bit of the layout marker's stored value, in the file's own bytes: 1 becomes 0."""
    p = os.path.join(d, MAIN)
    b = bytearray(open(p, "rb").read())
    # The record header's serial types: text of 8 bytes (29), then the constant 1 (9).
    i = b.find(b"\x1d\x09Version5")
    if i < 0:
        return None
    b[i + 1] ^= 1
    open(p, "wb").write(b)
    return "value: layout marker 1 -> 0 (one bit in the file)"


def format_version(target):
    """The header's write (18) or read (19) version raised: the file reads well, and cannot be written."""
    def apply(d, rng, outside):
        p = os.path.join(d, target)
        if not os.path.isfile(p) or os.path.getsize(p) < 100:
            return None
        at = rng.choice([18, 19])
        b = bytearray(open(p, "rb").read())
        b[at] = rng.choice([3, 6, 0x82])
        open(p, "wb").write(b)
        return "%s: header byte %d = %d" % (target, at, b[at])
    return apply


def value_edit(d, rng, outside):
    statement, name = rng.choice(VALUE_EDITS)
    return "value: " + sql_edit(statement, name)(d, rng, outside)


def missing(targets):
    def apply(d, rng, outside):
        for t in targets:
            p = os.path.join(d, t)
            if os.path.lexists(p):
                os.remove(p)
        return "missing: " + ", ".join(targets)
    return apply


def several(*damages):
    def apply(d, rng, outside):
        done = [f(d, rng, outside) for f in damages]
        return " + ".join(x for x in done if x)
    return apply


# (weight, base, damage): the base is "clean" (closed normally) or "crashed" (killed mid-play,
# so its log holds commits).
KINDS = [
    (14, "clean", file_damage(MAIN), "save"),
    (6, "crashed", file_damage(MAIN), "save of a killed game"),
    (12, "crashed", file_damage(WAL), "log"),
    (8, "clean", file_damage(BAK), "backup"),
    (4, "clean", file_damage(BAK1), "older backup"),
    (2, "crashed", file_damage(SHM), "index"),
    (6, "clean", several(file_damage(MAIN), file_damage(BAK)), "save and backup"),
    (2, "clean", several(file_damage(MAIN), file_damage(BAK), file_damage(BAK1)), "save and both backups"),
    (3, "clean", not_a_file(MAIN), "not a file: save"),
    (3, "clean", not_a_file(BAK), "not a file: backup"),
    (1, "clean", not_a_file(BAK1), "not a file: older backup"),
    (2, "crashed", not_a_file(WAL), "not a file: log"),
    (1, "crashed", not_a_file(SHM), "not a file: index"),
    (8, "clean", value_edit, "values and schema"),
    (2, "clean", missing([MAIN]), "missing save"),
    (1, "clean", missing([MAIN, BAK]), "missing save and backup"),
    (1, "clean", several(missing([MAIN]), file_damage(BAK)), "missing save, damaged backup"),
    (4, "clean", format_version(MAIN), "unwritable save"),
    (2, "clean", several(file_damage(MAIN), format_version(BAK)), "damaged save, unwritable backup"),
    (3, "clean", sql_edit("DELETE FROM prefs", "emptied table"), "emptied table"),
    (3, "clean", marker_flip, "layout marker flipped"),
    (4, "full", lambda d, rng, o: "full disk", "full disk"),
    (2, "readonly", file_damage(MAIN), "read-only folder, damaged save"),
    (1, "readonly", lambda d, rng, o: "read-only folder", "read-only folder"),
]

# ---------------------------------------------------------------- one start on one damaged copy


def as_nobody():
    os.setgid(65534)
    os.setuid(65534)


def make_read_only(d):
    if os.geteuid() == 0:
        for root, dirs, files in os.walk(d):
            for n in dirs + files:
                os.lchown(os.path.join(root, n), 65534, 65534)
        os.chown(d, 65534, 65534)
    os.chmod(d, 0o500)


def expected_progress(d, tmp):
    """(rows of the copy the store must use, its name): the save when intact and not behind a
    backup (unless the game emptied it), else the intact backup with the most progress."""
    main = intact_level({MAIN: os.path.join(d, MAIN), WAL: os.path.join(d, WAL)}, tmp) \
        if os.path.isfile(os.path.join(d, MAIN)) and not os.path.islink(os.path.join(d, MAIN)) else None
    backups = []
    for b in (BAK, BAK1):
        p = os.path.join(d, b)
        if os.path.isfile(p) and not os.path.islink(p):
            rows = intact_level({MAIN: p}, tmp)
            if rows is not None:
                backups.append((rows, b))
    best = None
    for rows, b in backups:
        if best is None or progress(rows) > progress(best[0]):
            best = (rows, b)
    if main is not None and (EMPTIED in main or best is None or progress(main) >= progress(best[0])):
        return main, MAIN
    return best if best else ({}, None)


def run_variant(args, base_dirs, kind, rng, tmp, outside):
    weight, base, damage, label = kind
    d = tempfile.mkdtemp(dir=tmp)
    shutil.rmtree(d)
    shutil.copytree(base_dirs["crashed" if base == "crashed" else "clean"], d, symlinks=True)
    if base == "full" and not base_dirs["can_mount"]:
        shutil.rmtree(d, ignore_errors=True)
        return None
    what = damage(d, rng, outside)
    if what is None:
        shutil.rmtree(d, ignore_errors=True)
        return None
    before = snapshot(d)
    rows, source = expected_progress(d, tmp)
    intact_before = {b for b in (BAK, BAK1) if os.path.isfile(os.path.join(d, b)) and
                     not os.path.islink(os.path.join(d, b)) and intact_level({MAIN: os.path.join(d, b)}, tmp) is not None}
    lossy_wal = wal_loses_commits(os.path.join(d, WAL))
    read_only = base == "readonly"
    if read_only:
        make_read_only(d)
    outside_before = open(outside, "rb").read()
    full = base == "full"
    cmd = [args.bin, "--bot", "perfect", "--levels", "1", "--frames", "20000", "--data-dir", d, "--report", "json"]
    if full:
        # The folder on a file system of its own with little or no room left, copied back after.
        used = sum(os.path.getsize(os.path.join(d, n)) for n in os.listdir(d)) // 1024
        slack = rng.choice([0, 4, 8, 16, 32, 64, 128])
        script = ('mount -t tmpfs -o size=%dk tmpfs "$1" && cp -a "$2/." "$1/" && "$3" --bot perfect --levels 1'
                  ' --frames 20000 --data-dir "$1" --report json; rc=$?; rm -rf "$2"/* && cp -a "$1/." "$2/"; exit $rc')
        mnt = tempfile.mkdtemp(dir=tmp)
        cmd = ["unshare", "-rm", "sh", "-c", script % (used + 8 + slack), "sh", mnt, d, args.bin]
        what += " (%d KiB free)" % (slack + 8)
    t0 = time.time()
    try:
        p = subprocess.run(cmd, capture_output=True, timeout=60,
                           preexec_fn=as_nobody if read_only and os.geteuid() == 0 else None)
        rc, out, err = p.returncode, p.stdout.decode(errors="replace"), p.stderr.decode(errors="replace")
    except subprocess.TimeoutExpired:
        rc, out, err = "timeout", "", ""
    wall = time.time() - t0
    if read_only:
        os.chmod(d, 0o700)
    after = snapshot(d)
    problems = []
    lines = [l for l in err.splitlines() if l.strip()]
    if rc != 0:
        problems.append("exit status %s" % rc)
    try:
        report = json.loads(out.strip().splitlines()[-1])
    except (ValueError, IndexError):
        report = None
        problems.append("no report")
    # A full disk may say that saving stopped, that it works again, and what was not saved.
    if len(lines) > (3 if full else 1):
        problems.append("%d lines: %s" % (len(lines), " | ".join(lines)))
    if any(not l.startswith("store: ") for l in lines):
        problems.append("a line not from the store: " + lines[0])
    new_names = [n for n in after if n not in before and (".damaged-" in n or ".wiped-" in n)]
    if (new_names or read_only) and len(lines) != 1:
        problems.append("moved %s aside%s without saying so" % (new_names, " (read-only)" if read_only else ""))

    # Progress: the best intact copy's level, or, when that copy's layout marker asks for the
    # wipe, that copy kept whole as .wiped-N.
    level = rows.get("level", 0)
    wipes = rows.get("Version5", 0) != 1 and rows
    stored = report.get("level") if report else None
    if wipes and not read_only:
        kept = [n for n in new_names if ".wiped-" in n]
        if not kept or intact_level({MAIN: os.path.join(d, kept[0])}, tmp) != rows:
            problems.append("the wipe kept no copy of %s" % source)
    elif stored is not None and stored < level:
        problems.append("stored level %s, but %s held %d" % (stored, source, level))
    # Written after opening: what the run reports is on disk (a save that opened but cannot be
    # written would hold less), unless the disk is full or the folder read-only.
    if report and not read_only:
        on_disk = intact_level({MAIN: os.path.join(d, MAIN), WAL: os.path.join(d, WAL)}, tmp)
        disk_level = on_disk.get("level", 0) if on_disk is not None else None
        if disk_level is None:
            problems.append("the save left behind is not intact")
        elif full:
            if disk_level < level:
                problems.append("the full disk lost progress: %s on disk, %s held %d" % (disk_level, source, level))
        elif disk_level != stored or report.get("unsaved_changes", 0) != 0:
            problems.append("reported level %s with %s unsaved changes, %s on disk" %
                            (stored, report.get("unsaved_changes"), disk_level))

    # Nothing lost: what the store may rewrite is an intact save in use, an intact backup (a
    # newer generation replaces it), the index and the event log; anything else must still be
    # here afterwards, under any name.
    present = collections.Counter(after.values())
    rewritable = {SHM, "analytics.jsonl"}
    if source == MAIN:
        rewritable |= {MAIN} | (set() if lossy_wal else {WAL})
    for b in (BAK, BAK1):
        if before.get(b, ("",))[0] == "file" and b in intact_before:
            rewritable.add(b)
    for name, fp in before.items():
        if read_only:
            if after.get(name) != fp:
                problems.append("%s changed in a read-only folder" % name)
        elif name not in rewritable and present[fp] == 0:
            problems.append("%s (%s) is gone" % (name, fp[0]))
    if open(outside, "rb").read() != outside_before:
        problems.append("a file outside the folder was written through a link")
    shutil.rmtree(d, ignore_errors=True)
    return {"kind": label, "what": what, "problems": problems, "lines": len(lines), "moved": len(new_names), "wall": wall,
            "silent_change": source == MAIN and level != base_dirs["levels"][base]}


def make_bases(args, tmp):
    clean = os.path.join(tmp, "base-clean")
    for levels in ("3", "3"):  # two sessions: a backup and the generation before it
        subprocess.run([args.bin, "--bot", "perfect", "--levels", levels, "--data-dir", clean],
                       check=True, capture_output=True)
    crashed = os.path.join(tmp, "base-crashed")
    shutil.copytree(clean, crashed)
    for _ in range(20):
        p = subprocess.Popen([args.bin, "--bot", "perfect", "--levels", "1000000", "--data-dir", crashed],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.12)
        p.send_signal(signal.SIGKILL)
        p.wait()
        if os.path.exists(os.path.join(crashed, WAL)) and os.path.getsize(os.path.join(crashed, WAL)) > 32 + 2 * FRAME:
            break
    levels = {b: intact_level({MAIN: os.path.join(d, MAIN), WAL: os.path.join(d, WAL)}, tmp)["level"]
              for b, d in (("clean", clean), ("crashed", crashed))}
    levels["readonly"] = levels["full"] = levels["clean"]
    can_mount = subprocess.run(["unshare", "-rm", "sh", "-c", "mount -t tmpfs -o size=64k tmpfs \"$1\"", "sh", tmp],
                               capture_output=True).returncode == 0
    return {"clean": clean, "crashed": crashed, "levels": levels, "can_mount": can_mount}


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--bin", default=os.path.join(ROOT, "build/default/app/dockhop-headless"))
    ap.add_argument("--variants", type=int, default=500)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    tmp = tempfile.mkdtemp(prefix="dockhop-damage-")
    os.chmod(tmp, 0o755)  # the read-only cases run as another user
    started = time.time()
    bases = make_bases(args, tmp)
    outside = os.path.join(tmp, "outside-target")
    shutil.copyfile(os.path.join(bases["clean"], MAIN), outside)
    weights = [k[0] for k in KINDS]
    results = []
    while len(results) < args.variants:
        r = run_variant(args, bases, rng.choices(KINDS, weights)[0], rng, tmp, outside)
        if r:
            results.append(r)
    failed = [r for r in results if r["problems"]]
    for r in failed[:25]:
        print("damage-soak: %s: %s" % (r["what"], "; ".join(r["problems"])), file=sys.stderr)
    figures = {"variants": len(results), "failed": len(failed),
               "said_one_line": sum(r["lines"] == 1 for r in results),
               "moved_or_copied_aside": sum(r["moved"] > 0 for r in results),
               "undetected_value_changes": sum(r["silent_change"] for r in results),
               "base_levels": [bases["levels"]["clean"], bases["levels"]["crashed"]], "slowest_start_s": round(max(r["wall"] for r in results), 2),
               "wall_s": round(time.time() - started, 1),
               "by_kind": dict(collections.Counter(r["kind"] for r in results))}
    print(json.dumps(figures))
    shutil.rmtree(tmp, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
