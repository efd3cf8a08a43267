#!/usr/bin/env python3
"""Writes the stage views of the shooter mode (31).

    python3 tools/stageview/make_shooter_content.py            # writes them
    python3 tools/stageview/make_shooter_content.py --check    # fails when one is stale

Outputs, under assets/Game/res/stage/: CoinShoot_stage<N>.prefab for N = 1..3.

A view holds the units' ring in its middle (empty: the view adds the first unit), one
unit template per level under ShooterTemplateObject (each with its bullet and its
bouncing body), the target rings and decoration rings (filled by the view from the
templates under "templates"), and the floating money sign. Targets face outward along
their +X, so each unit's muzzle turns its bullets to +X too. Placeholder meshes are the
engine's primitives: coins are gold discs, monsters red capsules, decorations houses
and trees; a unit's colour and size grow with its level.
"""
import os
import sys

import make_stage

ROOT = make_stage.ROOT
OUT = make_stage.OUT
shape = make_stage.shape

UNIT_LEVELS = 6
UNIT_COLOURS = ["#F0F0F0", "#80C0F0", "#60D060", "#F0C040", "#F07030", "#C050E0"]
SIGN_COLOURS = ["#3070D0", "#30A050", "#D0A020", "#D06020", "#C03030", "#9040C0"]

# Per stage: target rings (template, radius, gap in degrees, number, scale), monsters
# ("ring,reserved degrees,scale", each on its own ring) and decoration rings (template,
# radius, count, number, scale). The first stage stays within the first reach (12).
STAGES = {
    1: {"rings": [("coin", 3.5, 45, 10, 0.8)], "monsters": ["0,90,1.3"],
        "decos": [("house", 7.0, 3, 20, 1.0), ("tree", 9.5, 6, 20, 1.0)]},
    2: {"rings": [("coin", 3.5, 36, 20, 0.8), ("coin", 6.0, 30, 40, 0.9)], "monsters": ["1,60,1.5"],
        "decos": [("house", 9.0, 4, 60, 1.2), ("tree", 11.5, 8, 40, 1.0)]},
    3: {"rings": [("coin", 3.5, 30, 40, 0.8), ("coin", 6.0, 24, 80, 0.9), ("coin", 8.5, 20, 120, 1.0)],
        "monsters": ["0,60,1.3", "2,40,1.8"],
        "decos": [("house", 11.0, 6, 200, 1.4), ("tree", 13.5, 10, 120, 1.2)]},
}


def kinematic_trigger(collider):
    return [collider, {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}}]


