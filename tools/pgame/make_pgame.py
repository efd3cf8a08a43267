#!/usr/bin/env python3
"""Writes the main game panel's items into the UI package "pgame"
(assets/Game/wexa/pgame/pgame_wex.bytes).

The items this script owns (OWNED) are replaced or appended as whole entries of
"items"; every other entry stays as it is, in place, so hand-made and other tools'
items merge line by line. Run it from the repository root:

    python3 tools/pgame/make_pgame.py

The node names are those PanelGame binds (ui/hud/PanelGameNodes.h); the layout is a
plain placeholder on the 576 x 1024 design.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PGAME = os.path.join(ROOT, "assets/Game/wexa/pgame/pgame_wex.bytes")


def text(name, x, y, t="", size=22, w=None):
    n = {"kind": "text", "name": name, "x": x, "y": y, "text": t, "fontSize": size, "color": "#ffffff"}
    if w:
        n.update({"width": w, "autoSize": "none", "height": size + 6})
    return n


def button(name, x, y, title="", src="Button", **extra):
    n = {"src": src, "name": name, "x": x, "y": y, "title": title}
    n.update(extra)
    return n


def com(name, x, y, w, h, **extra):
    n = {"kind": "component", "name": name, "x": x, "y": y, "width": w, "height": h}
    n.update(extra)
    return n


def group(name, x=0, y=0):
    return {"kind": "group", "name": name, "x": x, "y": y}


def graph(name, x, y, w, h, color="#000000", shape="rect", **extra):
    n = {"kind": "graph", "name": name, "x": x, "y": y, "width": w, "height": h, "shape": shape, "fillColor": color}
    n.update(extra)
    return n


def image(name, x, y, w=48, h=48, **extra):
    n = {"kind": "image", "name": name, "x": x, "y": y, "width": w, "height": h}
    n.update(extra)
    return n


def bg(w, h, color):
    return graph("bg", 0, 0, w, h, color)


# ---- small items -----------------------------------------------------------------

def mode_button_item():
    return {
        "name": "ModeButton", "type": "button", "width": 120, "height": 120,
        "controllers": [{"name": "button", "pages": ["up", "down"], "selected": 0}],
        "children": [
            bg(120, 120, "#2d6cdf"),
            {"kind": "loader", "name": "icon", "x": 20, "y": 6, "width": 80, "height": 80, "fill": "scale"},
            {"kind": "text", "name": "title", "x": 0, "y": 86, "width": 120, "height": 28, "text": "",
             "fontSize": 20, "align": "center", "autoSize": "none", "color": "#ffffff"},
            graph("spriteAdIcon", 84, 4, 32, 24, "#ffcc00", visible=False),
            graph("currFlag", 0, 0, 120, 6, "#55ff55", visible=False),
            graph("newFlag", 4, 4, 28, 20, "#ff4444", visible=False),
        ],
    }


def titled_button_item(name, w, h, color, extra_children):
    return {
        "name": name, "type": "button", "width": w, "height": h,
        "controllers": [{"name": "button", "pages": ["up", "down"], "selected": 0}],
        "children": [bg(w, h, color),
                     {"kind": "text", "name": "title", "x": 0, "y": h // 2 - 14, "width": w, "height": 28, "text": "",
                      "fontSize": 22, "align": "center", "autoSize": "none", "color": "#ffffff"}] + extra_children,
    }


def progress_item():
    return {
        "name": "ProgressEated", "type": "progressBar", "width": 300, "height": 28, "min": 0, "max": 100,
        "value": 0, "titleType": "percent",
        "children": [bg(300, 28, "#333333"), graph("bar", 0, 0, 300, 28, "#55cc55"),
                     {"kind": "text", "name": "title", "x": 0, "y": 2, "width": 300, "height": 24, "text": "0%",
                      "fontSize": 20, "align": "center", "autoSize": "none", "color": "#ffffff"}],
    }


# ---- the mode HUD widgets (small-man and flying-saucer modes) -----------------------

def mode_bar_item():
    # The bar of the mode widgets: a percentage without a title.
    return {"name": "ProgressModeBar", "type": "progressBar", "width": 230, "height": 22, "min": 0, "max": 100,
            "value": 0, "children": [bg(230, 22, "#333333"), graph("bar", 0, 0, 230, 22, "#55aaee")]}


def mode_exp_item(name, color):
    # The level ("Lv1") and the experience towards the next level; the energy boxes are
    # bound by the widget but not shown.
    return {"name": name, "type": "component", "width": 300, "height": 30, "opaque": False,
            "children": [bg(300, 30, color),
                         text("cc_labelLevel", 4, 2, "Lv1", 22, w=64),
                         {"src": "ProgressModeBar", "name": "cc_progressBarExp", "x": 66, "y": 4},
                         {"src": "ComMaxEnergy", "name": "cc_comMaxEnergy", "x": 0, "y": 0, "visible": False},
                         {"src": "ComCurEnergy", "name": "cc_comCurEnergy", "x": 0, "y": 0, "visible": False}]}


def mode_energy_item():
    return {"name": "CustomMode19EnergyProgress", "type": "component", "width": 300, "height": 56, "opaque": False,
            "children": [bg(300, 56, "#553333"),
                         text("cc_labelLevel", 4, 2, "能量值：100", 20, w=292),
                         {"src": "ProgressModeBar", "name": "cc_progressBarExp", "x": 35, "y": 30}]}


def mode_score_item(name, color):
    return {"name": name, "type": "component", "width": 200, "height": 40, "opaque": False,
            "children": [bg(200, 40, color), text("CC_labelCurScore", 8, 6, "当前分数:0", 22, w=184)]}


# ---- the upgrade component (hole upgrades and shooter units) ----------------------------------

def upgrade_button(kind, x, labels):
    """One upgrade button with its labels and its ad and cost groups."""
    out = [button("cc_buttonLvup" + kind if not kind.startswith("Shoot") else "cc_button" + kind, x, 20, "")]
    for i, label in enumerate(labels):
        out.append(text("cc_" + label, x, 90 + 26 * i, "", 18))
    return out


def com_upgrade_item():
    ch = []
    x = 0
    for kind, labels, groups in [
        ("Speed", ["labelCostSpeed", "labelLevelSpeed"], ["groupAdSpeed", "groupCostSpeed"]),
        ("Radius", ["labelAdRadius", "labelCostRadius", "labelLevelRadius"], ["groupAdRadius", "groupCostRadius"]),
        ("Capacity", ["labelCostCapacity", "labelLevelCapacity"], ["groupAdCapacity", "groupCostCapacity"]),
        ("Timer", ["labelAdTimer", "labelCostTimer", "labelLevelUpTImer"], ["groupAdTimer", "groupCostTimer"]),
        ("Power", ["labelAdPower", "labelCostPower", "labelLevelPower", "labelLevelPowerName"],
         ["groupAdPower", "groupCostPower"]),
    ]:
        for g in groups:
            ch.append(group("cc_" + g, x, 0))
        ch.extend(upgrade_button(kind, x, labels))
        if kind == "Power":
            ch.append(image("cc_spriteLvUpPowerIcon", x + 8, 24))
            ch.append(image("cc_spriteLvUpPowerIconNewYearDinner", x + 8, 24, visible=False))
        x += 112
    x = 0
    for kind, labels in [
        ("ShootAddUnit", ["labelAdShootAddUnit", "labelCostShootAddUnit", "labelLevelUpShootAddUnit"]),
        ("ShootMergeUnit", ["labelAdShootMergeUnit", "labelCostShootMergeUnit", "labelLevelUpShootMergeUnit"]),
        ("ShootFasterUnit", ["labelAdShootFasterUnit", "labelCostShootFasterUnit", "labelLevelUpShootFasterUnit",
                             "labelInfoShootFasterUnit"]),
        ("ShootBiggerUnit", ["labelAdShootBiggerUnit", "labelCostShootBiggerUnit", "labelLevelUpShootBiggerUnit",
                             "labelInfoShootBiggerUnit"]),
    ]:
        ch.append(group("cc_groupAd" + kind, x, 200))
        ch.append(group("cc_groupCost" + kind, x, 200))
        ch.append(button("cc_button" + kind, x, 200, "", visible=False))
        for i, label in enumerate(labels):
            ch.append(text("cc_" + label, x, 270 + 24 * i, "", 16))
        x += 140
    return {"name": "ComUpgrade", "type": "component", "width": 576, "height": 380, "opaque": False,
            "children": ch}


# What each mode button says; modes without a name of their own show their number.
MODE_NAMES = {0: "经典", 12: "甜甜圈", 13: "对战", 14: "打Boss", 15: "恐龙", 18: "小人", 19: "飞碟",
              20: "打Boss", 22: "打Boss", 24: "打Boss", 26: "打Boss", 28: "打Boss", 31: "射击"}


def mode_name(m):
    return MODE_NAMES.get(m, "模式%d" % m)


def mode_button(name, m):
    return {"src": "ModeButton", "name": name, "title": mode_name(m), "icon": "ui://base/icon_mode%d" % m}


def com_mode_btns_item():
    main_items = [mode_button("CC_buttonStartMode%d" % m, m) for m in range(32)]
    top_items = [mode_button("CC_buttonStartMode%d_top" % m, m) for m in (13, 14, 26, 0)]
    return {
        "name": "ComModeBtns", "type": "component", "width": 576, "height": 760, "opaque": False,
        "children": [
            bg(576, 760, "#1b1b2f"),
            {"kind": "list", "name": "CC_topBtnModeList", "x": 28, "y": 10, "width": 520, "height": 130,
             "layout": "row", "columnGap": 10, "selectionMode": "none", "items": top_items},
            {"kind": "list", "name": "cc_btnModeList", "x": 28, "y": 150, "width": 520, "height": 600,
             "layout": "flowHorizontal", "columnCount": 4, "lineGap": 10, "columnGap": 10, "selectionMode": "none",
             "items": main_items},
        ],
    }


def com_continue_item():
    return {"name": "ComContinue", "type": "component", "width": 576, "height": 1024,
            "children": [graph("bg", 0, 0, 576, 1024, "#00000088"),
                         # Its y names its bottom edge (pivot at the bottom, as anchor), so the
                         # panel's place near the design's bottom keeps the whole button on screen.
                         button("CC_buttonContinueGame", 188, 884, "继续", pivot=[0, 1], pivotAsAnchor=True)]}


def com_stage_title_item():
    # The stage number between its caption's two halves: "第" 2 "关".
    return {"name": "ComStageTitle", "type": "component", "width": 200, "height": 36, "opaque": False,
            "children": [text("captionBefore", 30, 2, "第", 26),
                         dict(text("cc_labelStage", 60, 2, "1", 26, w=80), align="center"),
                         text("captionAfter", 144, 2, "关", 26)]}


def energy_item(name, label):
    return {"name": name, "type": "component", "width": 160, "height": 30, "opaque": False,
            "children": [text(label, 10, 4, "0", 20)]}


def com_fish_boss_attack_item():
    ch = [bg(576, 200, "#402020")]
    for i in range(1, 5):
        ch.append(button("cc_buttonAttackFishBoss%d" % i, 10 + 110 * (i - 1), 20, "", src="ButtonAttack"))
    ch.append(button("cc_buttonAdAttackFishBoss", 450, 20, "", src="ButtonAttack"))
    ch.append(image("cc_imageFightFishGuide", 240, 120))
    ch.append(text("startFightTip", 150, 160, "点击按钮攻击", 22))
    return {"name": "ComFishBossAttack", "type": "component", "width": 576, "height": 200, "opaque": False,
            "children": ch}


def com_fish_boss_info_item():
    # The eat phase's clock of the boss fights.
    return {"name": "ComFishBossInfo", "type": "component", "width": 576, "height": 80, "opaque": False,
            "children": [text("labelLeftTime", 248, 24, "", 28)]}


def com_guide_item():
    return {"name": "ComGuide", "type": "component", "width": 576, "height": 1024, "opaque": False,
            "children": [com("cc_comGuideMask", 0, 0, 576, 1024),
                         graph("cc_graphGuideHole", 238, 462, 100, 100, "#ffffff", shape="ellipse"),
                         com("cc_comHandClick", 288, 512, 80, 80)]}


# Buttons with a countdown text "label" (hidden until a cooldown or a chest runs).
COUNTDOWN_BUTTONS = {"CC_buttonInfiniteCapacityAd", "CC_buttonCapacityAd", "CC_buttonHoleScaleAd",
                     "CC_buttonHoleUpSell", "CC_buttonHaveAttractAd", "CC_buttonSuperDoubleMode19",
                     "CC_buttonXiFuAd", "CC_buttonMode18AddSpeedAd", "cc_buttonShootAutoPressSpeed",
                     "cc_buttonSilverChest", "cc_buttonGoldChest", "cc_buttonDiamondChest"}


# What the side buttons say.
SIDE_TITLES = {
    "CC_buttonInfiniteCapacityAd": "无限容量", "CC_buttonCapacityAd": "容量", "CC_buttonHoleScaleAd": "变大",
    "CC_buttonHoleUpSell": "升级", "CC_buttonAdAddTime": "加时间", "cc_buttonAdAddSpeed": "加速",
    "CC_buttonHaveAttractAd": "磁铁", "CC_buttonSuperDoubleMode19": "超级加倍", "cc_buttonAdStartStronger": "强力开局",
    "cc_buttonAdAddScaleLv5": "变大5级", "cc_buttonAdAddSpeedLv10": "加速10级", "cc_buttonAdPrizeBox": "宝箱",
    "CC_buttonXiFuAd": "吸附", "CC_buttonMode18AddSpeedAd": "加速",
    "cc_buttonSilverChest": "银宝箱", "cc_buttonGoldChest": "金宝箱", "cc_buttonDiamondChest": "钻石宝箱",
    "cc_buttonSign": "签到", "cc_buttonVipGift": "礼包", "CC_buttonInviteReward": "邀请", "CC_buttonLaunchReward": "启动奖励",
    "CC_buttonRewardJump": "推荐", "CC_buttonSetting": "设置", "CC_buttonAddDesktop": "添加桌面",
    "CC_buttonLeisure": "休闲", "CC_buttonShare": "分享", "CC_buttonVideoShare": "", "cc_buttonDouyinFollow": "关注",
    "cc_buttonRank": "排行",
}


def com_rank_tip_item():
    """The battle rank list's five rows, under the time and kill texts: name and count."""
    rows = []
    for i in range(1, 6):
        y = 90 + 22 * (i - 1)
        rows += [text("labelRankName%d" % i, 6, y, "", 18, w=120), text("labelRankCount%d" % i, 130, y, "", 18, w=56)]
    return {"name": "ComRankTip", "type": "component", "width": 190, "height": 200, "opaque": False, "children": rows}


