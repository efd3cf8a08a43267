#!/usr/bin/env python3
"""Writes the army fight's stage views (mode 22) and their enemy generals.

    python3 tools/stageview/make_army_content.py            # writes them
    python3 tools/stageview/make_army_content.py --check    # fails when one is stale

Outputs, under assets/Game/res/:
  stage/<view>.prefab    one view per stage_view_db row of mode 22 (Army_stage1..), named
                         by the row's prefabName; its root is TheArmyFightScript
  boss/<name>.prefab     every general a row's param1 names (a boss template that stands
                         behind the enemy line and never walks)

A view is a boss view (make_boss_content: the lane of props, the camera markers, the
throw templates, the eat types' icons) with camps for scenery, and adds the army under
"army":
  - four soldiers (one per eat type and soldier control) and two ad soldiers, hidden;
  - the enemy units of the stage, facing the hole;
  - "spawn" (where called soldiers jump from) and "firstActive" (where they land).
Every unit is an armyFight on its side's layer (soldiers 16, enemies 17) with a trigger
box, a health label and an animator whose death clip calls setFalse at its end.
"""
import os
import sys

import make_boss_content as boss
import make_stage

ROOT = make_stage.ROOT
RES = os.path.join(ROOT, "assets", "Game", "res")
MODE = 22
SOLDIER_LAYER, ENEMY_LAYER = 16, 17


def army_rows():
    rows = make_stage.config().get("stage_view_db", {})
    return sorted((int(k), r["prefabName"], r.get("param1", "")) for k, r in rows.items()
                  if isinstance(r, dict) and r.get("mode") == MODE)


def unit_animator():
    """idle, run, attack and die; the death clip ends the unit's death (setFalse)."""
    return {"type": "Animator", "fields": {"speed": 1, "controller": {
        "parameters": [{"name": "isRun", "type": "bool"}, {"name": "isDie", "type": "bool"},
                       {"name": "isidle", "type": "bool"}, {"name": "Attack", "type": "trigger"}],
        "layers": [{"name": "Base", "defaultState": "idle",
                    "states": [{"name": "idle", "duration": 1.0, "loop": True},
                               {"name": "run", "duration": 0.6, "loop": True},
                               {"name": "attack", "duration": 0.4},
                               {"name": "die", "duration": 1.0,
                                "events": [{"time": 1, "method": "setFalse", "text": ""}]}],
                    "transitions": [
                        {"from": "any", "to": "die", "conditions": [{"parameter": "isDie", "mode": "if"}]},
                        {"from": "any", "to": "attack", "conditions": [{"parameter": "Attack", "mode": "if"},
                                                                       {"parameter": "isDie", "mode": "ifNot"}]},
                        {"from": "idle", "to": "run", "conditions": [{"parameter": "isRun", "mode": "if"}]},
                        {"from": "run", "to": "idle", "conditions": [{"parameter": "isRun", "mode": "ifNot"}]},
                        {"from": "attack", "to": "idle", "exitTime": 1}]}]}}}


def unit(name, enemy, stats, colour, pos, rotation=0, active=True, size=1.0):
    """One fighter: its body, its health label and its armyFight (stats: speed, Attack,
    checkRange, attackRange, cooldownTime and, for enemies, maxHealth)."""
    height = 1.6 * size
    body = make_stage.shape("body", "capsule", colour, (0, height / 2, 0), (0.7 * size, height / 2, 0.7 * size))
    head = make_stage.shape("helmet", "sphere", "#303030" if enemy else "#F0F0F0", (0, height + 0.2, 0),
                            (0.5 * size, 0.4 * size, 0.5 * size))
    label = make_stage.number("number")
    label["transform"] = {"position": [0, height + 0.8, 0], "scale": [0.8, 0.8, 0.8]}
    fields = dict(stats)
    fields.update({"IsEnemy": enemy, "enemyLayers": 1 << (SOLDIER_LAYER if enemy else ENEMY_LAYER),
                   "number": {"ref": "army/" + name + "/number", "component": "CustomNumberScript"}})
    node = {"name": name, "layer": ENEMY_LAYER if enemy else SOLDIER_LAYER,
            "transform": {"position": list(pos), "rotation": [0, rotation, 0]},
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.8 * size, height, 0.8 * size],
                                                               "center": [0, height / 2, 0]}},
                           unit_animator(),
                           {"type": "armyFight", "fields": fields}],
            "children": [body, head, label]}
    if not active:
        node["active"] = False
    return node


