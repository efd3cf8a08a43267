#!/usr/bin/env python3
"""Writes the package items of the rewarded-ad offer popups.

The items of "main" are added to assets/Game/wexa/main/main_wex.bytes as whole entries
at the end of its "items" (an item of the same name written by an earlier run is
replaced in place; other items are left as they are). The packages "skin" (the free-skin
offer) and "PanelAddDeskTop" (the desktop prompt) are written whole, unless they exist
and hold other items, in which case only these items are added or replaced.

Run from the repository root:  python3 tools/offerpackages/make_offer_items.py
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
WEXA = os.path.join(ROOT, "assets", "Game", "wexa")

W, H = 576, 1024


def button(name, x, y, title, w=180, h=72, visible=True, group=None, src="Button"):
    b = {"src": src, "name": name, "x": x, "y": y, "width": w, "height": h, "title": title}
    if not visible:
        b["visible"] = False
    if group:
        b["group"] = group
    return b


def text(name, x, y, t, size=26, w=None, visible=True, color="#333333"):
    d = {"kind": "text", "name": name, "x": x, "y": y, "text": t, "fontSize": size, "color": color}
    if w:
        d.update({"width": w, "align": "center", "autoSize": "none", "height": size + 8})
    if not visible:
        d["visible"] = False
    return d


def image(name, x, y, w, h, visible=True, pivot=None):
    d = {"kind": "image", "name": name, "x": x, "y": y, "width": w, "height": h}
    if pivot:
        d["pivot"] = pivot
    if not visible:
        d["visible"] = False
    return d


def frame(title_text, top=232, height=560):
    return [
        {"kind": "graph", "name": "bg", "shape": "rect", "x": 48, "y": top, "width": 480, "height": height,
         "fillColor": "#ffffff"},
        text("title", 48, top + 24, title_text, 32, w=480),
    ]


def standard_buttons(close_name="CC_buttonClose", group_name="cc_groupBtns", giveup=True, group=True,
                     ad_title="看视频领取"):
    """The full button set: the ad and "go" buttons in a horizontal group, the close cross
    and the hidden decline buttons that the remote switches show."""
    out = [button(close_name, 460, 240, "X", w=60, h=60)]
    g = group_name if group else None
    if group:
        out.append({"kind": "group", "name": group_name, "x": 198, "y": 700, "layout": "horizontal",
                    "columnGap": 20})
    out.append(button("CC_buttonNativeBannerGo", 198, 700, "查看", visible=False, group=g))
    out.append(dict(button("cc_button_ad", 198, 700, ad_title, group=g), pivot=[0.5, 0.5]))
    out.append(button("cc_button_no", 238, 820, "不需要", w=100, h=40, visible=False))
    out.append(button("cc_buttonContinueClose", 188, 820, "继续游戏", w=200, h=56, visible=False))
    if giveup:
        out.append(button("cc_buttonGiveup", 188, 890, "放弃", w=200, h=56, visible=False))
    return out


def two_buttons():
    return [button("cc_buttonOk", 78, 700, "放弃"), button("cc_buttonAd", 318, 700, "看视频")]


def panel(name, children, w=W, h=H):
    return {"name": name, "type": "component", "width": w, "height": h, "children": children}


MAIN_ITEMS = [
    panel("PanelAddTime", frame("时间不够了") + [
        {"kind": "component", "name": "cc_comTime", "x": 188, "y": 330, "width": 200, "height": 200},
        image("CC_timeIcon", 238, 350, 100, 100),
        image("CC_timeIcon2", 238, 350, 100, 100, visible=False),
        image("cc_imageTimeEnd", 188, 470, 200, 60, visible=False),
        image("cc_imageTimeEnd2", 188, 470, 200, 60, visible=False),
        image("cc_imageShine", 188, 320, 200, 200),
        text("desc", 48, 560, "看视频增加时间", 26, w=480),
    ] + standard_buttons()),
    panel("PanelAddTimeSmallMan", frame("时间到了") + [
        text("desc", 48, 450, "看视频复活，继续吸人", 26, w=480),
    ] + two_buttons()),
    panel("PanelMode19Revive", frame("能量耗尽") + [
        text("CC_labelLeftTime", 48, 420, "剩余5秒", 30, w=480),
        text("desc", 48, 500, "看视频复活，继续游戏", 26, w=480),
    ] + two_buttons()),
    panel("PanelSuperRevive", frame("超级复活") + [
        text("desc", 48, 450, "看视频复活，继续对战", 26, w=480),
    ] + two_buttons()),
    panel("PanelLevelupCapacity", frame("容量升级") + [
        text("desc", 48, 450, "看视频提升洞的容量", 26, w=480),
    ] + standard_buttons(group_name="cc_groupAd")),
    panel("PanelLevelupScale", frame("变大") + [
        text("desc", 48, 450, "看视频让洞变大", 26, w=480),
    ] + standard_buttons()),
    panel("PanelLevelupSpeed", frame("速度升级") + [
        text("desc", 48, 450, "看视频提升一级速度", 26, w=480),
    ] + standard_buttons(giveup=False, group=False)),
    panel("PanelOutputMoney", frame("额外领取") + [
        text("cc_labelTitle", 48, 300, "四倍领取", 28, w=480),
        image("cc_imageShine", 188, 340, 200, 200),
        image("cc_imageStar01", 150, 360, 40, 40),
        image("cc_imageStar02", 268, 330, 40, 40),
        image("cc_imageStar03", 386, 360, 40, 40),
        text("cc_labelRewardNum", 48, 560, "+0", 40, w=480, color="#e0a000"),
        {"kind": "component", "name": "cc_LRT_comMoney", "x": 10, "y": 10, "width": 200, "height": 50},
    ] + standard_buttons()),
    panel("PanelSuperStart", frame("强势开局") + [
        text("desc", 48, 450, "看视频，开局就变大", 26, w=480),
    ] + standard_buttons(close_name="cc_button_close", giveup=False, group=False)),
    panel("PanelSuperDoubleUFO", frame("超级加倍") + [
        text("desc", 48, 450, "看视频，属性加倍", 26, w=480),
    ] + two_buttons()),
    panel("PanelAdUnlockNewSkin", frame("新皮肤") + [
        {"kind": "loader", "name": "CC_loaderSkinIcon", "x": 188, "y": 320, "width": 200, "height": 200,
         "fill": "scale"},
        text("CC_labelDesc1", 48, 540, "", 28, w=480),
        text("CC_labelDesc2", 48, 590, "", 26, w=480),
        {"kind": "group", "name": "CC_groupBtns", "x": 78, "y": 700},
        button("cc_buttonOk", 78, 700, "放弃", group="CC_groupBtns"),
        button("cc_buttonAd", 318, 700, "看视频解锁", group="CC_groupBtns"),
    ], w=576, h=1024),
    panel("PanelAdDialog", [
        {"kind": "graph", "name": "bg", "shape": "rect", "width": 480, "height": 400, "fillColor": "#ffffff"},
        text("cc_labelTitle", 0, 24, "提示", 30, w=480),
        {"kind": "text", "name": "cc_text_desc", "text": "", "x": 30, "y": 100, "fontSize": 24, "width": 420,
         "autoSize": "height", "color": "#333333"},
        button("cc_button_no", 20, 310, "取消", w=200, h=64),
        button("cc_button_yes", 260, 310, "看视频", w=200, h=64),
    ], w=480, h=400),
]

BUTTON_ITEM = {
    "name": "Button", "type": "button", "width": 200, "height": 64,
    "controllers": [{"name": "button", "pages": ["up", "down"], "selected": 0}],
    "children": [
        {"kind": "graph", "name": "bg", "shape": "rect", "width": 200, "height": 64, "fillColor": "#3a7bd5"},
        {"kind": "text", "name": "title", "text": "", "x": 0, "y": 16, "width": 200, "fontSize": 26,
         "align": "center", "autoSize": "none", "height": 32, "color": "#ffffff"},
    ],
}

SKIN_ITEMS = [
    BUTTON_ITEM,
    panel("PanelFreeSkin", frame("免费皮肤", top=200, height=640) + [
        image("CC_imageLight", 138, 280, 300, 300, pivot=[0.5, 0.5]),
        {"kind": "loader", "name": "CC_loaderIcon", "x": 188, "y": 330, "width": 200, "height": 200,
         "fill": "scale", "pivot": [0.5, 0.5]},
        text("CC_labelSkinName", 48, 590, "", 30, w=480),
        {"kind": "group", "name": "cc_groupAttrTip", "x": 138, "y": 640, "visible": False},
        dict(text("cc_labelAttrValue", 138, 640, "", 26), group="cc_groupAttrTip"),
        dict(text("cc_labelAttrTypeTip", 260, 640, "", 26), group="cc_groupAttrTip"),
    ] + standard_buttons(close_name="cc_button_close", group_name="cc_groupBtn", ad_title="免费领取")),
]

DESKTOP_ITEMS = [
    BUTTON_ITEM,
    panel("PanelAddDeskTop", [
        {"kind": "graph", "name": "bg", "shape": "rect", "width": 480, "height": 400, "fillColor": "#ffffff"},
        text("cc_labelTitle", 0, 24, "添加到桌面", 30, w=480),
        text("desc", 0, 120, "把游戏添加到桌面，下次打开更方便", 24, w=480),
        button("CC_buttonClose", 410, 10, "X", w=60, h=60),
        button("CC_buttonGo", 140, 300, "去添加", w=200, h=64),
    ], w=480, h=400),
]


def merge(path, name, items, keep_existing, check):
    """Puts the items into the package at path; with check, only tells whether the
    package already holds them as written (True when it does)."""
    doc = {"name": name, "items": []}
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
        doc = json.loads(old)
    by_name = {it["name"]: i for i, it in enumerate(doc["items"])}
    for it in items:
        if it["name"] in by_name:
            if keep_existing and it is BUTTON_ITEM:
                continue  # a package's own button template stays
            doc["items"][by_name[it["name"]]] = it
        else:
            doc["items"].append(it)
    text = json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
    if check:
        if old != text:
            print("out of date: " + path)
            return False
        return True
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return True


if __name__ == "__main__":
    check = "--check" in sys.argv[1:]
    ok = True
    ok &= merge(os.path.join(WEXA, "main", "main_wex.bytes"), "main", MAIN_ITEMS, True, check)
    ok &= merge(os.path.join(WEXA, "skin", "skin_wex.bytes"), "skin", SKIN_ITEMS, True, check)
    ok &= merge(os.path.join(WEXA, "PanelAddDeskTop", "PanelAddDeskTop_wex.bytes"), "PanelAddDeskTop", DESKTOP_ITEMS,
                True, check)
    sys.exit(0 if ok else 1)