def panel_game_item():
    ch = []
    ch.append({"src": "ui://pgame/CustomJoyStick", "name": "cc_joystick", "x": 0, "y": 0})
    # Counters and title bar.
    ch += [
        group("cc_groupTitleBar", 0, 0),
        {"src": "ui://base/CustomGoldBarMain", "name": "cc_LRT_comMoney", "x": 10, "y": 10},
        {"src": "ui://base/CustomDiamondBarMain", "name": "cc_LRT_comDiamond", "x": 10, "y": 60, "visible": False},
        {"src": "ui://pgame/CustomMode18Score", "name": "cc_LRT_comMode18Score", "x": 10, "y": 110, "visible": False},
        {"src": "ui://pgame/CustomMode19Score", "name": "cc_LRT_comMode19Score", "x": 10, "y": 110, "visible": False},
        {"src": "ComStageTitle", "name": "cc_comStageTitle", "x": 188, "y": 10},
        {"src": "ProgressEated", "name": "cc_progressBarEated", "x": 138, "y": 50},
        # The energy labels show with their boxes only.
        {"src": "ComCurEnergy", "name": "cc_comCurEnergy", "x": 400, "y": 90, "visible": False},
        {"src": "ComMaxEnergy", "name": "cc_comMaxEnergy", "x": 400, "y": 124, "visible": False},
        {"src": "ui://pgame/CustomMode18ExpProgress", "name": "cc_comMode18Exp", "x": 138, "y": 84, "visible": False},
        {"src": "ui://pgame/CustomMode19ExpProgress", "name": "cc_comMode19Exp", "x": 138, "y": 84, "visible": False},
        {"src": "ui://pgame/CustomMode19EnergyProgress", "name": "cc_comMode19Energy", "x": 138, "y": 120,
         "visible": False},
        {"src": "ComMoneyTip", "name": "cc_comMoneyTip", "x": 10, "y": 160, "visible": False},
        {"src": "ComDiamondTip", "name": "cc_comDiamondTip", "x": 10, "y": 200, "visible": False},
    ]
    # Mode displays and boss-fight controls.
    ch += [
        {"src": "ComRankTip", "name": "cc_comRankTip", "x": 380, "y": 160, "visible": False},
        text("cc_lableDuiZhanLeftTime", 390, 170, "", 20),
        text("cc_labelDuiZhanKillEnemyCount", 390, 200, "", 20),
        text("cc_labelDuiZhanStargeCondition", 390, 230, "", 20),
        com("cc_comSmallManLeftTime", 200, 150, 176, 40, visible=False),
        text("cc_lableSmallManLeftTime", 210, 156, "", 22),
        {"src": "ComDonutCollectTip", "name": "cc_comDonutCollectTip", "x": 376, "y": 90, "visible": False},
        {"src": "ComFishBossInfo", "name": "cc_comFishBossInfo", "x": 0, "y": 150, "visible": False},
        {"src": "ComFishBossAttack", "name": "cc_comFishBossAttack", "x": 0, "y": 790, "visible": False},
        {"src": "ProgressEated", "name": "cc_comFightBossHpProgress", "x": 138, "y": 240, "visible": False},
        com("cc_comFishBossAttackTip", 100, 420, 376, 80, visible=False),
        graph("cc_graphFishBossAttackTipReferPos", 288, 460, 4, 4, "#00000000"),
        button("CC_buttonShowFightStart", 188, 800, "开战", visible=False),
        com("cc_comClickShootTip", 138, 700, 300, 60, visible=False),
        button("CC_buttonAttackVerrin", 188, 760, "", visible=False),
        button("CC_buttonAttackNewYearDinner", 188, 760, "", visible=False),
        com("cc_comVerrinResultTip", 138, 400, 300, 100, visible=False),
        text("CC_labelClickShootTipNewYearDinner", 160, 680, "", 22),
        {"src": "ComMainGameCountDown", "name": "cc_comMainGameCountDown", "x": 238, "y": 90, "visible": False},
        com("cc_comAttemptInfo", 380, 90, 190, 40, visible=False),
        text("cc_labelAttemptCount", 390, 96, "", 20),
    ]
    # Rewarded-ad buttons, chest and channel buttons (left and right columns).
    ch += [group("cc_groupBtnLeft", 0, 260), group("cc_groupBtnRight", 376, 260)]
    left = ["CC_buttonInfiniteCapacityAd", "CC_buttonCapacityAd", "CC_buttonHoleScaleAd", "CC_buttonHoleUpSell",
            "CC_buttonAdAddTime", "cc_buttonAdAddSpeed", "CC_buttonHaveAttractAd", "CC_buttonSuperDoubleMode19",
            "cc_buttonAdStartStronger", "cc_buttonAdAddScaleLv5", "cc_buttonAdAddSpeedLv10", "cc_buttonAdPrizeBox",
            "CC_buttonXiFuAd", "CC_buttonMode18AddSpeedAd"]
    for i, name in enumerate(left):
        src = "ButtonCountdown" if name in COUNTDOWN_BUTTONS else "Button"
        ch.append(button(name, 0, 260 + 20 * i, SIDE_TITLES.get(name, ""), src=src, visible=False))
    right = ["cc_buttonSilverChest", "cc_buttonGoldChest", "cc_buttonDiamondChest", "cc_buttonSign",
             "cc_buttonVipGift", "CC_buttonInviteReward", "CC_buttonLaunchReward", "CC_buttonRewardJump",
             "CC_buttonAddDesktop", "CC_buttonLeisure", "CC_buttonShare", "CC_buttonVideoShare",
             "cc_buttonDouyinFollow", "cc_buttonRank"]
    for i, name in enumerate(right):
        src = ("ButtonVideoShare" if name == "CC_buttonVideoShare"
               else "ButtonCountdown" if name in COUNTDOWN_BUTTONS else "Button")
        ch.append(button(name, 376, 260 + 20 * i, SIDE_TITLES.get(name, ""), src=src, visible=False))
    # The settings button has no rule that hides it: it stays in the top-right corner.
    ch.append(button("CC_buttonSetting", 494, 8, "设置", src="ButtonSetting"))
    ch.append(button("CC_buttonPrivacy", 376, 560, "", src="ButtonPrivacy", visible=False))
    ch.append(com("CC_comJumpSingle", 376, 600, 190, 100))
    # Start page.
    ch += [
        button("cc_buttonResetStage", 10, 560, "重置", visible=False),
        button("CC_buttonChangeScaleView", 10, 620, "", src="ButtonScaleView", visible=False),
        button("CC_buttonSkin", 10, 680, "皮肤"),
        button("CC_buttonLeftModeChange", 10, 740, "模式", visible=False),
        button("cc_buttonMoreMode", 366, 740, "更多模式", visible=False),
        button("cc_buttonShootAutoPressSpeed", 188, 700, "", src="ButtonCountdown", visible=False),
        group("cc_groupLongPressAutoSpeed", 188, 700),
        {"src": "ComShootCoinTip", "name": "cc_comShootCoinTip", "x": 138, "y": 640, "visible": False},
        {"src": "ComUpgrade", "name": "cc_comUpgrade", "x": 0, "y": 640, "visible": False},
        button("cc_buttonStartGame", 188, 880, "滑动开始", visible=False),
        {"src": "ComModeBtns", "name": "cc_comModeBtns", "x": 0, "y": 160},
        {"src": "ComContinue", "name": "cc_graphContinue", "x": 0, "y": 0, "visible": False},
        {"src": "ComGuide", "name": "cc_comGuide", "x": 0, "y": 0, "visible": False},
    ]
    return {"name": "PanelGame", "type": "component", "width": 576, "height": 1024, "opaque": False,
            "children": ch}


