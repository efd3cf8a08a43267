#!/usr/bin/env python3
"""Writes the reward panels of the package "channel" (assets/Game/wexa/channel/channel_wex.bytes):

- PanelInviteReward, the list of invitation goals, and its list item CustomInviteRewardItem
  (controller "c1": goal not reached, reward to take, reward taken);
- PanelLaunchReward, the side-bar reward with the eleven title artworks;
- PanelLocalBanner (its strip LocalBannerStrip) and PanelLocalInterstitial, the game-drawn
  native ads;
- PanelTryToPlay, the reward cross-promotion list, with its entry CustomTryPlayWechat, the
  single cross-promotion icon ViewJumpGameSingle and the empty ViewIconHutuiWechat;
- the channel apps' guides and more-games panels: PanelFindMeBaidu, PanelFindMeDouyin,
  PanelFindmeToutiao, PanelFindMeWeixin, PanelAddToDesktopDouyin, PanelFriendHutui,
  PanelMoreGameOppo and PanelMoreGameOppoDown;

and in the package "main" (assets/Game/wexa/main/main_wex.bytes) the video share panel
PanelShare (controller "time"; its picture holder is main's CustomMaskLoader) and the
list entries of the daily-quest, kennel, recruit and upgrade screens: CustomItemDailyQuest,
CustomItemDogHouse, CustomItemRecruit and CustomItemUpgrade.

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


# ---- game-drawn native ads ---------------------------------------------------------------------


def ad_nodes(x, y, w):
    """The picture, the default picture with its description, and the three texts."""
    # They let taps through to the click areas beneath.
    off = {"touchable": False}
    return [
        loader("cc_spriteDefaultAdvIcon", x, y, 100, 100, visible=False, **off),
        text("cc_labelDefaultAdvDesc", x + 110, y, "", 20, w=w - 230, visible=False, **off),
        loader("cc_advIcon", x, y, 100, 100, **off),
        text("cc_advTitle", x + 110, y, "", 24, w=w - 230, **off),
        text("cc_advDesc", x + 110, y + 36, "", 20, w=w - 230, color="#666666", **off),
        text("cc_advOrigin", x + 110, y + 70, "", 16, w=w - 230, color="#999999", **off),
    ]


def area(w, h):
    """The name of the see-through click area of that size."""
    return "AdClickArea%dx%d" % (w, h)


def local_banner_strip():
    w, h = W, 140
    return {
        "name": "LocalBannerStrip", "type": "component", "width": w, "height": h,
        "children": [graph("bg", 0, 0, w, h, "#ffffff"),
                     button("cc_buttonPanel", 0, 0, "", src=area(W, 140))] + ad_nodes(20, 20, w) + [
            button("CC_btnClick", w - 120, 44, "查看", src=sized(100, 52)),
            button("cc_button_close", w - 40, 0, "X", src=sized(40, 40)),
        ],
    }


def panel_local_banner():
    return {
        "name": "PanelLocalBanner", "type": "component", "width": W, "height": H,
        "children": [
            button("cc_buttonFull", 0, 0, "", src=area(W, H)),
            {"src": "LocalBannerStrip", "name": "CC_comBanner", "x": 0, "y": H - 140},
        ],
    }


def panel_local_interstitial():
    x, y, w = 48, 300, 480
    return {
        "name": "PanelLocalInterstitial", "type": "component", "width": W, "height": H,
        "children": [
            graph("bg", x, y, w, 360, "#ffffff", touchable=False),
            button("cc_buttonPanel", x, y, "", src=area(480, 360)),
            button("cc_buttonPanelSmall", x + 20, y + 20, "", src=area(440, 140)),
        ] + ad_nodes(x + 20, y + 20, w) + [
            # SCREEN mode: a tap anywhere but on the two buttons above it counts.
            button("cc_buttonFull", 0, 0, "", src=area(W, H)),
            button("cc_btnClick", x + 140, y + 260, "查看详情", src=sized(200, 64)),
            button("cc_button_close", x + w - 60, y, "X", src=sized(60, 60)),
        ],
    }


# ---- cross-promotion -----------------------------------------------------------------------


def custom_try_play_wechat():
    w, h = 150, 190
    return {
        "name": "CustomTryPlayWechat", "type": "component", "width": w, "height": h,
        "children": [
            graph("bg", 0, 0, w, h, "#fff3d6"),
            loader("CC_loaderIcon", 15, 10, 120, 120),
            {"kind": "group", "name": "CC_groupReward", "x": 15, "y": 140},
        ] + image("CC_loaderItemIcon", 15, 140, 40, 40, color="#ffd24a") + [
            text("CC_labelItemAmount", 60, 148, "0", 22, w=75),
        ],
    }


def panel_try_to_play():
    return {
        "name": "PanelTryToPlay", "type": "component", "width": W, "height": H,
        "children": [
            graph("bg", 28, 160, 520, 700, "#3b2a5a"),
            text("title", 28, 180, "有奖互推", 34, w=520, color="#ffffff"),
            button("cc_button_close", 478, 168, "X", src=sized(60, 60)),
            {"kind": "list", "name": "cc_list", "x": 48, "y": 250, "width": 480, "height": 590,
             "layout": "flowHorizontal", "lineGap": 12, "columnGap": 15, "selectionMode": "none",
             "defaultItem": "CustomTryPlayWechat"},
        ],
    }


def view_jump_game_single():
    return {"name": "ViewJumpGameSingle", "type": "component", "width": 110, "height": 110,
            "children": [loader("CC_loaderIcon", 5, 5, 100, 100)]}


# ---- the channel apps' guides and more-games panels --------------------------------------------


def guide_panel(name, title, close, icons):
    children = [graph("bg", 48, 200, 480, 600, "#2b2346"),
                text("title", 48, 220, title, 30, w=480, color="#ffffff"),
                loader("cc_image", 88, 280, 400, 300)]
    children += [loader("cc_" + n, 108 + 200 * i, 600, 160, 160) for i, n in enumerate(icons)]
    if close == "button":
        children.append(button("CC_buttonClose", 468, 210, "X", src=sized(60, 60)))
    else:
        children += image("CC_buttonClose", 468, 210, 50, 50, color="#999999")
    return {"name": name, "type": "component", "width": W, "height": H, "children": children}


def empty_panel(name, title):
    return {"name": name, "type": "component", "width": W, "height": H,
            "children": [graph("bg", 48, 200, 480, 600, "#2b2346"),
                         text("title", 48, 220, title, 30, w=480, color="#ffffff")]}


def panel_more_game_oppo():
    p = empty_panel("PanelMoreGameOppo", "更多游戏")
    p["children"] += image("cc_button_close", 468, 210, 50, 50, color="#999999") + [
        {"kind": "list", "name": "cc_list", "x": 68, "y": 280, "width": 440, "height": 500, "layout": "column",
         "selectionMode": "none"}]
    return p


ITEMS += sized_buttons([(100, 52), (40, 40), (200, 64)]) + [
    button_item(area(w, h), w, h, "#ffffff00") for w, h in [(W, 140), (W, H), (480, 360), (440, 140)]] + [
    local_banner_strip(),
    panel_local_banner(),
    panel_local_interstitial(),
    custom_try_play_wechat(),
    panel_try_to_play(),
    view_jump_game_single(),
    {"name": "ViewIconHutuiWechat", "type": "component", "width": 110, "height": 110, "children": []},
    guide_panel("PanelFindMeBaidu", "找到我", "image", []),
    guide_panel("PanelFindMeDouyin", "找到我", "button", ["game_icon"]),
    guide_panel("PanelFindmeToutiao", "找到我", "button", ["game_icon1", "game_icon2"]),
    guide_panel("PanelFindMeWeixin", "找到我", "image", ["game_icon1", "game_icon2"]),
    guide_panel("PanelAddToDesktopDouyin", "添加到桌面", "image", ["game_icon"]),
    empty_panel("PanelFriendHutui", "互推"),
    panel_more_game_oppo(),
    empty_panel("PanelMoreGameOppoDown", "更多游戏"),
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
    entry("CustomItemUpgrade", 140,
          ["textName", "textLevel", "textLevelAdd", "textAbility", "textAbilityAdd", "textMoneyAmount"],
          ["loaderIcon", "loaderMoneyIcon"], ["groupMoney"], ["buttonUpgrade"]),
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
