#!/usr/bin/env python3
"""Writes the boss fights' stage views (modes 14 and 20) and their boss templates.

    python3 tools/stageview/make_boss_content.py            # writes them
    python3 tools/stageview/make_boss_content.py --check    # fails when one is stale

Outputs, under assets/Game/res/:
  stage/<view>.prefab    one view per stage_view_db row of modes 14 and 20 (FishBoss_stage1,
                         FishBoss_stage2, Summer_stage1..Summer_stage15), named by the row's
                         prefabName; its root is FishBossLevelViewScript (mode 14) or
                         SummerFishBossLevelViewScript (mode 20)
  boss/<name>.prefab     every boss template a row's param1 names

A view is the common view (make_stage.view: border, bridge, letters, props) without its
money machine, and adds what the fight needs:
  - "scene": the eat phase's scenery (hidden when the fight begins);
  - "cameraAttack" and "cameraFaild": the camera's markers for the fight and the loss;
  - "attackTemplates": the inactive objects the fight copies: the ad throw's object and
    the hit effect;
  - the four icon addresses of the boss controls.
Its props lie in a lane of three straight ahead of the hole's start, so that a straight
drive swallows them, and a few larger ones beside it. The stage rows' eat target is 80 %
of the props' eat types; the boss's hit points are the same figure.

A boss template faces the hole (its root turned 180 degrees about y, forward along -z):
a root box trigger (what thrown objects touch), a character controller, an animator with
the states "boss_idle", "boss_chuchang", "boss_run", "boss_atk" and "boss_die", the
ragdoll's parts (rigid bodies with capsule or box colliders), the point the throws fly
to (attackHolder) and the ragdoll point whose height tells a swallowed boss
(bodyCheckTransform). Placeholder meshes are the engine's primitives.
"""
import os
import sys

import make_stage

ROOT = make_stage.ROOT
RES = os.path.join(ROOT, "assets", "Game", "res")
BODY = make_stage.BODY
BOSS_PREFIX = "Assets/Game/res/boss/"

MODES = {14: "FishBossLevelViewScript", 20: "SummerFishBossLevelViewScript"}
# The throw buttons' icons by eat type (1 to 3, and the ad throw's); pictures written by
# tools/pictures/make_pictures.py.
ICONS = {mode: ["ui://base/icon_boss%d_eat%d" % (mode, k) for k in range(1, 5)] for mode in MODES}
# The look of each boss: body colour, head colour, body length.
BOSSES = {"fishBoss": ("#4F8FD0", "#2F5F9F", 3.0), "chickenBoss": ("#F0E0C0", "#D04030", 2.2)}
STATES = ["boss_idle", "boss_chuchang", "boss_run", "boss_atk", "boss_die"]


def boss_rows():
    """(row id, prefabName, mode, param1) of the boss rows, in stage order."""
    rows = make_stage.config().get("stage_view_db", {})
    out = []
    for key, r in rows.items():
        if isinstance(r, dict) and r.get("mode") in MODES:
            out.append((int(key), r["prefabName"], r["mode"], r.get("param1", "")))
    return sorted(out)