def pgame_items():
    return [
        mode_button_item(),
        # A throw button: its eat type's icon, the throws left and the mode-26 power badge.
        titled_button_item("ButtonAttack", 100, 100, "#aa3333",
                           [{"kind": "loader", "name": "loaderAttckIcon", "x": 20, "y": 6, "width": 60, "height": 60,
                             "fill": "scale"},
                            text("label", 4, 70, "", 16),
                            com("comPower", 70, 0, 30, 24, visible=False)]),
        com_fish_boss_info_item(),
        # Mode 26's countdown ring: its fill drains with the clock.
        {"name": "ComMainGameCountDown", "type": "component", "width": 100, "height": 40, "opaque": False,
         "children": [image("circleProgress", 30, 0, 40, 40, fillMethod="radial360", fillAmount=1)]},
        titled_button_item("ButtonCountdown", 200, 64, "#3a7bd5",
                           [dict(text("label", 4, 40, "", 16), visible=False)]),
        titled_button_item("ButtonSetting", 76, 48, "#555555", []),
        titled_button_item("ButtonPrivacy", 180, 50, "#555555",
                           [text("normalText", 10, 12, "隐私", 20), text("qqText", 10, 12, "隐私设置", 20)]),
        # The video button shows one of its three states at a time (the panel picks it).
        titled_button_item("ButtonVideoShare", 180, 50, "#553355",
                           [text("start", 10, 12, "录屏", 20), text("videoing", 10, 12, "录制中", 20),
                            text("publish", 10, 12, "分享录屏", 20)]),
        dict(titled_button_item("ButtonScaleView", 120, 50, "#555555", []),
             controllers=[{"name": "button", "pages": ["up", "down"], "selected": 0},
                          {"name": "state", "pages": ["near", "far"], "selected": 0}]),
        progress_item(),
        com_upgrade_item(),
        com_mode_btns_item(),
        com_continue_item(),
        com_stage_title_item(),
        com_rank_tip_item(),
        energy_item("ComCurEnergy", "cc_labelCurEnergy"),
        energy_item("ComMaxEnergy", "cc_labelMaxEnergy"),
        com_fish_boss_attack_item(),
        com_guide_item(),
        # The shooter's kill box: what is counted ("text1", the stage's place name) and
        # the kills against the kills needed ("labelNum").
        {"name": "ComShootCoinTip", "type": "component", "width": 300, "height": 50, "opaque": False,
         "children": [graph("bg", 0, 0, 300, 50, "#00000066"), text("text1", 12, 12, "数量：", 22),
                      dict(text("labelNum", 150, 12, "0/0", 22, w=138), align="right")]},
        # The donut mode's uncovered clue tips, "uncovered / tips".
        {"name": "ComDonutCollectTip", "type": "component", "width": 190, "height": 80, "opaque": False,
         "children": [graph("bg", 0, 0, 190, 80, "#5A3A8A"), text("title", 10, 8, "线索", 20),
                      text("labelNum", 10, 40, "", 24)]},
        {"name": "ComMoneyTip", "type": "component", "width": 200, "height": 40, "opaque": False,
         "children": [text("label", 10, 6, "", 22)]},
        # The diamonds of the fly-in, "diamond1" onwards.
        {"name": "ComDiamondTip", "type": "component", "width": 200, "height": 40, "opaque": False,
         "children": [image("diamond%d" % i, 0, 0, 32, 32) for i in range(1, 6)]},
        mode_bar_item(),
        mode_score_item("CustomMode18Score", "#224422"),
        mode_score_item("CustomMode19Score", "#224444"),
        mode_exp_item("CustomMode18ExpProgress", "#333355"),
        mode_exp_item("CustomMode19ExpProgress", "#333355"),
        mode_energy_item(),
        panel_game_item(),
    ]


def merge(path, items):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    names = {i["name"] for i in items}
    have = {i["name"] for i in doc["items"]}
    # Entries already there are replaced in place; new ones go at the end.
    out = []
    for i in doc["items"]:
        if i["name"] in names:
            out.append(next(n for n in items if n["name"] == i["name"]))
        else:
            out.append(i)
    out += [i for i in items if i["name"] not in have]
    doc["items"] = out
    text = json.dumps(doc, indent=1, ensure_ascii=False)
    with open(path, encoding="utf-8") as f:
        same = f.read() == text
    if "--check" in sys.argv[1:]:
        if not same:
            print("out of date: " + path)
        return same
    if not same:
        # Written beside and moved in place, so a reader never sees half a package.
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, path)
    return True


def main():
    return 0 if merge(PGAME, pgame_items()) else 1


if __name__ == "__main__":
    sys.exit(main())