def unit(lv):
    size = round(0.35 + 0.07 * lv, 2)
    path = "ShooterTemplateObject/unit%d/" % lv
    bullet = shape("bullet", "sphere", UNIT_COLOURS[lv], (0.4, 0.5, 0), (0.25, 0.25, 0.25), active=False)
    bullet["transform"]["rotation"] = [0, 90, 0]
    bullet["components"] += kinematic_trigger({"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.5}})
    bullet["components"].append({"type": "ShooterBulletScript", "fields": {"lv": lv}})
    body = shape("role", "capsule", UNIT_COLOURS[lv], (0, size, 0), (size, size, size))
    gun = shape("gun", "box", "#404040", (0.35, 0, 0), (0.6, 0.2, 0.2))
    body["children"] = [gun]
    return {"name": "unit%d" % lv,
            "components": [{"type": "ShooterPlayerScript", "fields": {
                "lv": lv, "bulletObj": path + "bullets/bullet", "roleObj": path + "role"}}],
            "children": [body, {"name": "bullets", "children": [bullet]}]}


def target(name, mesh, colour, pos, scale, collider_size):
    """A shootable target template: its body, the number over it and the hit effect."""
    node = shape(name, mesh, colour, (0, 0, 0), (1, 1, 1), active=False)
    node["components"] = kinematic_trigger({"type": "BoxCollider", "fields": {"isTrigger": True, "size": collider_size}})
    node["components"].append({"type": "ShootableObjectScript", "fields": {"psHitedObj": "templates/%s/psHited" % name}})
    body = shape("body", mesh, colour, pos, scale)
    num = make_stage.number("number")
    num["transform"] = {"position": [0, 2 * pos[1] + 0.6, 0], "rotation": [55, 0, 0]}
    hit = {"name": "psHited", "active": False, "transform": {"position": [0, pos[1], 0]},
           "components": [{"type": "ParticleSystem", "fields": {
               "duration": 0.2, "loop": False, "playOnAwake": False, "startSize": 0.4}}]}
    node["children"] = [body, num, hit]
    return node


def templates():
    coin = target("coin", "cylinder", "#F0C030", (0, 0.5, 0), (1, 0.1, 1), [1, 1, 1])
    coin["children"][0]["transform"]["rotation"] = [0, 0, 90]
    house = target("house", "box", "#C08060", (0, 0.6, 0), (1.2, 1.2, 1.2), [1.2, 1.4, 1.2])
    house["children"][0]["children"] = [shape("roof", "box", "#B03030", (0, 0.6, 0), (1.1, 0.3, 1.1))]
    tree = target("tree", "capsule", "#3C9A3C", (0, 0.8, 0), (0.7, 0.8, 0.7), [0.8, 1.6, 0.8])
    monster = target("monster", "capsule", "#D03030", (0, 0.6, 0), (0.8, 0.6, 0.8), [1, 1.4, 1])
    monster["children"][0]["children"] = [shape("eyes", "box", "#FFFFFF", (0, 0.4, 0.35), (0.6, 0.15, 0.1))]
    bgs = [shape("bg%d" % k, "quad", c, (0, 0, 0.01), (1.2, 0.5, 1), active=k == 0) for k, c in enumerate(SIGN_COLOURS)]
    sign = {"name": "moneyNumber", "active": False,
            "components": [{"type": "MoneyNumberScript", "fields": {
                "moneyBgObject": "templates/moneyNumber/bg",
                "numberScript": {"ref": "templates/moneyNumber/number", "component": "CustomNumberScript"}}}],
            "children": [{"name": "bg", "children": bgs}, make_stage.number("number")]}
    return {"name": "templates", "active": False, "children": [coin, house, tree, monster, sign]}


def shooter_view(n, desc):
    rings, decos = desc["rings"], desc["decos"]
    fields = {
        "moneyNumberObject": "templates/moneyNumber",
        "rootShootEffObject": "rootShootEffObject",
        "rootShooterObject": "rootShooterObject",
        "rootShootableObject": "rootShootableObject",
        "ShooterTemplateObject": "ShooterTemplateObject",
        "rootDecoObject": "rootDecoObject",
        "circleTemplateObjectList": ["templates/" + r[0] for r in rings],
        "circleDistanceList": [r[1] for r in rings],
        "circleRotGapList": [r[2] for r in rings],
        "circleTemplateObjectCoinCountList": [r[3] for r in rings],
        "circleTemplateScaleList": [r[4] for r in rings],
        "monsterTemplateObject": "templates/monster",
        "monsterCircleInfoList": desc["monsters"],
        "circleDecoTemplateObjectList": ["templates/" + d[0] for d in decos],
        "circleDecoDistanceList": [d[1] for d in decos],
        "circleDecoCountList": [d[2] for d in decos],
        "circleDecoObjectCoinCountList": [d[3] for d in decos],
        "circleDecoTemplateScaleList": [d[4] for d in decos],
    }
    ground = shape("ground", "plane", "#7FB069", (0, 0, 0), (3.2, 1, 3.2))
    pad = shape("pad", "cylinder", "#B0B0B0", (0, 0.02, 0), (1.6, 0.02, 1.6))
    return {"name": "CoinShoot_stage%d" % n,
            "components": [{"type": "ShooterLevelViewScript", "fields": fields}],
            "children": [
                ground, pad,
                {"name": "rootShooterObject"},
                {"name": "rootShootEffObject"},
                {"name": "ShooterTemplateObject", "active": False, "children": [unit(lv) for lv in range(UNIT_LEVELS)]},
                {"name": "rootShootableObject", "children": [{"name": "ring%d" % i} for i in range(len(rings))]},
                {"name": "rootDecoObject", "children": [{"name": "deco%d" % j} for j in range(len(decos))]},
                templates(),
            ]}


def outputs():
    return {"CoinShoot_stage%d.prefab" % n: shooter_view(n, d) for n, d in sorted(STAGES.items())}


def main():
    return make_stage.write_outputs(outputs(), OUT, "tools/stageview/make_shooter_content.py")


if __name__ == "__main__":
    sys.exit(main())