def lane(index):
    """The props of a view: a lane of small props straight ahead of the start, then, after
    the first view, larger ones beside it (more of both further into the series). The
    first view's weight is all in its lane, so that one straight drive reaches the eat
    target."""
    count = 18 + 3 * (index % 5)
    props = [{"type": 1, "colour": k % 5, "at": [0.5 * (k % 2) - 0.25, round(2.5 + 0.6 * (k // 2), 2)], "size": 0.5,
              "mesh": ("box", "sphere", "cylinder")[k % 3]} for k in range(count)]
    if index == 0:
        return props
    for k in range(2 + index % 3):
        props.append({"type": 2, "colour": (k + 1) % 5, "at": [-6 + 12 * (k % 2), 4 + 4 * k], "mesh": "box"})
    props.append({"type": 3, "colour": 3, "at": [8, -8], "mesh": "cylinder"})
    return props


def scenery(mode):
    """Decoration of the eat phase, without colliders: water and rocks for the fish,
    fences and hay for the chicken."""
    if mode == 14:
        parts = [make_stage.shape("water", "box", "#3070B0", (0, -0.04, 14), (30, 0.05, 8)),
                 make_stage.shape("rockL", "sphere", "#808080", (-12, 0.5, 10), (2, 1, 2)),
                 make_stage.shape("rockR", "sphere", "#808080", (12, 0.5, 10), (2.5, 1.2, 2))]
    else:
        parts = [make_stage.shape("fenceL", "box", "#B08050", (-12, 0.5, 8), (0.3, 1, 16)),
                 make_stage.shape("fenceR", "box", "#B08050", (12, 0.5, 8), (0.3, 1, 16)),
                 make_stage.shape("hay", "cylinder", "#E0C060", (-8, 0.6, -6), (1.6, 0.6, 1.6))]
    return {"name": "scene", "children": parts}


def attack_templates():
    ad = make_stage.shape("adAttackObject", "sphere", "#FFD040", (0, 0, 0), (1.2, 1.2, 1.2))
    ad["active"] = False
    ad["layer"] = BODY
    ad["components"] += [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                         {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}}]
    bomp = make_stage.shape("effectBomp", "sphere", "#FF8030", (0, 0, 0), (0.8, 0.8, 0.8))
    bomp["active"] = False
    return {"name": "attackTemplates", "children": [ad, bomp]}


def boss_view(name, mode, index, templates):
    desc = {"view": name, "border": 22 + 2 * (index % 3), "letters": {"text": "NEXT", "z": 18},
            "props": lane(index)}
    v = make_stage.view(desc, templates)
    v["children"] = [c for c in v["children"] if c["name"] not in ("MoneyMachine", "UpgradeArea")]
    root = v["components"][0]
    root["type"] = MODES[mode]
    icons = ICONS[mode]
    root["fields"].update({
        "sceneObj": "scene",
        "cameraAttackHolderObj": "cameraAttack",
        "cameraFaildHolderObj": "cameraFaild",
        "adAttackObject": "attackTemplates/adAttackObject",
        "effectBompObject": "attackTemplates/effectBomp",
        "eatTypeIcon1": icons[0], "eatTypeIcon2": icons[1], "eatTypeIcon3": icons[2], "eatTypeIcon4": icons[3],
    })
    v["children"] += [
        scenery(mode),
        {"name": "cameraAttack", "transform": {"position": [0, 9, -9], "rotation": [32, 0, 0]}},
        {"name": "cameraFaild", "transform": {"position": [0, 5, -2], "rotation": [20, 0, 0]}},
        attack_templates(),
    ]
    return v


def animator():
    return {"type": "Animator", "fields": {"speed": 1, "controller": {"layers": [{
        "name": "Base", "defaultState": "boss_idle",
        "states": [{"name": s, "duration": 1.0, "loop": s in ("boss_idle", "boss_run")} for s in STATES]}]}}}


def part(name, mesh, colour, pos, scale, collider):
    n = make_stage.shape(name, mesh, colour, pos, scale)
    n["layer"] = BODY
    n["components"] += [collider, {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}}]
    return n


def boss_template(name):
    kind = "fishBoss" if name.startswith("fishBoss") else "chickenBoss"
    level = int(name[len(kind):] or 1)
    body, head, length = BOSSES[kind]
    size = 1.0 + 0.15 * (level - 1)
    torso = part("torso", "capsule", body, (0, 1.2, 0), (1.4, length / 2, 1.4),
                 {"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2, "direction": 1}})
    top = part("head", "sphere", head, (0, 1.2 + length / 2 + 0.4, 0.3), (1, 1, 1),
               {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}})
    tail = part("tail", "box", head, (0, 0.6, -1.0), (0.6, 0.6, 1.0),
                {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}})
    height = 1.2 + length / 2 + 1.0
    return {"name": name, "layer": BODY,
            "transform": {"rotation": [0, 180, 0], "scale": [size, size, size]},
            "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2.4, height, 2.4],
                                                   "center": [0, height / 2, 0]}},
                {"type": "CharacterController", "fields": {"radius": 1.0, "height": height,
                                                           "center": [0, height / 2, 0]}},
                animator(),
                {"type": "FishBossScript", "fields": {"bodyCheckTransform": "body/torso",
                                                      "attackHolder": "attackHolder"}}],
            "children": [{"name": "body", "children": [torso, top, tail]},
                         {"name": "attackHolder", "transform": {"position": [0, height / 2, 0]}}]}


def outputs():
    files = {}
    templates = {}
    series = {}
    bosses = set()
    for _, name, mode, param1 in boss_rows():
        index = series.setdefault(mode, 0)
        series[mode] = index + 1
        files[os.path.join("stage", name + ".prefab")] = boss_view(name, mode, index, templates)
        if not param1.startswith(BOSS_PREFIX):
            raise SystemExit("%s: its boss %r is not under %s" % (name, param1, BOSS_PREFIX))
        bosses.add(param1[len(BOSS_PREFIX):])
    for b in sorted(bosses):
        files[os.path.join("boss", b + ".prefab")] = boss_template(b)
    for key, doc in sorted(templates.items()):
        files[os.path.join("stage", "props", key + ".prefab")] = doc
    return files


def main():
    return make_stage.write_outputs(outputs(), RES, "tools/stageview/make_boss_content.py")


if __name__ == "__main__":
    sys.exit(main())
