#!/usr/bin/env python3
"""Writes the reward panels of the package "channel" (assets/Game/wexa/channel/channel_wex.bytes):

- PanelInviteReward, the list of invitation goals, and its list item CustomInviteRewardItem
  (controller "c1": goal not reached, reward to take, reward taken);
- PanelLaunchReward, the side-bar reward with the eleven title artworks;

and in the package "main" (assets/Game/wexa/main/main_wex.bytes) the video share panel
PanelShare (controller "time"; its picture holder is main's CustomMaskLoader) and the
list entries of the daily-quest, kennel and recruit screens: CustomItemDailyQuest,
CustomItemDogHouse and CustomItemRecruit.

Items of the same name are replaced in place and new ones go at the end, so the items
written by hand (the privacy panels) stay. The node helpers and the writer are those of
the secondary panels' and the reward panels' scripts.

Run from the repository root:  python3 tools/channelpanels/make_channel_panels.py [--check]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "gamepanels"))
sys.path.insert(0, os.path.join(HERE, "..", "rewardpanels"))
from make_game_panels import (W, H, WEXA, button, button_item, dump, graph, merged, put,  # noqa: E402
                              shown_on, sized, sized_buttons, text)
from make_reward_panels import image, loader  # noqa: E402

GOAL_PAGES = ["todo", "receive", "done"]


def custom_invite_reward_item():
    w, h = 480, 120
    return {
        "name": "CustomInviteRewardItem", "type": "component", "width": w, "height": h,
        "controllers": [{"name": "c1", "pages": GOAL_PAGES, "selected": 0}],
        "children": [
            graph("bg", 0, 0, w, h, "#fff3d6"),
            loader("cc_loaderIcon", 10, 10, 80, 80),
            text("cc_labelRewardCount", 10, 90, "0", 20, w=80),
            text("cc_labelName", 100, 14, "", 26),
            text("cc_labelDesc", 100, 50, "邀请好友进入游戏", 20, color="#666666"),
            text("cc_labelProgress", 100, 80, "", 20, color="#d04020"),
            dict(button("cc_buttonInvite", 330, 34, "去邀请", src=sized(130, 52)), gears=shown_on("c1", [0])),
            dict(button("cc_buttonReceive", 330, 34, "领取", src="InviteReceiveButton"), gears=shown_on("c1", [1])),
            dict(button("cc_buttonInviteOk", 330, 34, "已领取", src="InviteDoneButton"), gears=shown_on("c1", [2])),
        ],
    }


def panel_invite_reward():
    return {
        "name": "PanelInviteReward", "type": "component", "width": W, "height": H,
        "children": [
            graph("bg", 28, 120, 520, 800, "#3b2a5a"),
            text("title", 28, 140, "邀请有奖", 34, w=520, color="#ffffff"),
            button("cc_buttonBack", 478, 128, "X", src=sized(60, 60)),
            {"kind": "list", "name": "cc_listItems", "x": 48, "y": 220, "width": 480, "height": 680,
             "layout": "column", "lineGap": 12, "selectionMode": "none", "defaultItem": "CustomInviteRewardItem"},
        ],
    }


TITLE_COLOURS = ["#ff7a59", "#ffb347", "#ffd24a", "#9be15d", "#4ecdc4", "#45b7d1", "#6c8cff", "#a37cff",
                 "#e07bd1", "#ff8fab", "#c0c0c0"]


def panel_launch_reward():
    titles = []
    for i, colour in enumerate(TITLE_COLOURS):
        # One artwork per title: 01 shows until the channel's game name picks another.
        nodes = image("cc_imageGameName%02d" % (i + 1), 138, 170, 300, 90, color=colour)
        for n in nodes:
            n["visible"] = i == 0
        titles += nodes
    return {
        "name": "PanelLaunchReward", "type": "component", "width": W, "height": H,
        "children": [graph("bg", 48, 140, 480, 640, "#2b2346")] + titles + [
            text("tip", 48, 290, "从侧边栏进入游戏可领取", 26, w=480, color="#ffffff"),
            loader("cc_nodeReward", 188, 350, 200, 200),
            button("cc_button", 163, 600, "进入侧边栏", src=sized(250, 72)),
            button("cc_buttonClose", 458, 150, "X", src=sized(60, 60)),
        ],
    }


ITEMS = sized_buttons([(60, 60), (130, 52), (250, 72)]) + [
    button_item("InviteReceiveButton", 130, 52, "#e07b1a", font=24),
    button_item("InviteDoneButton", 130, 52, "#9a9a9a", font=24),
    custom_invite_reward_item(),
    panel_invite_reward(),
    panel_launch_reward(),
]


# ---- list entries of "main" ------------------------------------------------------------------


def entry(name, h, texts, loaders, groups, buttons, extra=None):
    w = 500
    children = [graph("bg", 0, 0, w, h, "#fff3d6")]
    children += [loader("cc_" + n, 10 + 90 * i, 10, 80, 80) for i, n in enumerate(loaders)]
    children += [{"kind": "group", "name": "cc_" + n, "x": 100, "y": 10 + 30 * i} for i, n in enumerate(groups)]
    children += [text("cc_" + n, 100 + 120 * (i % 2), 10 + 26 * (i // 2), "", 20) for i, n in enumerate(texts)]
    children += extra or []
    children += [button("cc_" + n, 370, 8 + 58 * i, n[6:], src=sized(120, 50)) for i, n in enumerate(buttons)]
    return {"name": name, "type": "component", "width": w, "height": h, "children": children}


MAIN_ITEMS = sized_buttons([(120, 50), (200, 64), (60, 60)]) + [
    {"name": "DailyQuestProgress", "type": "progressBar", "width": 240, "height": 20, "min": 0, "max": 100, "value": 0,
     "children": [graph("bgBar", 0, 0, 240, 20, "#553311"), graph("bar", 0, 0, 240, 20, "#ffb300")]},
    entry("CustomItemDailyQuest", 140,
          ["textName1", "textCount", "textName2", "textRewardMoney", "textProgress"],
          ["loaderRewardMoneyIcon"], ["groupReceiveMoney"], ["buttonReceive"],
          image("cc_spriteOk", 420, 70, 50, 50, color="#3cb371") +
          [{"src": "DailyQuestProgress", "name": "cc_progressBar", "x": 100, "y": 110}]),
    entry("CustomItemDogHouse", 190, ["labelName", "labelAddTip", "labelAdd", "labelCountDown"], ["loaderIcon"], [],
          ["buttonFollow", "buttonAdAdopt", "buttonPutBack"]),
    entry("CustomItemRecruit", 190,
          ["textName", "textLevel", "textLevelAdd", "textCarryCount", "textCarryCountAdd", "textSpeedCount",
           "textSpeedCountAdd", "textUnlockTip", "textMoneyAmount"],
          ["loaderIcon", "loaderMoneyIcon"], ["groupLevel", "groupCarry", "groupSpeed", "groupMoney"],
          ["buttonRecruit", "buttonUpgrade"]),
    {"name": "PanelShare", "type": "component", "width": W, "height": H,
     "controllers": [{"name": "time", "pages": ["recording", "recorded"], "selected": 0}],
     "children": [
         graph("bg", 48, 140, 480, 720, "#2b2346"),
         text("title", 48, 160, "分享录屏", 34, w=480, color="#ffffff"),
         {"src": "CustomMaskLoader", "name": "cc_maskLoader", "x": 88, "y": 220, "width": 400, "height": 400},
         button("cc_button_play", 238, 370, "▶", src=sized(120, 50)),
         button("cc_btn_share", 188, 680, "分享视频", src=sized(200, 64)),
         button("cc_button_close", 458, 150, "X", src=sized(60, 60)),
     ]},
]


def main():
    check = "--check" in sys.argv[1:]
    ok = True
    # "channel" keeps its hand-written layout without a final newline; "main" ends in one.
    for pkg, items, newline in (("channel", ITEMS, False), ("main", MAIN_ITEMS, True)):
        path = os.path.join(WEXA, pkg, pkg + "_wex.bytes")
        ok &= put(path, dump(merged(path, items), newline), check)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
