#!/usr/bin/env python3
"""Writes the package items of the game's secondary panels and the two finger effects of
the guide overlay.

- "pgame" (assets/Game/wexa/pgame/pgame_wex.bytes): the more-modes panel PanelMoreMode.
- "skin" (assets/Game/wexa/skin/skin_wex.bytes): the skin shop PanelNewSkinShop and its
  list item CustomNewSkinShopItem.
- "main" (assets/Game/wexa/main/main_wex.bytes): the settings panel PanelSetting, the
  older skin list PanelShop and its list item CustomItemShop.
- "PanelGuide" (assets/Game/wexa/PanelGuide/PanelGuide_wex.bytes): the guide overlay and
  its tip view, written whole.
- "donut" (assets/Game/wexa/donut/donut_wex.bytes): the donut mode's clue tips
  PanelDonutSingleTip, written whole.
- assets/Game/res/uieffect/guide_hand_tap.prefab and guide_hand_drag.prefab: the looping
  finger effects the guide overlay places into its hand holder.

In the shared packages an item of the same name written by an earlier run is replaced in
place and new ones go at the end; other items are left as they are, and each package
keeps the text layout its own writer gives it.

Run from the repository root:  python3 tools/gamepanels/make_game_panels.py [--check]
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
WEXA = os.path.join(ROOT, "assets", "Game", "wexa")
EFFECTS = os.path.join(ROOT, "assets", "Game", "res", "uieffect")

W, H = 576, 1024


def text(name, x, y, t, size=24, w=None, color="#333333", **extra):
    d = {"kind": "text", "name": name, "x": x, "y": y, "text": t, "fontSize": size, "color": color}
    if w:
        d.update({"width": w, "height": size + 8, "align": "center", "autoSize": "none"})
    d.update(extra)
    return d


def graph(name, x, y, w, h, color, **extra):
    d = {"kind": "graph", "name": name, "x": x, "y": y, "width": w, "height": h, "shape": "rect",
         "fillColor": color}
    d.update(extra)
    return d


def button(name, x, y, title, src="Button", w=None, h=None, **extra):
    d = {"src": src, "name": name, "x": x, "y": y, "title": title}
    if w:
        d["width"] = w
    if h:
        d["height"] = h
    d.update(extra)
    return d


def sized(w, h):
    """The name of the plain button item of that size (see sized_buttons)."""
    return "PanelButton%dx%d" % (w, h)


def sized_buttons(sizes, colour="#3a7bd5"):
    # A button's background and title keep its item's size, so each size has its item.
    return [button_item(sized(w, h), w, h, colour, font=min(26, h // 2)) for w, h in sizes]


def shown_on(controller, pages):
    return {"display": {"controller": controller, "pages": pages}}


def button_item(name, w, h, color, font=24, extra=None):
    return {
        "name": name, "type": "button", "width": w, "height": h,
        "controllers": [{"name": "button", "pages": ["up", "down"], "selected": 0}],
        "children": [graph("bg", 0, 0, w, h, color),
                     text("title", 0, (h - font - 8) // 2, "", font, w=w, color="#ffffff")] + (extra or []),
    }


# ---- more modes (pgame) ------------------------------------------------------------------

MODE_NAMES = {
    1: "海岛", 2: "清凉", 3: "珍宝", 4: "月圆", 5: "羊羊", 6: "旋风", 7: "吸尘", 8: "足球", 9: "武器",
    10: "新年", 11: "城市", 12: "解谜", 13: "对战", 14: "打鱼", 15: "恐龙", 16: "模式16", 17: "模式17",
    18: "小人", 19: "飞碟", 20: "夏日", 21: "模式21", 22: "军团", 23: "星星", 24: "魔王", 25: "萝卜",
    26: "主线", 27: "星际", 28: "年夜饭", 29: "巴音布鲁克", 30: "演唱会",
}


def panel_more_mode():
    # Every button starts hidden inside CC_comModeBtns; the panel moves the shown ones
    # into the two lists in the configured order.
    names = ["CC_buttonStartMode%d" % m for m in range(1, 31)] + ["CC_buttonStartMode14_top",
                                                                  "CC_buttonStartMode13_top"]
    btns = []
    for n in names:
        mode = int(n[len("CC_buttonStartMode"):].split("_")[0])
        btns.append({"src": "ModeButton", "name": n, "x": 0, "y": 0, "title": MODE_NAMES[mode], "visible": False})
    return [{"name": "ComMoreModeBtns", "type": "component", "width": W, "height": H, "opaque": False,
             "children": btns}, {
        "name": "PanelMoreMode", "type": "component", "width": W, "height": H,
        "children": [
            graph("bg", 24, 100, 528, 860, "#1b1b2f"),
            text("title", 24, 120, "更多模式", 34, w=528, color="#ffffff"),
            button("cc_buttonClose", 482, 110, "X", src=sized(60, 60)),
            {"kind": "list", "name": "CC_topBtnModeList", "x": 48, "y": 190, "width": 480, "height": 130,
             "layout": "row", "columnGap": 12, "selectionMode": "none"},
            {"kind": "list", "name": "cc_btnModeList", "x": 48, "y": 330, "width": 480, "height": 610,
             "layout": "flowHorizontal", "columnCount": 4, "lineGap": 10, "columnGap": 0, "selectionMode": "none"},
            {"src": "ComMoreModeBtns", "name": "CC_comModeBtns", "x": 0, "y": 0},
        ],
    }]


PGAME_ITEMS = sized_buttons([(60, 60)]) + panel_more_mode()


# ---- skin shop (skin) --------------------------------------------------------------------

SKIN_STATES = ["using", "defaultOwned", "playedGot", "lockedOther", "adLocked", "adOwned", "eggLocked", "eggOwned",
               "signLocked", "signOwned", "prizeLocked", "prizeOwned"]
TABS = ["normal", "rare", "epic"]
TAB_COLOURS = ["#5b8fd6", "#9b5bd6", "#d6a23b"]


def custom_new_skin_shop_item():
    w, h = 160, 236
    small = "SkinShopButton"
    return {
        "name": "CustomNewSkinShopItem", "type": "component", "width": w, "height": h,
        "controllers": [{"name": "state", "pages": SKIN_STATES, "selected": 3},
                        {"name": "typeState", "pages": TABS, "selected": 0}],
        "children": [
            dict(graph("bg%d" % (i + 1), 0, 0, w, h, c), gears=shown_on("typeState", [i]))
            for i, c in enumerate(TAB_COLOURS)
        ] + [
            graph("iconBg", 10, 10, 140, 140, "#ffffff"),
            {"kind": "loader", "name": "CC_loaderIcon", "x": 15, "y": 15, "width": 130, "height": 130,
             "fill": "scale"},
            {"kind": "group", "name": "CC_groupAddRate", "x": 0, "y": 152},
            dict(text("CC_labelAddRate", 0, 152, "", 20, w=w, color="#ffffff"), group="CC_groupAddRate"),
            dict(text("CC_labelUsing", 0, 190, "使用中", 24, w=w, color="#ffee66"), gears=shown_on("state", [0])),
            dict(button("CC_buttonSelect", 10, 184, "使用", src=small), gears=shown_on("state", [1, 5, 7, 9, 11])),
            dict(button("CC_buttonAd", 10, 184, "(0/1)", src="SkinShopAdButton"), gears=shown_on("state", [4])),
            dict(button("cc_buttonPlayedGot", 10, 184, "", src=small), gears=shown_on("state", [2])),
            dict(button("cc_buttonEasterEgg", 10, 184, "彩蛋获得", src=small), gears=shown_on("state", [6])),
            dict(button("cc_buttonSignGot", 10, 184, "签到获得", src=small), gears=shown_on("state", [8])),
            dict(button("cc_buttonPrize", 10, 184, "宝箱获得", src=small), gears=shown_on("state", [10])),
            button("CC_buttonBuy", 10, 184, "购买", src=small, visible=False),
        ],
    }


def panel_new_skin_shop():
    top = 200
    tab_xs = [40, 208, 376]
    lists = []
    for i, n in enumerate(["CC_listShopNormal", "CC_listShopRare", "CC_listShopEpic"]):
        lists.append({"kind": "list", "name": n, "x": 28, "y": top + 210, "width": 520, "height": 600,
                      "layout": "flowHorizontal", "columnCount": 3, "lineGap": 12, "columnGap": 20,
                      "selectionMode": "none", "defaultItem": "CustomNewSkinShopItem", "visible": i == 0})
    return {
        "name": "PanelNewSkinShop", "type": "component", "width": W, "height": H,
        "controllers": [{"name": "typeState", "pages": TABS, "selected": 0}],
        "children": [
            button("CC_buttonEmpty", 0, 0, "", src="SkinShopEmptyArea"),
            graph("bg", 0, top, W, H - top, "#f3efe6"),
            text("title", 0, top + 16, "皮肤商店", 34, w=W),
            button("CC_buttonClose", 500, top + 10, "X", src=sized(60, 60)),
            dict(graph("tabMark", tab_xs[0] - 4, top + 66, 168, 68, "#333333"),
                 gears={"xy": {"controller": "typeState",
                               "values": {str(i): [x - 4, top + 66] for i, x in enumerate(tab_xs)}}}),
            button("CC_buttonNormal", tab_xs[0], top + 70, "普通", src=sized(160, 60)),
            button("CC_buttonRare", tab_xs[1], top + 70, "稀有", src=sized(160, 60)),
            button("CC_buttonEpic", tab_xs[2], top + 70, "史诗", src=sized(160, 60)),
            text("captionSpeed", 40, top + 150, "速度", 22),
            text("CC_labelAddSpeed", 96, top + 150, "+0", 22, color="#d04020"),
            text("captionTime", 216, top + 150, "时间", 22),
            text("CC_labelAddTime", 272, top + 150, "+0s", 22, color="#d04020"),
            text("captionPower", 392, top + 150, "威力", 22),
            text("CC_labelAddPower", 448, top + 150, "+0%", 22, color="#d04020"),
        ] + lists,
    }


SKIN_ITEMS = sized_buttons([(60, 60), (160, 60)]) + [
    button_item("SkinShopButton", 140, 44, "#3a7bd5", font=20),
    button_item("SkinShopAdButton", 140, 44, "#e07b1a", font=20,
                extra=[graph("adMark", 4, 12, 20, 20, "#ffffff")]),
    {"name": "SkinShopEmptyArea", "type": "button", "width": W, "height": H,
     "children": [graph("bg", 0, 0, W, H, "#00000066")]},
    custom_new_skin_shop_item(),
    panel_new_skin_shop(),
]


# ---- settings and the older skin list (main) ----------------------------------------------

def setting_slider():
    return {"name": "SettingSlider", "type": "slider", "width": 260, "height": 24, "min": 0, "max": 1,
            "value": 1, "changeOnClick": True,
            "children": [graph("bg", 0, 0, 260, 24, "#cccccc"), graph("bar", 0, 0, 260, 24, "#3a7bd5")]}


def switch_node():
    return {"name": "SettingSwitch", "type": "component", "width": 120, "height": 48,
            "controllers": [{"name": "state", "pages": ["on", "off"], "selected": 0}],
            "children": [
                dict(graph("onBg", 0, 0, 120, 48, "#45b86b"), gears=shown_on("state", [0])),
                dict(graph("offBg", 0, 0, 120, 48, "#9a9a9a"), gears=shown_on("state", [1])),
                dict(text("onText", 0, 10, "开", 24, w=120, color="#ffffff"), gears=shown_on("state", [0])),
                dict(text("offText", 0, 10, "关", 24, w=120, color="#ffffff"), gears=shown_on("state", [1])),
            ]}


def panel_setting():
    w, h = 480, 700
    return {
        "name": "PanelSetting", "type": "component", "width": w, "height": h,
        "controllers": [{"name": "video", "pages": ["on", "off"], "selected": 1},
                        {"name": "showShock", "pages": ["on", "off"], "selected": 1},
                        {"name": "advanceSetting", "pages": ["on", "off"], "selected": 1}],
        "children": [
            graph("bg", 0, 0, w, h, "#ffffff"),
            text("cc_labelTitle", 0, 24, "设置", 32, w=w),
            {"kind": "loader", "name": "CC_debugNode", "x": 0, "y": 0, "width": 90, "height": 90},
            text("captionMusic", 40, 110, "音乐", 26),
            {"src": "SettingSlider", "name": "CC_sliderMusic", "x": 160, "y": 114},
            text("captionSound", 40, 170, "音效", 26),
            {"src": "SettingSlider", "name": "CC_sliderSound", "x": 160, "y": 174},
            dict(text("captionShock", 40, 236, "震动", 26), gears=shown_on("showShock", [0])),
            dict({"src": "SettingSwitch", "name": "CC_buttonSwitchShock", "x": 300, "y": 230},
                 gears=shown_on("showShock", [0])),
            dict(text("captionVideo", 40, 300, "录屏", 26), gears=shown_on("video", [0])),
            dict({"src": "SettingSwitch", "name": "CC_buttonSwithchVideo", "x": 300, "y": 294},
                 gears=shown_on("video", [0])),
            graph("editBg", 40, 370, 260, 56, "#eeeeee"),
            {"kind": "input", "name": "CC_editExchange", "x": 50, "y": 382, "width": 240, "height": 32,
             "text": "", "prompt": "请输入兑换码", "fontSize": 24, "maxLength": 32, "singleLine": True,
             "autoSize": "none", "color": "#333333"},
            button("CC_buttonExchange", 320, 366, "兑换", src=sized(120, 64)),
            dict(button("CC_buttonAdvanceSetting", 140, 460, "高级设置", src=sized(200, 60)),
                 gears=shown_on("advanceSetting", [0])),
            text("CC_labelMail", 20, 550, "", 20, w=w - 40, color="#666666"),
            button("CC_buttonClose", 410, 10, "X", src=sized(60, 60)),
            button("CC_LB_buttonNativeBannerGo", 20, 620, "查看", src=sized(160, 56), visible=False),
        ],
    }


SHOP_STATES = ["owned", "using", "ad", "diamond", "fragment"]


def custom_item_shop():
    w, h = 500, 150
    return {
        "name": "CustomItemShop", "type": "component", "width": w, "height": h,
        "controllers": [{"name": "itemState", "pages": SHOP_STATES, "selected": 2}],
        "children": [
            graph("bg", 0, 0, w, h, "#f3efe6"),
            {"kind": "loader", "name": "CC_loaderIcon", "x": 10, "y": 10, "width": 130, "height": 130,
             "fill": "scale"},
            text("cc_labelName", 160, 20, "", 26),
            {"kind": "group", "name": "cc_groupAttrTip", "x": 160, "y": 70, "layout": "horizontal",
             "columnGap": 6},
            dict(text("cc_labelAttrValue", 160, 70, "", 22, color="#d04020"), group="cc_groupAttrTip"),
            dict(text("cc_labelAttrTypeTip", 240, 70, "", 22), group="cc_groupAttrTip"),
            dict(button("cc_buttonUse", 330, 84, "使用", src="ShopItemButton"), gears=shown_on("itemState", [0])),
            dict(button("cc_buttonRemove", 330, 84, "卸下", src="ShopItemButton"), gears=shown_on("itemState", [1])),
            dict(button("cc_buttonAdGet", 330, 84, "看视频获得", src="ShopItemButton"),
                 gears=shown_on("itemState", [2])),
            dict(button("cc_buttonDiamond", 330, 84, "0", src="ShopItemButton"), gears=shown_on("itemState", [3])),
            dict(button("cc_buttonFragment", 330, 84, "0/0", src="ShopFragmentButton"),
                 gears=shown_on("itemState", [4])),
        ],
    }


def panel_shop():
    return {
        "name": "PanelShop", "type": "component", "width": W, "height": H,
        "children": [
            graph("bg", 20, 80, 536, 880, "#ffffff"),
            text("title", 20, 100, "商店", 34, w=536),
            {"kind": "list", "name": "cc_list", "x": 38, "y": 160, "width": 500, "height": 700, "layout": "column",
             "lineGap": 10, "selectionMode": "none", "defaultItem": "CustomItemShop"},
            button("cc_buttonBack", 188, 876, "返回", src=sized(200, 64)),
            button("CC_buttonNativeBannerGo", 20, 960, "查看", src=sized(160, 56), visible=False),
        ],
    }


MAIN_ITEMS = sized_buttons([(60, 60), (120, 64), (200, 60), (160, 56), (200, 64)]) + [
    setting_slider(),
    switch_node(),
    panel_setting(),
    button_item("ShopItemButton", 150, 50, "#3a7bd5", font=22),
    button_item("ShopFragmentButton", 150, 50, "#3a9b6a", font=22,
                extra=[{"kind": "loader", "name": "fragmentIcon", "x": 4, "y": 5, "width": 40, "height": 40,
                        "fill": "scale"}]),
    custom_item_shop(),
    panel_shop(),
]


# ---- small widgets of "main": the share panel's picture holder, the floating score
# number and the sliding cursor bar ------------------------------------------------------------

def custom_mask_loader():
    return {"name": "CustomMaskLoader", "type": "component", "width": 400, "height": 300, "opaque": False,
            "children": [{"kind": "loader", "name": "cc_canvas", "x": 0, "y": 0, "width": 400, "height": 300,
                          "fill": "scale", "align": "center", "valign": "middle"}]}


def custom_score_bar():
    return {"name": "CustomScoreBar", "type": "component", "width": 160, "height": 44, "opaque": False,
            "children": [text("cc_score", 0, 4, "+0", 30, w=160, color="#ffdd33")]}


def custom_raid_bar():
    # The cursor starts at the right end and swings to the left edge; the five zones lie
    # below x 55, 125, 195, 265 and 335.
    return {"name": "CustomRaidBar", "type": "component", "width": 400, "height": 60, "opaque": False,
            "children": [graph("bg", 0, 10, 400, 40, "#333333"),
                         graph("zoneBest", 195, 10, 70, 40, "#55aa55"),
                         {"kind": "image", "name": "cc_spriteCuser", "x": 380, "y": 0, "width": 12, "height": 60}]}


MAIN_ITEMS += [custom_mask_loader(), custom_score_bar(), custom_raid_bar()]


# ---- guide overlay (PanelGuide) -------------------------------------------------------------

BLOCK = 2400  # blockers reach past every side of the screen from the frame's edges


def blocker(name, pivot):
    return {"kind": "component", "name": name, "x": 0, "y": 0, "width": BLOCK, "height": BLOCK, "pivot": pivot,
            "pivotAsAnchor": True, "opaque": True}


def guide_tip():
    return [graph("tipBg", 0, 0, 320, 110, "#fffbe0", lineSize=3, lineColor="#e0a000", touchable=False),
            text("CC_labelContent", 10, 14, "", 24, w=300, autoSize="none", height=82)]


GUIDE_PACKAGE = {
    "name": "PanelGuide",
    "items": [
        {"name": "GuideTip", "type": "component", "width": 320, "height": 110, "opaque": False,
         "children": guide_tip()},
        {"name": "PanelGuide", "type": "component", "width": W, "height": H, "opaque": False,
         "children": [
             graph("CC_graphMask", 0, 0, W, H, "#00000099", touchable=False),
             blocker("CC_touchTop", [0.5, 1]),
             blocker("CC_touchBottom", [0.5, 0]),
             blocker("CC_touchLeft", [1, 0.5]),
             blocker("CC_touchRight", [0, 0.5]),
             graph("CC_graphClick", 0, 0, 10, 10, "#00000000", shape="empty", pivot=[0.5, 0.5],
                   pivotAsAnchor=True, touchable=False),
             graph("CC_graphShow", 0, 0, 10, 10, "#ffffff22", lineSize=4, lineColor="#ffe000",
                   pivot=[0.5, 0.5], pivotAsAnchor=True, touchable=False),
             graph("CC_graphHand", 0, 0, 80, 80, "#00000000", shape="empty", pivot=[0.5, 0.5],
                   pivotAsAnchor=True, touchable=False),
             {"src": "GuideTip", "name": "CC_comGuideTip", "x": W / 2, "y": H / 2, "pivot": [0.5, 0.5],
              "pivotAsAnchor": True, "touchable": False},
         ]},
        {"name": "ViewGuideTip", "type": "component", "width": 320, "height": 110, "opaque": False,
         "children": guide_tip()},
    ],
}


def finger(name, colour, loop_time):
    return {"name": name, "children": [{"name": "particle", "components": [
        {"type": "ParticleSystem", "fields": {"duration": loop_time, "loop": True, "playOnAwake": True,
                                              "startSize": 1.5, "simulationSpeed": 1}},
        {"type": "MeshRenderer", "fields": {"materials": [
            {"name": name + "Mat", "color": colour, "shader": "Particles/Additive", "renderQueue": 3000}]}}]}]}


EFFECT_FILES = {
    "guide_hand_tap.prefab": finger("guide_hand_tap", "#FFFFFF", 0.8),
    "guide_hand_drag.prefab": finger("guide_hand_drag", "#FFF0A0", 1.0),
}


# ---- donut clue tips (donut) ---------------------------------------------------------------

def tip_half_item(mask, colour):
    """One half of a tip: its text and the cover over it (an item, so it fades whole)."""
    return {"name": "DonutTip" + mask, "type": "component", "width": 448, "height": 150,
            "children": [graph("bg", 0, 0, 448, 150, colour),
                         text("cc_label" + mask + "Tip", 16, 50, "", 28, w=416, color="#ffffff"),
                         graph("cc_image" + mask + "Mask", 0, 0, 448, 150, "#444466")]}


def paging_item():
    return {"name": "DonutTipPaging", "type": "component", "width": 496, "height": 80, "opaque": False,
            "children": [button("cc_buttonPrevious", 24, 0, "<", src=sized(80, 80)),
                         button("cc_buttonNext", 392, 0, ">", src=sized(80, 80))]}


def panel_donut_single_tip():
    titles = [text("cc_imageTitle%d" % (i + 1), 88, 200, "线索 %d" % (i + 1), 34, w=400, color="#ffffff")
              for i in range(5)]
    return [tip_half_item("Free", "#3d6b4f"), tip_half_item("Ad", "#6b3d5a"), paging_item(), {
        "name": "PanelDonutSingleTip", "type": "component", "width": W, "height": H,
        "children": [
            graph("bg", 40, 160, 496, 720, "#2b2140"),
            button("CC_buttonClose", 466, 170, "X", src=sized(60, 60)),
        ] + titles + [
            {"src": "DonutTipFree", "name": "cc_groupFreeContent", "x": 64, "y": 270},
            {"src": "DonutTipAd", "name": "cc_groupAdContent", "x": 64, "y": 450},
            {"src": "DonutTipPaging", "name": "cc_groupPN", "x": 40, "y": 620},
            button("cc_buttonFreeLook", 198, 730, "免费查看", src=sized(180, 70)),
            button("cc_buttonAdLook", 198, 810, "看视频查看", src=sized(180, 70)),
            button("cc_buttonAdedLook", 198, 810, "查看", src=sized(180, 70), visible=False),
        ],
    }]


DONUT_PACKAGE = {"name": "donut",
                 "items": sized_buttons([(60, 60), (180, 70), (80, 80)]) + panel_donut_single_tip()}


# ---- writing --------------------------------------------------------------------------------

def put(path, text, check):
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if check:
        if old != text:
            print("out of date: " + os.path.relpath(path, ROOT))
            return False
        return True
    if old != text:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        # Written beside and moved in place, so a reader never sees half a file.
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, path)
    return True


def merged(path, items):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    index = {it["name"]: i for i, it in enumerate(doc["items"])}
    for it in items:
        if it["name"] in index:
            doc["items"][index[it["name"]]] = it
        else:
            doc["items"].append(it)
    return doc


def dump(doc, newline):
    return json.dumps(doc, indent=1, ensure_ascii=False) + ("\n" if newline else "")


def main():
    check = "--check" in sys.argv[1:]
    ok = True
    # pgame keeps its writer's layout without a final newline; main and skin end in one.
    for pkg, items, newline in (("pgame", PGAME_ITEMS, False), ("skin", SKIN_ITEMS, True),
                                ("main", MAIN_ITEMS, True)):
        path = os.path.join(WEXA, pkg, pkg + "_wex.bytes")
        ok &= put(path, dump(merged(path, items), newline), check)
    ok &= put(os.path.join(WEXA, "PanelGuide", "PanelGuide_wex.bytes"), dump(GUIDE_PACKAGE, True), check)
    ok &= put(os.path.join(WEXA, "donut", "donut_wex.bytes"), dump(DONUT_PACKAGE, True), check)
    for name, doc in EFFECT_FILES.items():
        ok &= put(os.path.join(EFFECTS, name), dump(doc, True), check)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
