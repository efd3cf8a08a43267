#!/usr/bin/env python3
"""Writes simple placeholder pictures (PNG) for the picture names the UI packages and the
configuration rows use ("ui://<package>/<name>": the coin, the diamond, item and skin
icons, the mode buttons' icons) and the boss views' throw-button icons, and the image items that name them in their packages.

Each picture is drawn from its name: a coin is a gold disc, a diamond a cyan gem, a lock
a grey padlock, a mode icon a tile with a hole in it, any other icon a disc in a colour
of its own. A picture sits beside its package as <package address>_<name>.png; the
package's item is {"name", "type": "image", "width", "height", "file"}. Items this script
does not own stay as they are; pictures of packages that do not exist are not written.
Run it from the repository root (--check reports stale files and exits 1):

    python3 tools/pictures/make_pictures.py
"""
import json
import math
import os
import re
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WEXA = os.path.join(ROOT, "assets/Game/wexa")
CONFIG = os.path.join(ROOT, "assets/Game/cfg/allCfgDb.json")
SIZE = 64
MODES = 32


def png(w, h, rows):
    """PNG bytes of RGBA rows (lists of (r, g, b, a))."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def colour_of(name):
    """A bright colour of the name's own, the same on every run."""
    h = zlib.crc32(name.encode()) % 360
    c, x = 200, int(200 * (1 - abs((h / 60) % 2 - 1)))
    r, g, b = [(c, x, 0), (x, c, 0), (0, c, x), (0, x, c), (x, 0, c), (c, 0, x)][h // 60]
    return (r + 40, g + 40, b + 40)


def draw(shape):
    """Rows of a SIZE x SIZE picture; shape(x, y) in -1..1 (y down) gives a pixel or None."""
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            px = shape((i + 0.5) / SIZE * 2 - 1, (j + 0.5) / SIZE * 2 - 1)
            row.append(px if px else (0, 0, 0, 0))
        rows.append(row)
    return rows


def disc(fill, ring, r=0.9):
    def f(x, y):
        d = math.hypot(x, y)
        if d > r:
            return None
        return ring + (255,) if d > r - 0.16 else fill + (255,)
    return f


def gem(x, y):
    if abs(x) + abs(y) > 0.9:
        return None
    return (90, 220, 255, 255) if y < 0 else (40, 160, 230, 255)


def lock(x, y):
    if -0.6 <= x <= 0.6 and -0.05 <= y <= 0.8:
        return (150, 150, 160, 255)
    if abs(math.hypot(x, y + 0.1) - 0.42) < 0.1 and y < -0.05:
        return (110, 110, 120, 255)
    return None


def mode_tile(m):
    # A tile in the mode's colour with a hole in it; the button's title names the mode.
    base = colour_of("mode%d" % m)

    def f(x, y):
        if max(abs(x), abs(y)) > 0.92:
            return None
        if (x / 0.55) ** 2 + ((y - 0.1) / 0.35) ** 2 <= 1:
            return (20, 20, 24, 255)
        return base + (255,)
    return f


def picture_for(name):
    if name == "icon_coin":
        return disc((250, 200, 40), (200, 140, 20))
    if name == "icon_diamond":
        return gem
    if name == "icon_lock":
        return lock
    m = re.fullmatch(r"icon_mode(\d+)", name)
    if m:
        return mode_tile(int(m.group(1)))
    c = colour_of(name)
    return disc(c, tuple(v * 3 // 4 for v in c))


def wanted():
    """(package, name) of every picture named by the configuration rows and the modes."""
    with open(CONFIG, encoding="utf-8") as f:
        text = f.read()
    names = set(re.findall(r'"ui://([A-Za-z0-9_]+)/([A-Za-z0-9_]+)"', text))
    # The boss fights' stage views name the icons of their throw buttons.
    stage = os.path.join(ROOT, "assets/Game/res/stage")
    for view in sorted(os.listdir(stage)):
        if view.endswith(".prefab"):
            with open(os.path.join(stage, view), encoding="utf-8") as f:
                names |= set(re.findall(r'"eatTypeIcon\d": "ui://([A-Za-z0-9_]+)/([A-Za-z0-9_]+)"', f.read()))
    names = {(p, n) for p, n in names if n.startswith("icon")}
    names |= {("base", "icon_mode%d" % m) for m in range(MODES)}
    return sorted(names)


def package_path(pkg):
    return os.path.join(WEXA, pkg, pkg + "_wex.bytes")


def outputs():
    """{path: bytes} of every file this script writes."""
    by_pkg = {}
    for pkg, name in wanted():
        if os.path.exists(package_path(pkg)):
            by_pkg.setdefault(pkg, []).append(name)
    files = {}
    for pkg, names in by_pkg.items():
        items = [{"name": n, "type": "image", "width": SIZE, "height": SIZE, "file": n + ".png"} for n in names]
        for n in names:
            files[os.path.join(WEXA, pkg, pkg + "_" + n + ".png")] = png(SIZE, SIZE, draw(picture_for(n)))
        path = package_path(pkg)
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        mine = {i["name"]: i for i in items}
        have = {i["name"] for i in doc["items"]}
        doc["items"] = [mine.get(i["name"], i) for i in doc["items"]] + [i for i in items if i["name"] not in have]
        files[path] = (json.dumps(doc, indent=1, ensure_ascii=False) + "\n").encode("utf-8")
    return files


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, data in outputs().items():
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
            continue
        # Written beside and moved in place, so a reader never sees half a file.
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, path)
        print("wrote", os.path.relpath(path, ROOT))
    if stale:
        print("stale files (run tools/pictures/make_pictures.py):", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
