#!/usr/bin/env python3
"""Writes the package items of the boss fights' result panels:

- "main" (assets/Game/wexa/main/main_wex.bytes): PanelResultMainGame, the boss-damage
  result of modes 26 and 28: its "state" pages (0: no skin earned by playing, 1: the
  skin's progress) and "mode" pages (0: mode 26, 1: the others), the skin's two icon
  loaders and progress, the reward, the damage and the ad's reward, OK and the ad button.
- "pgame" (assets/Game/wexa/pgame/pgame_wex.bytes): PanelResultSuccessInFishBoss, the
  fish-boss result: decoration, the title group, the money bar, the reward, OK and the
  doubling button.

An item of the same name is replaced in place and new ones go at the end, so the items
other scripts write stay. The node helpers and the writer are those of the secondary
panels' script.

Run from the repository root:  python3 tools/bosspanels/make_boss_panels.py [--check]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gamepanels"))
from make_game_panels import W, H, WEXA, button, dump, graph, merged, put, shown_on, sized, text  # noqa: E402


def loader(name, x, y, w, h, **extra):
    return dict({"kind": "loader", "name": name, "x": x, "y": y, "width": w, "height": h, "fill": "scale"}, **extra)


def image(name, x, y, w, h, colour):
    return [graph(name + "Shape", x, y, w, h, colour, shape="ellipse", touchable=False),
            {"kind": "image", "name": name, "x": x, "y": y, "width": w, "height": h}]


def panel_result_main_game():
    skin = shown_on("state", [1])
    children = [
        graph("mask", 0, 0, W, H, "#000000aa"),
        graph("frame", 48, 240, 480, 520, "#fff4dc"),
        text("title", 48, 270, "结算", 34, w=480),
        dict(loader("CC_loaderSkinIconBg", 228, 330, 120, 120), **skin),
        dict(loader("CC_loaderSkinIcon", 228, 330, 120, 120), **skin),
        dict(text("CC_labelSkinProgress", 188, 460, "0%", 24, w=200), **skin),
        dict(text("damageCaption", 88, 510, "伤害", 24), **shown_on("mode", [0])),
        dict(text("dinnerCaption", 88, 510, "年夜饭", 24), **shown_on("mode", [1])),
        text("CC_labelDamage", 188, 510, "", 24, w=200),
        text("coinCaption", 88, 560, "金币", 24),
        text("CC_labelRewardCount", 188, 560, "0", 28, w=200),
        {"kind": "group", "name": "CC_groupBtns", "x": 88, "y": 640},
        button("cc_buttonOk", 88, 640, "领取", src=sized(200, 64)),
        button("cc_buttonAd", 300, 640, "三倍", src=sized(200, 64)),
        text("CC_labelAdAddCount", 300, 710, "0", 22, w=200),
    ]
    return {"name": "PanelResultMainGame", "type": "component", "width": W, "height": H,
            "controllers": [{"name": "state", "pages": ["none", "skin"], "selected": 0},
                            {"name": "mode", "pages": ["mainGame", "other"], "selected": 0}],
            "children": children}


def panel_result_success_in_fish_boss():
    children = [graph("mask", 0, 0, W, H, "#000000aa")]
    children += image("cc_imageShine", 138, 180, 300, 300, "#fff3a0")
    for i, x in enumerate((150, 268, 386), 1):
        children += image("cc_imageStar0%d" % i, x, 250, 40, 40, "#ffd24a")
    children += image("cc_imageGoodWord", 188, 320, 200, 60, "#ff9a3a")
    children += [
        {"kind": "group", "name": "cc_groupTitle", "x": 138, "y": 180},
        text("titleText", 138, 400, "挑战成功", 34, w=300),
        {"src": "ui://base/CustomGoldBarMain", "name": "cc_LRT_FishBosscomMoney", "x": 10, "y": 10},
        text("rewardCaption", 138, 480, "获得", 24, w=300),
        text("cc_labelRewardNum", 138, 520, "0", 34, w=300),
        {"kind": "group", "name": "cc_groupBtns", "x": 88, "y": 640},
        button("cc_buttonOk", 88, 640, "领取", src="Button"),
        button("cc_buttonDouble", 308, 640, "多倍", src="Button"),
        graph("CC_graphEffHolder", 288, 300, 4, 4, "#00000000"),
    ]
    return {"name": "PanelResultSuccessInFishBoss", "type": "component", "width": W, "height": H,
            "children": children}


def main():
    check = "--check" in sys.argv[1:]
    ok = True
    # pgame keeps its writer's layout without a final newline; main ends in one.
    for pkg, items, newline in (("main", [panel_result_main_game()], True),
                                ("pgame", [panel_result_success_in_fish_boss()], False)):
        path = os.path.join(WEXA, pkg, pkg + "_wex.bytes")
        ok &= put(path, dump(merged(path, items), newline), check)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
