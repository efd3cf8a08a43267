#!/usr/bin/env python3
"""Writes the UI package "debug" of the developer tools
(assets/Game/wexa/debug/debug_wex.bytes).

The items this script owns are replaced or appended as whole entries of "items"; other
entries stay as they are. Run it from the repository root:

    python3 tools/debugpackage/make_debug_package.py

The node names are those the developer tools bind (devtools/): the developer panel, the
item cheat, the floating entry, the pick list, the property widgets and the panel
shells. The layouts are plain placeholders on the 576 x 1024 design.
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


def title_text(y=0):
    return {"kind": "text", "name": "cc_titleText", "x": 0, "y": y, "width": 200, "height": 40, "text": "",
            "fontSize": 22, "autoSize": "none", "color": "#ffffff"}


def widget_items():
    # The property widgets: a title and one editing control each.
    return [
        {"name": "CustomEditorCheckBox", "type": "button", "width": 48, "height": 48,
         "controllers": [{"name": "button", "pages": ["up", "down"], "selected": 0}],
         "children": [{"kind": "graph", "name": "bg", "shape": "rect", "width": 48, "height": 48,
                       "fillColor": "#555555"},
                      {"kind": "graph", "name": "CC_imageGou", "shape": "rect", "x": 10, "y": 10, "width": 28,
                       "height": 28, "fillColor": "#33cc33"}]},
        {"name": "CustomEditorColor", "type": "component", "width": 400, "height": 48,
         "children": [title_text(4), {"kind": "graph", "name": "cc_colorGraph", "shape": "rect", "x": 220, "y": 4,
                                      "width": 160, "height": 40, "fillColor": "#ffffff"}]},
        {"name": "CustomEditorInput", "type": "component", "width": 400, "height": 48,
         "children": [title_text(4), {"kind": "input", "name": "cc_input", "x": 220, "y": 4, "width": 160,
                                      "height": 40, "text": "", "fontSize": 22, "color": "#ffffff"}]},
        {"name": "CustomEditorOption", "type": "component", "width": 400, "height": 48,
         "children": [title_text(4), {"kind": "comboBox", "name": "cc_tab", "x": 220, "y": 4, "width": 160,
                                      "height": 40}]},
        {"name": "CustomEditorSlider", "type": "component", "width": 400, "height": 48,
         "children": [title_text(4), {"kind": "slider", "name": "cc_slider", "x": 220, "y": 14, "width": 160,
                                      "height": 20}]},
        {"name": "CustomEditorTextrue", "type": "component", "width": 400, "height": 120,
         "children": [title_text(4), {"kind": "image", "name": "cc_texture", "x": 220, "y": 4, "width": 112,
                                      "height": 112}]},
    ]


def frame(name, children, w=576, h=1024):
    return {"name": name, "type": "component", "width": w, "height": h,
            "children": [{"kind": "graph", "name": "bg", "shape": "rect", "x": 28, "y": 80, "width": 520,
                          "height": 880, "fillColor": "#222222"}] + children}


def panel_items():
    return [
        frame("DebugItem", [
            {"src": "DebugCloseButton", "name": "cc_btnClose", "x": 478, "y": 90, "title": "X"},
            {"src": "CustomEditorOption", "name": "cc_options", "x": 48, "y": 150},
            {"src": "DebugListButton", "name": "cc_btnAdd", "x": 374, "y": 210, "title": "改变"},
            {"kind": "input", "name": "cc_inputBox", "x": 48, "y": 214, "width": 300, "height": 48, "text": "",
             "fontSize": 24, "color": "#ffffff"},
            {"kind": "text", "name": "cc_itemInfo", "x": 48, "y": 276, "width": 480, "height": 30, "text": "",
             "fontSize": 20, "color": "#ffffff"},
            {"kind": "list", "name": "cc_itemScroll", "x": 48, "y": 320, "width": 480, "height": 620,
             "defaultItem": "DebugListButton", "layout": "flowHorizontal", "columnCount": 3, "lineGap": 8,
             "columnGap": 8, "selectionMode": "none"},
        ]),
        {"name": "DebugGoldFinger", "type": "component", "x": 20, "y": 400, "width": 154, "height": 56,
         "children": [{"src": "DebugListButton", "name": "cc_buttonOpen", "x": 0, "y": 0, "title": "调试"}]},
        frame("EditorList", [
            {"src": "DebugCloseButton", "name": "cc_btnClose", "x": 478, "y": 90, "title": "X"},
            {"kind": "input", "name": "cc_input", "x": 38, "y": 150, "width": 500, "height": 48, "text": "",
             "fontSize": 24, "color": "#ffffff"},
            {"kind": "list", "name": "cc_scrollList", "x": 38, "y": 210, "width": 500, "height": 730,
             "defaultItem": "DebugListButton", "layout": "flowHorizontal", "selectionMode": "none"},
        ]),
    ]


# The shells: their nodes in binding order; buttons are marked.
SHELLS = {
    "DebugMeshUvPicker": [],
    "DebugModelAnim": ["*btnClose", "*btnSelectModel", "*btnSelectAnim1", "*btnSelectAnim2", "*btnPlay", "*btnLoop",
                       "speedSliderNode", "*btnSelectEffect", "*btnPlayEffect", "*btnStopEffect", "modelIdText",
                       "animIdText1", "animIdText2", "speedText", "effectText"],
    "DebugOffScreenRender": ["*btnClose"],
    "DebugSoundIdPreview": ["*btnClose", "spineList", "inputSearch"],
    "DebugSpinePreview": ["*btnClose", "spineList", "aniList", "inputSearch"],
    "DebugTest": ["*buttonRelease", "*buttonReset", "*buttonForce1", "*buttonForce2", "touchNode"],
    "EditorBoneSearch": ["inputSearch", "listRepxRouters", "listSelectedRouters", "*buttonApply", "*buttonAddAll"],
    "EditorDynamicBone": ["*btnClose", "comRight", "bgListRouters", "bgListChilds", "inputSearchModel", "listModels",
                          "listRouters", "listChilds", "*buttonApplyDynamicBone", "*buttonRemoveDynamicBone",
                          "*buttonAddDynamicBone", "propList", "colliderPropList"],
    "EditorHumanBone": ["*buttonClose", "comTop", "inputSearchIndex", "inputSearchBone", "listIndexs", "listBones",
                        "proList", "*buttonAdd", "*buttonRemove", "comScaleChild", "*buttonReset", "listAnims"],
    "EditorModelMaterial": ["*btnClose", "comLeft", "input", "modelScroll", "renderScroll", "matScroll",
                            "lightColorScrool", "shadowConfigScroll", "lightConfigScroll", "matTypeList",
                            "paramList"],
    "EditorSelectorColor": ["colorText", "*btnClose"],
    "EditorSelectorTexture": ["*btnClose", "scrollList", "input"],
}
SHELLS["EditorDynamicBoneElse"] = SHELLS["EditorDynamicBone"]
SPECIAL = {"speedSliderNode": "CustomEditorSlider", "comScaleChild": "CustomEditorCheckBox"}


def shell_node(field, i):
    x, y = 48 + (i % 3) * 162, 150 + (i // 3) * 64
    if field.startswith("*"):
        return {"src": "DebugListButton", "name": "cc_" + field[1:], "x": x, "y": y, "title": field[1:]}
    if field in SPECIAL:
        return {"src": SPECIAL[field], "name": "cc_" + field, "x": x, "y": y}
    low = field.lower()
    if low.startswith("input") or low in ("input", "colortext"):
        return {"kind": "input", "name": "cc_" + field, "x": x, "y": y, "width": 154, "height": 48, "text": "",
                "fontSize": 20, "color": "#ffffff"}
    if "list" in low or "scroll" in low:
        return {"kind": "list", "name": "cc_" + field, "x": x, "y": y, "width": 154, "height": 56,
                "defaultItem": "DebugListButton", "selectionMode": "none"}
    if low.endswith("text") or low.endswith("text1") or low.endswith("text2"):
        return {"kind": "text", "name": "cc_" + field, "x": x, "y": y, "width": 154, "height": 30, "text": "",
                "fontSize": 20, "color": "#ffffff"}
    if low.startswith("bg"):
        return {"kind": "graph", "name": "cc_" + field, "shape": "rect", "x": x, "y": y, "width": 154, "height": 56,
                "fillColor": "#333333"}
    if field == "touchNode":
        return {"kind": "loader", "name": "cc_" + field, "x": x, "y": y, "width": 154, "height": 56}
    return {"kind": "component", "name": "cc_" + field, "x": x, "y": y, "width": 154, "height": 56}


def shell_items():
    return [frame(name, [shell_node(f, i) for i, f in enumerate(fields)]) for name, fields in SHELLS.items()]


def debug_items():
    return [
        button_item("DebugCloseButton", 60, 48, "#aa3333"),
        button_item("DebugListButton", 154, 56, "#3a7bd5"),
        debug_main_item(),
    ] + widget_items() + panel_items() + shell_items()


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