def soldiers():
    """Four soldiers, stronger with the eat type, and the two ad soldiers."""
    out = []
    for k in range(4):
        stats = {"speed": 3.0, "Attack": 8.0 + 4 * k, "checkRange": 5.0, "attackRange": 1.2, "cooldownTime": 0.8}
        out.append(unit("soldier%d" % (k + 1), False, stats, ["#3080E0", "#30A0A0", "#4060C0", "#6040C0"][k],
                        (0, -1.5, 0), active=False))
    for k in range(2):
        stats = {"speed": 3.0, "Attack": 30.0, "checkRange": 5.0, "attackRange": 1.4, "cooldownTime": 0.6}
        out.append(unit("adSoldier%d" % (k + 1), False, stats, "#E0B020", (0, -2, 0), active=False, size=1.3))
    return out


def enemies(index):
    """Three enemy units a little over 8 ahead of the landing row, facing the hole. The
    first stage's are recruits that the first soldier alone can beat; later ones have
    more health and strike harder."""
    out = []
    for k, x in enumerate((-2.5, 0.0, 2.5)):
        health, attack = (10 + 5 * k, 1.0) if index == 0 else (40 + 20 * k + 30 * index, 4.0 + 2 * index)
        stats = {"speed": 2.0, "maxHealth": health, "Attack": attack,
                 "checkRange": 5.0, "attackRange": 1.2, "cooldownTime": 1.0}
        out.append(unit("enemy%d" % (k + 1), True, stats, "#C03030", (x, 0, 10 + (k % 2)), rotation=180))
    return out


def army_view(name, index, templates):
    """The boss view of the series' place (its lane, camera markers, throw templates and
    the boss fights' icons), with the army's root, camp scenery and units."""
    v = boss.boss_view(name, 14, index, templates)
    root = v["components"][0]
    root["type"] = "TheArmyFightScript"
    units = soldiers()
    root["fields"].update({
        "soldierList": ["army/" + u["name"] for u in units[:4]],
        "adSoldierList": ["army/" + u["name"] for u in units[4:]],
        "inittransFormPoint": "army/spawn",
        "firstActivePoint": "army/firstActive",
    })
    camps = [make_stage.shape("campL", "box", "#6A7A40", (-12, 0.6, 10), (3, 1.2, 2)),
             make_stage.shape("campR", "box", "#6A7A40", (12, 0.6, 10), (3, 1.2, 2))]
    v["children"] = [{"name": "scene", "children": camps} if c["name"] == "scene" else c for c in v["children"]]
    v["children"].append({"name": "army", "children": units + enemies(index) + [
        {"name": "spawn", "transform": {"position": [0, 0, -3]}},
        {"name": "firstActive", "transform": {"position": [-5, 0, 1.5]}}]})
    return v


def general(name):
    """The enemy general: a boss template (make_boss_content's parts) with a banner."""
    level = int(name[len("armyBoss"):] or 1)
    size = 1.0 + 0.1 * (level - 1)
    torso = boss.part("torso", "capsule", "#802020", (0, 1.2, 0), (1.4, 1.2, 1.4),
                      {"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2, "direction": 1}})
    top = boss.part("head", "sphere", "#202020", (0, 2.8, 0), (1, 1, 1),
                    {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}})
    pole = make_stage.shape("pole", "cylinder", "#806040", (1.2, 2.0, 0), (0.1, 2.0, 0.1))
    banner = make_stage.shape("banner", "box", "#E03030", (1.8, 3.4, 0), (1.2, 0.8, 0.05))
    height = 3.4
    return {"name": name, "layer": make_stage.BODY,
            "transform": {"rotation": [0, 180, 0], "scale": [size, size, size]},
            "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2.4, height, 2.4],
                                                   "center": [0, height / 2, 0]}},
                {"type": "CharacterController", "fields": {"radius": 1.0, "height": height,
                                                           "center": [0, height / 2, 0]}},
                boss.animator(),
                {"type": "FishBossScript", "fields": {"bodyCheckTransform": "body/torso",
                                                      "attackHolder": "attackHolder"}}],
            "children": [{"name": "body", "children": [torso, top, pole, banner]},
                         {"name": "attackHolder", "transform": {"position": [0, height / 2, 0]}}]}


def outputs():
    files, templates, generals = {}, {}, set()
    for index, (_, name, param1) in enumerate(army_rows()):
        files[os.path.join("stage", name + ".prefab")] = army_view(name, index, templates)
        generals.add(boss.boss_template_name(name, param1, "general"))
    for g in sorted(generals):
        files[os.path.join("boss", g + ".prefab")] = general(g)
    for key, doc in sorted(templates.items()):
        files[os.path.join("stage", "props", key + ".prefab")] = doc
    return files


def main():
    return make_stage.write_outputs(outputs(), RES, "tools/stageview/make_army_content.py")


if __name__ == "__main__":
    sys.exit(main())
