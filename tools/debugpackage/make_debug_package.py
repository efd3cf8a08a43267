#!/usr/bin/env python3
"""Writes the UI package "debug" of the developer tools
(assets/Game/wexa/debug/debug_wex.bytes).

The items this script owns are replaced or appended as whole entries of "items"; other
entries stay as they are. Run it from the repository root:

    python3 tools/debugpackage/make_debug_package.py

The node names are those DebugMain binds (devtools/DebugMain.cpp); the layout is a
plain placeholder on the 576 x 1024 design: a close button, the build text in a frame,
and a scrolling list with one button per action.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEBUG = os.path.join(ROOT, "assets/Game/wexa/debug/debug_wex.bytes")


def button_item(name, w, h, color):
    return {
        "name": name, "type": "button", "width": w, "height": h,
        "controllers": [{"name": "button", "pages": ["up", "down"], "selected": 0}],
        "children": [
            {"kind": "graph", "name": "bg", "shape": "rect", "width": w, "height": h, "fillColor": color},
            {"kind": "text", "name": "title", "text": "", "x": 0, "y": h // 2 - 14, "width": w, "height": 28,
             "fontSize": 22, "align": "center", "autoSize": "none", "color": "#ffffff"},
        ],
    }


def debug_main_item():
    return {
        "name": "DebugMain", "type": "component", "width": 576, "height": 1024,
        "children": [
            {"kind": "graph", "name": "bg", "shape": "rect", "x": 28, "y": 80, "width": 520, "height": 880,
             "fillColor": "#222222"},
            {"src": "DebugCloseButton", "name": "cc_btnClose", "x": 478, "y": 90, "title": "X"},
            {"kind": "component", "name": "cc_scrollInfo", "x": 48, "y": 150, "width": 480, "height": 90},
            {"kind": "text", "name": "cc_textScroll", "x": 56, "y": 156, "width": 464, "height": 80, "text": "",
             "fontSize": 20, "autoSize": "none", "color": "#ffffff"},
            {"kind": "list", "name": "cc_btnList", "x": 48, "y": 260, "width": 480, "height": 680,
             "defaultItem": "DebugListButton", "layout": "flowHorizontal", "columnCount": 3, "lineGap": 8,
             "columnGap": 8, "selectionMode": "none"},
            {"kind": "text", "name": "cc_fpsText", "x": 48, "y": 96, "text": "", "fontSize": 20,
             "color": "#00ff00"},
        ],
    }


def debug_items():
    return [
        button_item("DebugCloseButton", 60, 48, "#aa3333"),
        button_item("DebugListButton", 154, 56, "#3a7bd5"),
        debug_main_item(),
    ]


def write(path, items):
    # A new package starts empty; then the items are merged as the pgame tool merges.
    if not os.path.exists(path) and "--check" not in sys.argv[1:]:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"name": "debug", "items": []}, f)
    sys.path.insert(0, os.path.join(ROOT, "tools", "pgame"))
    from make_pgame import merge
    if not os.path.exists(path):
        print("missing: " + path)
        return False
    return merge(path, items)


def main():
    return 0 if write(DEBUG, debug_items()) else 1


if __name__ == "__main__":
    sys.exit(main())
