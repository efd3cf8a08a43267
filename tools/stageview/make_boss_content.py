#!/usr/bin/env python3
"""Writes the boss fights' stage views (modes 14, 20, 24, 26 and 28) and their boss templates.

    python3 tools/stageview/make_boss_content.py            # writes them
    python3 tools/stageview/make_boss_content.py --check    # fails when one is stale

Outputs, under assets/Game/res/:
  stage/<view>.prefab    one view per stage_view_db row of modes 14, 20, 24, 26 and 28
                         (FishBoss_stage1, FishBoss_stage2, Summer_stage1..Summer_stage15,
                         Verrin_stage1..Verrin_stage3, MainGame_stage1..MainGame_stage9,
                         NewYearDinner_stage1), named by the row's prefabName; its root is
                         FishBossLevelViewScript (modes 14 and 28),
                         SummerFishBossLevelViewScript (20), VerrinFishBossLevelViewScript
                         (24) or MainGameFishBossLevelViewScript (26)
  boss/<name>.prefab     every boss template a row's param1 names
and under assets/Artist/effect/perfab/ the hit effects of modes 26 and 28 by eat type
(235_hit_09, 235_hit_06, 235_hit_04; 235_hit_07 for heavier throws and ad throws):
a burst of particles that plays when shown.
  stage/props/mainGameKey.prefab, mainGamePrizeBox.prefab
                         the key and the prize box of mode 26's views (swallowable, not
                         counted in a view's eat target)

A view is the common view (make_stage.view: border, bridge, letters, props) without its
money machine, and adds what the fight needs:
  - "scene": the eat phase's scenery (hidden when the fight begins);
  - "cameraAttack" and "cameraFaild": the camera's markers for the fight and the loss;
  - "attackTemplates": the inactive objects the fight copies: the ad throw's object and
    the hit effect; in mode 24 the money bill (with VerrinMoneyScript), in mode 26 the
    four swallowable objects it throws (eat types 1 to 3, then the ad throw's);
  - the four icon addresses of the boss controls.
Its props lie in a lane of three straight ahead of the hole's start, so that a straight
drive swallows them, and a few larger ones beside it. The stage rows' eat target is 80 %
of the props' eat types; the boss's hit points are the same figure.

A boss template faces the hole (its root turned 180 degrees about y, forward along -z):
a root box trigger (what thrown objects touch), a character controller, an animator with
the states "boss_idle", "boss_chuchang", "boss_run", "boss_atk" and "boss_die", the
ragdoll's parts (rigid bodies with capsule or box colliders), the point the throws fly
to (attackHolder) and the ragdoll point whose height tells a swallowed boss
(bodyCheckTransform). The bosses of modes 24 and 26 carry VerrinBossScript and
MainGameBossScript; the new-year dinner's boss carries the 14 dishes, hidden, on a table
in front of it. Placeholder meshes are the engine's primitives.
"""
import os
import sys

import make_stage

ROOT = make_stage.ROOT
RES = os.path.join(ROOT, "assets", "Game", "res")
EFFECT_DIR = os.path.join(ROOT, "assets", "Artist", "effect", "perfab")
# The hit effects by name: colour, start size.
HIT_EFFECTS = {"235_hit_09": ("#80E0FF", 1.0), "235_hit_06": ("#80FF90", 1.4), "235_hit_04": ("#FFB040", 1.8),
               "235_hit_07": ("#FFE040", 2.4)}
BODY = make_stage.BODY
BOSS_PREFIX = "Assets/Game/res/boss/"

MODES = {14: "FishBossLevelViewScript", 20: "SummerFishBossLevelViewScript", 24: "VerrinFishBossLevelViewScript",
         26: "MainGameFishBossLevelViewScript", 28: "FishBossLevelViewScript"}
# The throw buttons' icons by eat type (1 to 3, and the ad throw's); pictures written by
# tools/pictures/make_pictures.py.
ICONS = {mode: ["ui://base/icon_boss%d_eat%d" % (mode, k) for k in range(1, 5)] for mode in MODES}
# The look of each boss: body colour, head colour, body length.
BOSSES = {"fishBoss": ("#4F8FD0", "#2F5F9F", 3.0), "chickenBoss": ("#F0E0C0", "#D04030", 2.2),
          "verrinBoss": ("#60A040", "#E0C030", 2.6), "mainGameBoss": ("#A050C0", "#602080", 3.2),
          "newYearDinnerBoss": ("#D03030", "#F0C040", 2.4)}
