#!/usr/bin/env python3
"""Writes the object template of the SDK debug panel
(assets/Resources/QKGoldFingerPanel.json), read by qksdk/GoldFinger/QKGoldFingerPanel.

Run it from the repository root:

    python3 tools/sdkui/make_goldfinger_panel.py          # writes the template
    python3 tools/sdkui/make_goldfinger_panel.py --check  # fails when it is out of date

The node names are the ones the panel binds. The layout is plain, on the SDK's
1080-unit-wide design screen: the close bar at the top, the on-screen keyboard at the
bottom, and between them a scroll view with one row per group of controls.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets/Resources/QKGoldFingerPanel.json")

ROW_HEIGHT = 100
CLOSE_HEIGHT = 120
KEY_HEIGHT = 90
KEY_ROWS = [list("1234567890"), list("qwertyuiop"), list("asdfghjkl_"), list("zxcvbnm") + ["DEL", "CLR"]]
WHITE = [1, 1, 1, 1]
DARK = [0.2, 0.2, 0.2, 1]
GREEN = [9 / 255, 110 / 255, 115 / 255, 1]


def rect(anchor_min, anchor_max, pivot, size, pos):
    return {"type": "RectTransform", "fields": {"anchorMin": anchor_min, "anchorMax": anchor_max,
                                                "pivot": pivot, "sizeDelta": size, "anchoredPosition": pos}}


def stretch():
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def image(color):
    return {"type": "Image", "fields": {"color": [round(c, 6) for c in color]}}


def text_comp(text, size=36, color=DARK, alignment=4):
    return {"type": "Text", "fields": {"text": text, "fontSize": size, "alignment": alignment, "color": color}}


def node(name, components, children=None):
    n = {"name": name, "components": components}
    if children:
        n["children"] = children
    return n


def text_node(name, text, size=36, color=DARK, alignment=4):
    return node(name, [stretch(), {"type": "CanvasRenderer"}, text_comp(text, size, color, alignment)])


def button(name, caption, color=GREEN, size=34):
    return node(name, [stretch(), {"type": "CanvasRenderer"}, image(color),
                       {"type": "Button"}],
                [text_node("Text", caption, size, WHITE)])


def label(name, text):
    return text_node(name, text, 34, DARK)


def input_field(name, placeholder):
    return node(name, [stretch(), {"type": "CanvasRenderer"}, image([0.92, 0.92, 0.92, 1]),
                       {"type": "InputField", "fields": {"textComponent": {"ref": "@Text"},
                                                         "placeholder": {"ref": "@Placeholder"}}}],
                [text_node("Placeholder", placeholder, 30, [0.55, 0.55, 0.55, 1], 3),
                 text_node("Text", "", 30, DARK, 3)])


def dropdown(name):
    return node(name, [stretch(), {"type": "CanvasRenderer"}, image([0.92, 0.92, 0.92, 1]),
                       {"type": "Dropdown", "fields": {"captionText": {"ref": "@Label"}, "itemHeight": 80}}],
                [text_node("Label", "", 30, DARK, 3)])


def row(name, children):
    # Every control of a row gets an equal share of the row's width.
    for c in children:
        c["components"][0] = rect([0, 1], [0, 1], [0.5, 0.5], [100, ROW_HEIGHT - 10], [0, 0])
    return node(name, [rect([0, 1], [1, 1], [0.5, 1], [0, ROW_HEIGHT], [0, 0]), {"type": "CanvasRenderer"},
                       image([0.97, 0.97, 0.97, 1]),
                       {"type": "HorizontalLayoutGroup", "fields": {
                           "padding": [10, 10, 5, 5], "spacing": 10, "childControlWidth": True,
                           "childControlHeight": True, "childForceExpandWidth": True,
                           "childForceExpandHeight": True}},
                       {"type": "LayoutElement", "fields": {"preferredHeight": ROW_HEIGHT}}], children)


def content():
    items = [
        row("TopPanel", [button("KeyboardSwitchButton", "键盘"), button("GameVersionButton", "游戏版本号")]),
        row("SDKLogPanel", [button("CommunicationLogButton", "通信记录"), button("OtherLogButton", "其它通信记录"),
                            button("AdLogButton", "广告记录")]),
        row("CopDebugTemplateIdPanel", [input_field("InputField", "模板id"), button("SwitchButton", "cop调试【关】")]),
        row("CopDebugCityIdChoicePanel", [label("CityId", ""), dropdown("Dropdown")]),
        row("CheckCopPanel", [button("CheckCopDefault", "默认cop"), button("CheckCopRemote", "远程cop"),
                              button("CheckCopEffective", "生效cop")]),
        row("StatisticModePanel", [button("SwitchButton", "统计测试模式"), label("Status", "【关】")]),
        row("StatisticTestUserIdPanel", [label("Label", "测试用户id"), input_field("InputField", "testUserId")]),
        row("GameGoldFingerPanel", [button("VerifyButton", "白名单校验")]),
        row("CConfigPanel", [button("CheckCConfig", "查看cConfig")]),
        row("SecurityCheckPanel", [label("Label", "内容安全校验"), label("Status", "【否】")]),
        row("VerifyHostPanel", [button("VerifyHost", "域名校验")]),
        row("SideBarPanel", [button("Show", "显示侧边栏"), button("Hide", "隐藏侧边栏")]),
        row("StorageTestPanel", [button("Read", "读取存储"), button("Write", "写入存储")]),
        row("AdvancedSettingPanel", [button("AdvancedSetting", "高级设置"), button("PrivacyPolicy", "隐私政策"),
                                     button("ClearData", "清空数据")]),
        row("AdSkipPanel", [button("AdSkip", "广告直接发奖")]),
    ]
    # The two buttons of the top row are looked up straight below the content panel.
    top = items.pop(0)
    items = top["children"] + items
    for b in items[:2]:
        b["components"][0] = rect([0, 1], [0, 1], [0.5, 0.5], [100, ROW_HEIGHT - 10], [0, 0])
        b["components"].append({"type": "LayoutElement", "fields": {"preferredHeight": ROW_HEIGHT}})
    return node("Panel", [rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 0]), {"type": "CanvasRenderer"},
                          image(WHITE),
                          {"type": "VerticalLayoutGroup", "fields": {
                              "spacing": 6, "childControlWidth": True, "childControlHeight": True,
                              "childForceExpandWidth": True, "childForceExpandHeight": False}},
                          {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}], items)


def keyboard():
    key_rows = []
    for i, keys in enumerate(KEY_ROWS):
        ks = []
        for k in keys:
            b = button("Key_" + k, k, [0.35, 0.35, 0.35, 1], 32)
            b["components"][0] = rect([0, 1], [0, 1], [0.5, 0.5], [100, KEY_HEIGHT - 8], [0, 0])
            ks.append(b)
        key_rows.append(node("Row%d" % i, [
            rect([0, 1], [1, 1], [0.5, 1], [0, KEY_HEIGHT], [0, -i * KEY_HEIGHT]), {"type": "CanvasRenderer"},
            {"type": "HorizontalLayoutGroup", "fields": {
                "padding": [6, 6, 4, 4], "spacing": 6, "childControlWidth": True, "childControlHeight": True,
                "childForceExpandWidth": True, "childForceExpandHeight": True}}], ks))
    height = KEY_HEIGHT * len(KEY_ROWS)
    return node("QKGoldFingerKeyboard", [rect([0, 0], [1, 0], [0.5, 0], [0, height], [0, 0]),
                                         {"type": "CanvasRenderer"}, image([0.15, 0.15, 0.15, 1])], key_rows)


def template():
    close = button("QKGoldFingerClose", "关闭", [0.8, 0.25, 0.25, 1], 40)
    close["components"][0] = rect([0, 1], [1, 1], [0.5, 1], [0, CLOSE_HEIGHT], [0, 0])
    scroll = node("QKGoldFingerScrollView", [
        rect([0, 1], [1, 1], [0.5, 1], [0, 1200], [0, -CLOSE_HEIGHT]), {"type": "CanvasRenderer"},
        image([0.85, 0.85, 0.85, 1]),
        {"type": "ScrollRect", "fields": {"content": {"ref": "@Viewport/Panel"}, "viewport": {"ref": "@Viewport"},
                                          "horizontal": False, "vertical": True}}],
        [node("Viewport", [stretch(), {"type": "CanvasRenderer"}, image(WHITE), {"type": "Mask"}], [content()])])
    return node("QKGoldFingerPanel", [stretch(), {"type": "CanvasRenderer"}, image([0.1, 0.1, 0.1, 0.6])],
                [close, scroll, keyboard()])


def resolve(n, path):
    # References written "@child/path" are relative to their node; templates take them
    # from the root.
    for c in n["components"]:
        for v in c.get("fields", {}).values():
            if isinstance(v, dict) and v.get("ref", "").startswith("@"):
                v["ref"] = "/".join(p for p in (path, v["ref"][1:]) if p)
    for ch in n.get("children", []):
        resolve(ch, "/".join(p for p in (path, ch["name"]) if p))
    return n


def render():
    return json.dumps(resolve(template(), ""), ensure_ascii=False, indent=1) + "\n"


def main():
    text = render()
    if "--check" in sys.argv[1:]:
        try:
            with open(OUT, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            print("%s is out of date: run python3 tools/sdkui/make_goldfinger_panel.py" % os.path.relpath(OUT, ROOT))
            return 1
        return 0
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
