#!/usr/bin/env python3
"""Writes the package items of the battle mode's two panels.

- "pgame" (assets/Game/wexa/pgame/pgame_wex.bytes): the map choice PanelDuiZhanMapChoose,
  two map buttons (cc_buttonMap1, cc_buttonMap2) and no close button.
- "main" (assets/Game/wexa/main/main_wex.bytes): the win banner PanelDuiZhanSuc, which
  binds no nodes.

An item of the same name is replaced in place and a new one goes at the end; the other
items are left as they are, in the text layout the packages' own writers give them.

Run from the repository root:  python3 tools/versuspanels/make_versus_panels.py [--check]
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
WEXA = os.path.join(ROOT, "assets", "Game", "wexa")
# The shared packages are merged as the secondary panels' writer merges them.
sys.path.insert(0, os.path.join(ROOT, "tools", "gamepanels"))
from make_game_panels import merged  # noqa: E402


def text(name, x, y, t, size, w, color):
    return {"kind": "text", "name": name, "text": t, "x": x, "y": y, "width": w, "height": size + 8,
            "fontSize": size, "align": "center", "autoSize": "none", "color": color}


def graph(name, x, y, w, h, color, shape="rect"):
    return {"kind": "graph", "name": name, "shape": shape, "x": x, "y": y, "width": w, "height": h, "fillColor": color}


def map_button(n, x, colour):
    return [graph("map%dPicture" % n, x + 10, 130, 180, 180, colour),
            {"src": "Button", "name": "cc_buttonMap%d" % n, "x": x + 10, "y": 330, "width": 180, "height": 64,
             "title": "地图%d" % n}]


def map_choose():
    return {"name": "PanelDuiZhanMapChoose", "type": "component", "width": 480, "height": 440, "pivot": [0.5, 0.5],
            "children": [graph("bg", 0, 0, 480, 440, "#ffffff"),
                         text("title", 0, 36, "选择地图", 32, 480, "#333333")]
                        + map_button(1, 30, "#7FA862") + map_button(2, 250, "#C8A05A")}


def win_banner():
    return {"name": "PanelDuiZhanSuc", "type": "component", "width": 480, "height": 240, "pivot": [0.5, 0.5],
            "children": [graph("bg", 0, 0, 480, 240, "#FFD040"),
                         text("title", 0, 60, "对战胜利", 48, 480, "#C03030"),
                         text("desc", 0, 150, "你吃掉了整个战场", 24, 480, "#333333")]}


PACKAGES = (("pgame", [map_choose()], False), ("main", [win_banner()], True))


def main():
    check = "--check" in sys.argv[1:]
    ok = True
    # pgame keeps its writer's layout without a final newline; main ends in one.
    for pkg, items, newline in PACKAGES:
        path = os.path.join(WEXA, pkg, pkg + "_wex.bytes")
        with open(path, encoding="utf-8") as f:
            old = f.read()
        new = json.dumps(merged(path, items), indent=1, ensure_ascii=False) + ("\n" if newline else "")
        if old == new:
            continue
        if check:
            print("out of date: " + os.path.relpath(path, ROOT))
            ok = False
            continue
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(new)
        os.replace(tmp, path)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