# The boss component of each kind.
BOSS_SCRIPTS = {"verrinBoss": "VerrinBossScript", "mainGameBoss": "MainGameBossScript"}
DISHES = 14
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
    if mode == 24:
        parts = [make_stage.shape("vault", "box", "#C0A040", (0, 1, 22), (6, 2, 2)),
                 make_stage.shape("coinsL", "cylinder", "#F0D040", (-10, 0.2, 12), (2, 0.2, 2)),
                 make_stage.shape("coinsR", "cylinder", "#F0D040", (10, 0.2, 12), (2, 0.2, 2))]
    elif mode in (26, 28):
        colour = "#D03030" if mode == 28 else "#8060C0"
        parts = [make_stage.shape("lanternL", "sphere", colour, (-12, 2, 12), (1.2, 1.6, 1.2)),
                 make_stage.shape("lanternR", "sphere", colour, (12, 2, 12), (1.2, 1.6, 1.2)),
                 make_stage.shape("gate", "box", "#604020", (0, 2, 24), (10, 0.4, 0.4))]
    elif mode == 14:
        parts = [make_stage.shape("water", "box", "#3070B0", (0, -0.04, 14), (30, 0.05, 8)),
                 make_stage.shape("rockL", "sphere", "#808080", (-12, 0.5, 10), (2, 1, 2)),
                 make_stage.shape("rockR", "sphere", "#808080", (12, 0.5, 10), (2.5, 1.2, 2))]
    else:
        parts = [make_stage.shape("fenceL", "box", "#B08050", (-12, 0.5, 8), (0.3, 1, 16)),
                 make_stage.shape("fenceR", "box", "#B08050", (12, 0.5, 8), (0.3, 1, 16)),
                 make_stage.shape("hay", "cylinder", "#E0C060", (-8, 0.6, -6), (1.6, 0.6, 1.6))]
    return {"name": "scene", "children": parts}


def thrown(name, mesh, colour, scale, *extra):
    """An inactive object the fight copies and throws: a body with a box collider and a
    kinematic rigid body, and any further components."""
    n = make_stage.shape(name, mesh, colour, (0, 0, 0), scale)
    n["active"] = False
    n["layer"] = BODY
    n["components"] += [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                        {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}}] + list(extra)
    return n


# Mode 26's thrown objects by eat type (the ad throw's last): mesh, colour, size.
MAIN_GAME_THROWN = [("box", "#60C0F0", 0.6), ("sphere", "#60F090", 0.9), ("cylinder", "#F0A040", 1.2),
                    ("sphere", "#FFD040", 1.4)]


def attack_templates(mode):
    children = [thrown("adAttackObject", "sphere", "#FFD040", (1.2, 1.2, 1.2))]
    if mode == 24:
        children.append(thrown("verrinMoney", "box", "#40B050", (1.2, 0.05, 0.6),
                               {"type": "VerrinMoneyScript", "fields": {}}))
    if mode == 26:
        for k, (mesh, colour, size) in enumerate(MAIN_GAME_THROWN):
            children.append(thrown("mainGameAttack%d" % (k + 1), mesh, colour, (size, size, size),
                                   {"type": "EatableObjectScript", "fields": {"iEatType": min(k + 1, 3)}}))
    bomp = make_stage.shape("effectBomp", "sphere", "#FF8030", (0, 0, 0), (0.8, 0.8, 0.8))
    bomp["active"] = False
    children.append(bomp)
    return {"name": "attackTemplates", "children": children}


def main_game_extra(templates):
    """Mode 26's key and prize box, beside the lane: swallowable, outside the eat target."""
    nodes = []
    for name, flag, mesh, colour, at in (("mainGameKey", "bMainGameKey", "cylinder", 4, (-4, 6)),
                                         ("mainGamePrizeBox", "bMainGamePrizeBox", "box", 3, (5, 9))):
        key, doc = make_stage.prop_template(mesh, 1, colour)
        doc["name"] = name
        doc["components"][-1]["fields"][flag] = True
        templates[name] = doc
        nodes.append({"template": make_stage.PROP_DIR + name + ".prefab", "name": name,
                      "transform": {"position": [at[0], 0.35, at[1]], "scale": [0.7, 0.7, 0.7]}})
    return nodes


