#!/usr/bin/env python3
"""Writes the stage views of the battle mode (13) against computer-driven holes.

    python3 tools/stageview/make_battle_content.py            # writes them
    python3 tools/stageview/make_battle_content.py --check    # fails when one is stale

Outputs, under assets/Game/res/stage/:
  DuiZhan_stage<N>.prefab        one view per description in views/battle/, N = 1..3
  props/battle_<mesh>_t<type>_c<colour>_b<level>.prefab
                                 the mode's swallowable objects (EatableObjectScriptBattle),
                                 whose battle eat type is <level>

A description is a common view's (make_stage.py: border, props, rows) plus "area", the
corners of the computer holes' play area, and "battle": the battle eat type of each
prop type ({"1": 1, "2": 2, "3": 3}, a computer hole of level L swallows up to L + 1).
A view carries no money or upgrade machine; its "next" letters stand from the start
(the battle controller never shows them), so eating them wins the battle.

Each view holds, under "templates" (inactive): the computer hole (its trigger, its eat
check on "HoleHitEatCheck", the pit, the cover ring the skin tints and the arrow) and
the text the player's hole shows when it swallows one; under "area" the two corners.
"""
import json
import os
import sys

import make_stage

ROOT = make_stage.ROOT
OUT = make_stage.OUT
shape = make_stage.shape
BATTLE_VIEWS = os.path.join(make_stage.VIEWS, "battle")
PROP_DIR = make_stage.PROP_DIR


def battle_prop_template(mesh, eat_type, colour, level):
    key, node = make_stage.prop_template(mesh, eat_type, colour)
    key = "battle_%s_b%d" % (key, level)
    node["name"] = key
    script = node["components"][-1]
    script["type"] = "EatableObjectScriptBattle"
    script["fields"]["iBattleEatType"] = level
    return key, node


def battle_props(desc, templates):
    """The common view's props, each swapped for the battle template of its type."""
    levels = {int(k): v for k, v in desc.get("battle", {"1": 1, "2": 2, "3": 3}).items()}
    placed = {"name": "props", "components": [{"type": "EatableContainerScript", "fields": {}}], "children": []}
    entries = [dict(p, name="prop%d" % i) for i, p in enumerate(desc.get("props", []))]
    for r, row in enumerate(desc.get("rows", [])):
        for k in range(row["count"]):
            at = [row["from"][0] + k * row["step"][0], row["from"][1] + k * row["step"][1]]
            entries.append(dict(row, at=at, name="row%d_%d" % (r, k)))
    for p in entries:
        size = p.get("size", 0.6 * p["type"])
        key, doc = battle_prop_template(p.get("mesh", "box"), p["type"], p.get("colour", 0), levels[p["type"]])
        templates[key] = doc
        x, z = p["at"]
        placed["children"].append({"template": PROP_DIR + key + ".prefab", "name": p["name"],
                                   "transform": {"position": [x, size / 2, z], "scale": [size, size, size]}})
    return placed


def enemy_hole():
    path = "templates/enemyHole/"
    pit = shape("pit", "cylinder", "#050505", (0, 0.004, 0), (2.0, 0.004, 2.0))
    cover = {"name": "cover", "transform": {"position": [0, 0.01, 0], "scale": [1.0, 1, 1.0]},
             "components": [{"type": "MeshFilter", "fields": {"mesh": make_stage.RIM}},
                            {"type": "MeshRenderer", "fields": {"materials": [make_stage.material("coverMat", "#FFFFFF")]}}]}
    eat_check = make_stage.trigger_check("EatCheck", make_stage.EAT_CHECK, 1.0, height=3.0)
    arrow = make_stage.arrow("arrow", "#FF4040")
    return {"name": "enemyHole", "active": False,
            "components": [
                {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 1.0}},
                {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}},
                {"type": "enemyHoleRealScript", "fields": {
                    "holeCoverObject": path + "cover",
                    "killedEnemyAddTextObject": "templates/killedEnemyAddText",
                    # battleViewObject: the view the clone is made under, taken at its start.
                    "enemyArrowObject": path + "arrow"}}],
            "children": [pit, cover, eat_check, arrow]}


def killed_text():
    label = {"name": "addText", "components": [{"type": "TextMesh", "fields": {
        "text": "KILL", "characterSize": 0.6, "anchor": 4, "color": "#FF3030"}}]}
    return {"name": "killedEnemyAddText", "active": False,
            "components": [{"type": "KilledEnemyAddTextScript", "fields": {"addTextObject": "templates/killedEnemyAddText/addText"}}],
            "children": [label]}


def battle_view(desc, templates):
    v = make_stage.view(dict(desc, props=[], rows=[]), templates)
    v["children"] = [c for c in v["children"] if c["name"] not in ("MoneyMachine", "UpgradeArea", "props")]
    for c in v["children"]:
        if c["name"] == "next":
            c["active"] = True
    root = v["components"][0]
    root["type"] = "LevelViewScriptBattle"
    (lbx, lbz), (rtx, rtz) = desc["area"]
    hole = enemy_hole()
    v["children"] += [
        battle_props(desc, templates),
        {"name": "area", "children": [
            {"name": "areaLeftBottom", "transform": {"position": [lbx, 0, lbz]}},
            {"name": "areaRightTop", "transform": {"position": [rtx, 0, rtz]}}]},
        {"name": "templates", "children": [hole, killed_text()]},
    ]
    root["fields"].update({"enemyHoleObject": "templates/enemyHole",
                           "areaLeftBottomHolder": "area/areaLeftBottom", "areaRightTopHolder": "area/areaRightTop"})
    return v


def outputs():
    files, templates = {}, {}
    for name in sorted(os.listdir(BATTLE_VIEWS)):
        if name.endswith(".json"):
            with open(os.path.join(BATTLE_VIEWS, name)) as fh:
                desc = json.load(fh)
            files[desc["view"] + ".prefab"] = battle_view(desc, templates)
    for key, doc in sorted(templates.items()):
        if key.startswith("battle_"):
            files[os.path.join("props", key + ".prefab")] = doc
    return files


def main():
    return make_stage.write_outputs(outputs(), OUT, "tools/stageview/make_battle_content.py")


if __name__ == "__main__":
    sys.exit(main())
