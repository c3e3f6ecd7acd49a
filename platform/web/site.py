#!/usr/bin/env python3
"""Build steps of the web site that are not compiling.

  site.py fonts OUT_DIR FONT...     subset each font to the characters the game can show
  site.py finish GAME_DIR SITE_DIR SRC_DIR
                                    the site from the linker's output: the game's files under
                                    names made of their contents, the page naming them, icons,
                                    manifest, offline and privacy pages, service worker

Icons are drawn here in code (no image is committed); the service worker's cache is named
after a hash of the site's files, so a new build fills a cache of its own.
"""
import hashlib
import json
import math
import os
import pathlib
import shutil
import struct
import sys
import zlib

def shown_characters(src: pathlib.Path) -> str:
    """Printable ASCII (numbers, coin counts, levels) plus every character of the scene's texts
    and of the sources' string literals."""
    chars = set(chr(c) for c in range(0x20, 0x7F))

    def walk(v):
        if isinstance(v, str):
            chars.update(v)
        elif isinstance(v, dict):
            for k, x in v.items():
                walk(k)
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)

    scene = src / "data" / "scenes" / "MainGame.json"
    walk(json.loads(scene.read_text(encoding="utf-8")))
    for folder in ("game", "engine", "app"):
        for p in (src / folder).rglob("*.cpp"):
            chars.update(ch for ch in p.read_text(encoding="utf-8", errors="ignore") if ord(ch) > 0x7E)
    # Ellipsis and the replacement glyph keep truncated or unknown text readable.
    chars.update("\u2026\ufffd")
    return "".join(sorted(c for c in chars if c.isprintable() or c == " "))


def subset_fonts(out: pathlib.Path, fonts, src: pathlib.Path):
    from fontTools import subset  # Debian's python3-fonttools

    text = shown_characters(src)
    out.mkdir(parents=True, exist_ok=True)
    for font in fonts:
        target = out / pathlib.Path(font).name
        opts = subset.Options()
        opts.layout_features = ["kern", "liga"]
        opts.hinting = False  # the atlas renders signed distances; hints are unused
        opts.name_IDs = [1, 2]
        opts.notdef_outline = True
        f = subset.load_font(font, opts)
        s = subset.Subsetter(opts)
        s.populate(text=text)
        s.subset(f)
        subset.save_font(f, str(target), opts)
        print(f"site: {target.name}: {os.path.getsize(font)} -> {target.stat().st_size} bytes, {len(text)} characters")


# --- icons ------------------------------------------------------------------------------------

def png(width, height, rgba_rows) -> bytes:
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rgba_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon_colour(x, y, maskable):
    """The icon at point (x, y) of the unit square (y down): a boat on the water under a sun,
    on a rounded tile (or full bleed for the maskable form). None is transparent."""
    if not maskable:
        r = 0.2  # corner radius
        cx = min(max(x, r), 1 - r)
        cy = min(max(y, r), 1 - r)
        if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
            return None
    # The maskable form keeps its picture in the middle 80 %.
    if maskable:
        x = (x - 0.5) / 0.8 + 0.5
        y = (y - 0.5) / 0.8 + 0.5
    # Water with a wave edge.
    wave = 0.66 + 0.015 * math.sin(x * 6.283 * 3)
    # The hull: a trapezoid sitting on the water line.
    if 0.56 <= y <= 0.7 and 0.2 + (y - 0.56) * 0.6 <= x <= 0.8 - (y - 0.56) * 0.6:
        return (0xE8, 0x4A, 0x3C)
    # The cabin and its window.
    if 0.44 <= y < 0.56 and 0.34 <= x <= 0.62:
        if 0.47 <= y <= 0.52 and 0.4 <= x <= 0.47:
            return (0x2A, 0x9F, 0xD6)
        return (0xFF, 0xFF, 0xFF)
    # A passenger hopping on: a head and a body.
    if (x - 0.74) ** 2 + (y - 0.33) ** 2 <= 0.035 ** 2:
        return (0xFF, 0xC8, 0x57)
    if 0.37 <= y <= 0.48 and abs(x - 0.74) <= 0.03:
        return (0x39, 0xB5, 0x4A)
    if y >= wave:
        return (0x1B, 0x6F, 0xA8) if y > wave + 0.08 else (0x22, 0x86, 0xC4)
    # The sun.
    if (x - 0.28) ** 2 + (y - 0.27) ** 2 <= 0.09 ** 2:
        return (0xFF, 0xD9, 0x3D)
    # The sky, lighter towards the horizon.
    t = y / 0.66
    return (int(0x6C + 0x50 * t), int(0xC6 + 0x28 * t), 0xF4)


