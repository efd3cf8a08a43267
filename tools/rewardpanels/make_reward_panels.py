#!/usr/bin/env python3
"""Writes the packages of the reward panels, each whole:

- "chest" (assets/Game/wexa/chest/chest_wex.bytes): the timed chest panel PanelChest.
- "sign" (assets/Game/wexa/sign/sign_wex.bytes): the sign-in calendar PanelSign and its
  two day items CustomItemSign and CustomItemSignLarge.
- "vipGift" (assets/Game/wexa/vipGift/vipGift_wex.bytes): the VIP gift list PanelVipGift
  and its list item CustomVipGiftItem.
- "egg" (assets/Game/wexa/egg/egg_wex.bytes): the golden egg panel PanelEgg.
- "prize" (assets/Game/wexa/prize/prize_wex.bytes): the lucky chest PanelPrize, its box
  button PrizeBoxButton and its opened box PrizeOpenedBox.

A package that does not exist yet is written with these items; in one that exists an
item of the same name is replaced in place and new ones go at the end, so the items
other scripts add (the pictures of tools/pictures) stay. The node helpers and the
writer are those of the secondary panels' script.

Run from the repository root:  python3 tools/rewardpanels/make_reward_panels.py [--check]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gamepanels"))
from make_game_panels import (W, H, WEXA, button, button_item, dump, graph, merged, put,  # noqa: E402
                              shown_on, sized, sized_buttons, text)


def image(name, x, y, w, h, **extra):
    d = {"kind": "graph", "name": name + "Shape", "x": x, "y": y, "width": w, "height": h, "shape": "ellipse",
         "fillColor": extra.pop("color", "#ffd24a"), "touchable": False}
    return [d, dict({"kind": "image", "name": name, "x": x, "y": y, "width": w, "height": h}, **extra)]


def loader(name, x, y, w, h, **extra):
    return dict({"kind": "loader", "name": name, "x": x, "y": y, "width": w, "height": h, "fill": "scale"}, **extra)


def amount_com(name, with_icon):
    children = [graph("bg", 0, 0, 200, 120, "#ffffff33")]
    if with_icon:
        children.append(loader("loaderFragmentIcon", 10, 10, 80, 80))
    children.append(text("labelAmount", 100, 40, "+0", 28, color="#ffffff"))
    return {"name": name, "type": "component", "width": 200, "height": 120, "opaque": False, "children": children}


# ---- chest ---------------------------------------------------------------------------------

CHEST_PAGES = ["silver", "gold", "diamond", "silverOpen", "goldOpen", "diamondOpen"]


def panel_chest():
    closed, opened = [0, 1, 2], [3, 4, 5]
    icons = []
    for i, (n, c) in enumerate((("cc_iconSilver", "#c0c0c0"), ("cc_iconGold", "#ffd24a"),
                                ("cc_iconDiamond", "#6fd3ff"))):
        for node in image(n, 188, 260, 200, 200, color=c, pivot=[0.5, 0.5]):
            icons.append(dict(node, gears=shown_on("state", [i, i + 3])))
    return {
        "name": "PanelChest", "type": "component", "width": W, "height": H,
        "controllers": [{"name": "state", "pages": CHEST_PAGES, "selected": 0}],
        "children": [
            graph("bg", 48, 140, 480, 720, "#2b2346"),
            dict(text("title0", 48, 170, "白银宝箱", 34, w=480, color="#ffffff"), gears=shown_on("state", [0, 3])),
            dict(text("title1", 48, 170, "黄金宝箱", 34, w=480, color="#ffffff"), gears=shown_on("state", [1, 4])),
            dict(text("title2", 48, 170, "钻石宝箱", 34, w=480, color="#ffffff"), gears=shown_on("state", [2, 5])),
        ] + image("cc_light", 138, 210, 300, 300, color="#ffffff22", pivot=[0.5, 0.5]) + icons + [
            {"kind": "group", "name": "cc_groupBaiyin", "x": 0, "y": 0},
            {"kind": "group", "name": "cc_groupHuangjin", "x": 0, "y": 0},
            {"kind": "group", "name": "cc_groupZuanshi", "x": 0, "y": 0},
            {"kind": "group", "name": "cc_groupTip", "x": 80, "y": 530},
            dict(text("cc_labelDiamondAmount", 80, 530, "", 24, w=416, color="#ffffff"), group="cc_groupTip",
                 gears=shown_on("state", closed)),
            dict(text("cc_labelFragmentAmount", 80, 566, "", 24, w=416, color="#ffffff"), group="cc_groupTip",
                 gears=shown_on("state", closed)),
            dict(text("cc_labelFragmentTip", 80, 602, "", 22, w=416, color="#ffe27a"), group="cc_groupTip"),
            {"kind": "group", "name": "cc_groupTextTip", "x": 80, "y": 640},
            dict(text("cc_labelOpenTime", 80, 640, "", 26, w=416, color="#ffffff"), group="cc_groupTextTip",
                 gears=shown_on("state", closed)),
            dict({"src": "ChestAmountDiamond", "name": "cc_comDiamond", "x": 68, "y": 520},
                 gears=shown_on("state", opened)),
            dict({"src": "ChestAmountFragment", "name": "cc_comFragment", "x": 308, "y": 520},
                 gears=shown_on("state", opened)),
            dict(button("cc_button_no", 68, 720, "关闭", src=sized(200, 80)), gears=shown_on("state", closed)),
            dict(button("cc_button_ad", 308, 720, "立即开启", src="ChestAdButton"), gears=shown_on("state", closed)),
            dict(button("cc_button_receive", 188, 720, "领取", src=sized(200, 80)), gears=shown_on("state", opened)),
        ],
    }


CHEST_PACKAGE = {"name": "chest", "items": sized_buttons([(200, 80)]) + [
    button_item("ChestAdButton", 200, 80, "#e07b1a", font=26, extra=[graph("adMark", 6, 30, 20, 20, "#ffffff")]),
    amount_com("ChestAmountDiamond", False),
    amount_com("ChestAmountFragment", True),
    panel_chest(),
]}


# ---- sign-in -------------------------------------------------------------------------------

SIGN_PAGES = ["notSigned", "signed", "due", "advance"]


def sign_day(name, w, h, loaders):
    return {
        "name": name, "type": "component", "width": w, "height": h,
        "controllers": [{"name": "signState", "pages": SIGN_PAGES, "selected": 0}],
        "children": [
            dict(graph("bg0", 0, 0, w, h, "#f3efe6"), gears=shown_on("signState", [0, 3])),
            dict(graph("bg1", 0, 0, w, h, "#b9b9b9"), gears=shown_on("signState", [1])),
            dict(graph("bg2", 0, 0, w, h, "#ffd24a"), gears=shown_on("signState", [2])),
            text("CC_labelDay", 8, 6, "1", 22),
            text("dayCaption", 40, 6, "天", 22),
        ] + loaders + [
            text("CC_labelAmount", 0, h - 60, "0", 22, w=w),
            dict(text("signedMark", 0, h / 2 - 16, "已签到", 26, w=w, color="#d04020"),
                 gears=shown_on("signState", [1])),
            dict(button("CC_buttonAdvanceSign", (w - 120) // 2, h - 40, "提前签", src="SignAdvanceButton"),
                 gears=shown_on("signState", [3])),
        ],
    }


def panel_sign():
    days = [{"src": "CustomItemSign", "name": "item%d" % i, "x": 40 + (i % 2) * 256, "y": 230 + (i // 2) * 200}
            for i in range(4)]
    days.append({"src": "CustomItemSignLarge", "name": "item4", "x": 40, "y": 630})
    return {
        "name": "PanelSign", "type": "component", "width": W, "height": H,
        "children": [
            graph("bg", 20, 120, 536, 860, "#ffffff"),
            text("title", 20, 140, "七日签到", 34, w=536),
            {"src": "ui://base/CustomGoldBarMain", "name": "CC_comItemCoin", "x": 30, "y": 60},
        ] + days + [
            button("CC_buttonSign", 68, 860, "签到", src=sized(200, 80)),
            button("CC_buttonAd", 308, 860, "10倍领取", src="SignAdButton"),
        ],
    }


SIGN_PACKAGE = {"name": "sign", "items": sized_buttons([(200, 80)]) + [
    button_item("SignAdButton", 200, 80, "#e07b1a", font=26, extra=[graph("adMark", 6, 30, 20, 20, "#ffffff")]),
    button_item("SignAdvanceButton", 120, 36, "#e07b1a", font=18),
    sign_day("CustomItemSign", 240, 180, [loader("cc_loaderIcon", 70, 36, 100, 80)]),
    sign_day("CustomItemSignLarge", 496, 190, [loader("cc_loaderIconCoin", 150, 36, 100, 90),
                                               loader("cc_loaderIconSkin", 250, 36, 100, 90)]),
    panel_sign(),
]}


# ---- VIP gift ------------------------------------------------------------------------------

GIFT_PAGES = ["skins", "time", "coins", "skinsWide", "timeWide", "coinsWide"]
GIFT_CAPTIONS = ["皮肤礼包", "永久加时", "金币礼包"]


def custom_vip_gift_item():
    w, h = 136, 200
    captions = [dict(text("caption%d" % p, 0, 16, GIFT_CAPTIONS[p % 3], 22, w=w if p < 3 else 278),
                     gears=shown_on("typeState", [p])) for p in range(6)]
    return {
        "name": "CustomVipGiftItem", "type": "component", "width": w, "height": h,
        "controllers": [{"name": "typeState", "pages": GIFT_PAGES, "selected": 0}],
        "children": [
            dict(graph("bg", 0, 0, w, h, "#fff3d6"), gears=shown_on("typeState", [0, 1, 2])),
            dict(graph("bgWide", 0, 0, 278, h, "#ffe1a6"), gears=shown_on("typeState", [3, 4, 5])),
        ] + captions + [
            text("cc_labelGotTip", 0, 120, "已领取", 24, w=w, color="#d04020"),
            button("CC_buttonAd", 8, 140, "0/1", src="VipGiftAdButton"),
        ],
    }


VIP_PACKAGE = {"name": "vipGift", "items": sized_buttons([(60, 60)]) + [
    button_item("VipGiftAdButton", 120, 48, "#e07b1a", font=22, extra=[graph("adMark", 4, 14, 20, 20, "#ffffff")]),
    custom_vip_gift_item(),
    {"name": "PanelVipGift", "type": "component", "width": W, "height": H,
     "children": [
         graph("bg", 20, 120, 536, 800, "#3b2a5a"),
         text("title", 20, 140, "VIP礼包", 34, w=536, color="#ffffff"),
         button("CC_buttonClose", 486, 128, "X", src=sized(60, 60)),
         {"kind": "list", "name": "cc_giftList", "x": 40, "y": 220, "width": 496, "height": 680,
          "layout": "flowHorizontal", "columnCount": 0, "lineGap": 14, "columnGap": 6, "selectionMode": "none",
          "defaultItem": "CustomVipGiftItem"},
     ]},
]}


# ---- golden egg ----------------------------------------------------------------------------

EGG_PACKAGE = {"name": "egg", "items": sized_buttons([(60, 60)]) + [
    {"name": "EggButton", "type": "button", "width": 260, "height": 300,
     "children": [graph("bg", 0, 0, 260, 300, "#00000000", shape="empty")]},
    {"name": "EggProgress", "type": "progressBar", "width": 400, "height": 30, "min": 0, "max": 100, "value": 0,
     "children": [graph("bgBar", 0, 0, 400, 30, "#553311"), graph("bar", 0, 0, 400, 30, "#ffb300")]},
    {"name": "PanelEgg", "type": "component", "width": W, "height": H,
     "children": [
         text("title", 0, 150, "砸金蛋", 36, w=W, color="#ffffff"),
         {"src": "EggProgress", "name": "CC_progressBarClick", "x": 88, "y": 230},
     ] + image("CC_nodeEgg", 158, 380, 260, 300, color="#ffd24a", pivot=[0.5, 1.0]) +
        image("CC_nodeHammer", 360, 300, 120, 160, color="#8b5a2b", pivot=[0.2, 0.9]) + [
         button("CC_buttonEgg", 158, 380, "", src="EggButton"),
         button("CC_buttonClose", 486, 140, "X", src=sized(60, 60)),
     ]},
]}


# ---- lucky chest ---------------------------------------------------------------------------

def prize_boxes():
    nodes = []
    for i in range(9):
        x, y = 78 + (i % 3) * 150, 300 + (i // 3) * 150
        nodes.append(dict({"src": "PrizeOpenedBox", "name": "CC_comPrize%d" % (i + 1), "x": x, "y": y},
                          visible=False))
        nodes.append(button("CC_buttonPrize%d" % (i + 1), x, y, "", src="PrizeBoxButton"))
    return nodes


PRIZE_PACKAGE = {"name": "prize", "items": sized_buttons([(200, 80)]) + [
    {"name": "PrizeBoxButton", "type": "button", "width": 120, "height": 120,
     "controllers": [{"name": "button", "pages": ["up", "down"], "selected": 0}],
     "children": [graph("box", 10, 10, 100, 100, "#c8702a", pivot=[0.5, 0.5]),
                  graph("adIcon", 80, 0, 40, 30, "#e03a3a", visible=False)]},
    {"name": "PrizeOpenedBox", "type": "component", "width": 120, "height": 120, "opaque": False,
     "children": [graph("bg", 0, 0, 120, 120, "#ffffff33"),
                  graph("icon", 35, 10, 50, 50, "#ffd24a", shape="ellipse"),
                  loader("loaderIcon", 10, 0, 100, 100, visible=False),
                  text("labelPrize", 0, 70, "", 26, w=120, color="#ffffff")]},
    {"name": "PrizeBestPrize", "type": "component", "width": 200, "height": 140, "opaque": False,
     "children": [graph("bg", 0, 0, 200, 140, "#ffffff22"),
                  text("caption", 0, 0, "大奖", 24, w=200, color="#ffe27a"),
                  loader("cc_loaderBestPrizeIcon", 50, 36, 100, 100)]},
    {"name": "PanelPrize", "type": "component", "width": W, "height": H,
     "children": [
         graph("mask", 0, 0, W, H, "#000000aa"),
         graph("bg", 48, 100, 480, 800, "#2b2346"),
         text("title", 48, 120, "幸运宝箱", 36, w=480, color="#ffffff"),
         {"src": "PrizeBestPrize", "name": "cc_comBestPrize", "x": 188, "y": 160},
     ] + prize_boxes() + [
         button("CC_buttonOk", 68, 780, "领取", src=sized(200, 80)),
         button("CC_buttonAd", 308, 780, "再开三个", src=sized(200, 80)),
     ]},
]}


PACKAGES = {"chest": CHEST_PACKAGE, "sign": SIGN_PACKAGE, "vipGift": VIP_PACKAGE, "egg": EGG_PACKAGE,
            "prize": PRIZE_PACKAGE}


def main():
    check = "--check" in sys.argv[1:]
    ok = True
    for name, doc in PACKAGES.items():
        path = os.path.join(WEXA, name, name + "_wex.bytes")
        if os.path.exists(path):
            doc = merged(path, doc["items"])
        ok &= put(path, dump(doc, True), check)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