def boss_view(name, mode, index, templates):
    desc = {"view": name, "border": 22 + 2 * (index % 3), "letters": {"text": "NEXT", "z": 18},
            "props": lane(index)}
    v = make_stage.view(desc, templates)
    v["children"] = [c for c in v["children"] if c["name"] not in ("MoneyMachine", "UpgradeArea")]
    if mode == 26:
        v["children"] += main_game_extra(templates)
    root = v["components"][0]
    root["type"] = MODES[mode]
    icons = ICONS[mode]
    fields = root["fields"]
    if mode == 24:
        fields["verrinAttackObject"] = "attackTemplates/verrinMoney"
    if mode == 26:
        fields["mainGameAttackObjList"] = ["attackTemplates/mainGameAttack%d" % (k + 1) for k in range(4)]
    fields.update({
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
        attack_templates(mode),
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


def dishes(height):
    """The new-year dinner's 14 dishes, hidden, in two rows on a table before the boss (its
    front is local +z)."""
    table = make_stage.shape("table", "box", "#804020", (0, 0.4, 2.2), (6, 0.8, 2))
    out = []
    for k in range(DISHES):
        row, col = divmod(k, 7)
        d = make_stage.shape("dish%d" % (k + 1), "cylinder", "#F0F0E0", (-2.4 + 0.8 * col, 0.9, 1.7 + 0.9 * row),
                             (0.6, 0.08, 0.6))
        d["active"] = False
        out.append(d)
    return [table] + out


def boss_template(name):
    kind = next(k for k in sorted(BOSSES, key=len, reverse=True) if name.startswith(k))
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
    fields = {"bodyCheckTransform": "body/torso", "attackHolder": "attackHolder"}
    children = [{"name": "body", "children": [torso, top, tail]},
                {"name": "attackHolder", "transform": {"position": [0, height / 2, 0]}}]
    if kind == "newYearDinnerBoss":
        children.append({"name": "dinner", "children": dishes(height)})
        fields["newYearDinnerResultDishObjList"] = ["dinner/dish%d" % (k + 1) for k in range(DISHES)]
    return {"name": name, "layer": BODY,
            "transform": {"rotation": [0, 180, 0], "scale": [size, size, size]},
            "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2.4, height, 2.4],
                                                   "center": [0, height / 2, 0]}},
                {"type": "CharacterController", "fields": {"radius": 1.0, "height": height,
                                                           "center": [0, height / 2, 0]}},
                animator(),
                {"type": BOSS_SCRIPTS.get(kind, "FishBossScript"), "fields": fields}],
            "children": children}


def boss_template_name(view, param1, what):
    """The template a view's param1 names under the boss folder; stops on any other."""
    if not param1.startswith(BOSS_PREFIX):
        raise SystemExit("%s: its %s %r is not under %s" % (view, what, param1, BOSS_PREFIX))
    return param1[len(BOSS_PREFIX):]


def outputs():
    files = {}
    templates = {}
    series = {}
    bosses = set()
    for _, name, mode, param1 in boss_rows():
        index = series.setdefault(mode, 0)
        series[mode] = index + 1
        files[os.path.join("stage", name + ".prefab")] = boss_view(name, mode, index, templates)
        bosses.add(boss_template_name(name, param1, "boss"))
    for b in sorted(bosses):
        files[os.path.join("boss", b + ".prefab")] = boss_template(b)
    for key, doc in sorted(templates.items()):
        files[os.path.join("stage", "props", key + ".prefab")] = doc
    return files


def hit_effect(name):
    colour, size = HIT_EFFECTS[name]
    return {"name": name, "children": [{"name": "particle", "components": [
        {"type": "ParticleSystem", "fields": {"duration": 0.8, "loop": False, "playOnAwake": True,
                                              "startSize": size, "simulationSpeed": 1}},
        {"type": "MeshRenderer", "fields": {"materials": [
            make_stage.material(name + "Mat", colour, shader="Particles/Additive", renderQueue=3000)]}}]}]}


def main():
    script = "tools/stageview/make_boss_content.py"
    effects = {n + ".prefab": hit_effect(n) for n in sorted(HIT_EFFECTS)}
    rc = make_stage.write_outputs(outputs(), RES, script)
    return make_stage.write_outputs(effects, EFFECT_DIR, script) or rc


if __name__ == "__main__":
    sys.exit(main())