def draw_icon(size, maskable=False) -> bytes:
    samples = 2  # per axis, for smooth edges
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = icon_colour((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size, maskable)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 255
            n = samples * samples
            cover = acc[3] / 255
            if cover:
                row += bytes((int(acc[0] / cover), int(acc[1] / cover), int(acc[2] / cover), int(acc[3] / n)))
            else:
                row += b"\x00\x00\x00\x00"
        rows.append(bytes(row))
    return png(size, size, rows)


def content_name(stem: str, ext: str, data: bytes) -> str:
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:12]}{ext}"


def write_if_changed(path: pathlib.Path, data: bytes):
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def finish(game: pathlib.Path, site: pathlib.Path, src: pathlib.Path):
    """The site from the linker's output in game/: the script, code and data under names made of
    their contents (a new build never meets an old copy in a cache), the page that names them,
    icons, manifest, offline and privacy pages, screenshots and the service worker."""
    web = src / "platform" / "web"
    site.mkdir(parents=True, exist_ok=True)
    files = {}
    keep = set()
    for key, ext in (("js", ".js"), ("wasm", ".wasm"), ("data", ".data")):
        data = (game / f"index{ext}").read_bytes()
        name = content_name("index", ext, data)
        write_if_changed(site / name, data)
        keep.add(name)
        files[key] = {"name": f"index{ext}", "url": name, "size": len(data)}
    # The previous builds' files (and their compressed copies) go.
    for p in site.iterdir():
        base = p.name[:-3] if p.name.endswith((".gz", ".br")) else p.name
        if base.startswith("index.") and base.endswith((".js", ".wasm", ".data")) and base not in keep:
            p.unlink()

    drawn_by = pathlib.Path(__file__).stat().st_mtime
    for name, size, mask in (("icon-192.png", 192, False), ("icon-512.png", 512, False),
                             ("icon-maskable-512.png", 512, True),
                             # iOS fills transparent corners black and rounds the corners itself.
                             ("apple-touch-icon.png", 180, True)):
        target = site / name
        if not target.exists() or target.stat().st_mtime < drawn_by:
            target.write_bytes(draw_icon(size, maskable=mask))
    # The install prompt's pictures: the game's own screenshots of the home screen and of play.
    shots = src / "docs" / "screenshots"
    for name in ("home.png", "play.png"):
        if (shots / name).exists():
            write_if_changed(site / f"screenshot-{name}", (shots / name).read_bytes())
    write_if_changed(site / "manifest.webmanifest", (web / "manifest.webmanifest").read_bytes())
    write_if_changed(site / "offline.html", (web / "offline.html").read_bytes())
    cached = [files["js"]["url"], files["wasm"]["url"], files["data"]["url"], "manifest.webmanifest",
              "icon-192.png", "icon-512.png", "icon-maskable-512.png", "apple-touch-icon.png", "offline.html"]
    # The consent panel links to the privacy page; it is served beside the game when the scene
    # data has one.
    privacy = src / "data" / "privacy.html"
    if privacy.exists():
        write_if_changed(site / "privacy.html", privacy.read_bytes())
        cached.append("privacy.html")
    elif (site / "privacy.html").exists():
        (site / "privacy.html").unlink()

    h = hashlib.sha256()
    for name in cached:
        p = site / name
        if not p.exists():
            sys.exit(f"site: {p} is missing")
        h.update(name.encode() + b"\0" + p.read_bytes())
    page = (game / "index.html").read_text(encoding="utf-8")
    h.update(b"index.html\0" + page.encode())
    build = h.hexdigest()[:16]
    cache = "dockhop-" + build
    config = dict(files, build=build, cache=cache)
    page = (page.replace("@FILES@", json.dumps(config)).replace("@JS_URL@", files["js"]["url"])
            .replace("@WASM_URL@", files["wasm"]["url"]).replace("@DATA_URL@", files["data"]["url"]))
    write_if_changed(site / "index.html", page.encode())
    sw = (web / "sw.js").read_text(encoding="utf-8")
    sw = sw.replace("@CACHE_NAME@", cache).replace("@FILES@", json.dumps(["./"] + cached))
    write_if_changed(site / "sw.js", sw.encode())
    print(f"site: {site} ready, build {build} ({len(cached) + 1} files kept offline)")


def main(argv):
    if len(argv) >= 4 and argv[1] == "fonts":
        out = pathlib.Path(argv[2])
        src = pathlib.Path(__file__).resolve().parents[2]
        subset_fonts(out, argv[3:], src)
    elif len(argv) == 5 and argv[1] == "finish":
        finish(pathlib.Path(argv[2]), pathlib.Path(argv[3]), pathlib.Path(argv[4]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
