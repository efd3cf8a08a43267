#!/usr/bin/env python3
"""Writes the walker templates of modes 18 and 19 and the dinosaur view of mode 15.

    python3 tools/stageview/make_mode_content.py            # writes them
    python3 tools/stageview/make_mode_content.py --check    # fails when one is stale

Outputs, under assets/Game/res/:
  smallMan/SmallMan_lv<N>.json   mode 18's small man of level N (1-5)
  ufoMan/UFOMan_lv<N>.json       mode 19's small man of level N (1-5)
  stage/KongLong_stage1.prefab   mode 15's stage view: three roaming areas, dinosaurs
  stage/<view>.prefab            the walker fields of modes 18 and 19, one per
                                 description under tools/stageview/views/modes/

A walker's area corners are objects of the view it walks in: a mode view embeds
walker(kind, level, lb, rt) with its field corners as references; the standalone
files leave them unset (the walker then stays where it stands until it is given some).
Placeholder meshes are the engine's primitives.
"""
import json
import os
import sys

import make_stage

ROOT = make_stage.ROOT
RES = os.path.join(ROOT, "assets", "Game", "res")
BODY = make_stage.BODY

# Saucer level a mode-19 man of each level needs to be beamed up.
UFO_LEVEL = {1: 0, 2: 2, 3: 4, 4: 6, 5: 8}
MAN_COLOURS = {1: "#F0D0A0", 2: "#80C0F0", 3: "#90E090", 4: "#F0B050", 5: "#E06060"}


def animator(speed=1):
    return {"type": "Animator", "fields": {"speed": speed, "controller": {"layers": [{
        "name": "Base", "defaultState": "idle",
        "states": [{"name": "idle", "duration": 1.0, "loop": True},
                   {"name": "move", "duration": 0.6, "loop": True}]}]}}}


def walker(kind, level, lb=None, rt=None):
    """A walker node; kind is "SmallMan" (mode 18) or "UFOMan" (mode 19)."""
    cls = "EatableObjectScriptSmallMan" if kind == "SmallMan" else "EatableObjectScriptUFO"
    fields = {"bSmallMan": True, "level": level}
    if kind == "UFOMan":
        fields["UFOLevel"] = UFO_LEVEL[level]
    if lb and rt:
        fields["areaLeftBottomHolder"], fields["areaRightTopHolder"] = lb, rt
    size = round(0.35 + 0.05 * level, 2)
    node = make_stage.shape("%s_lv%d" % (kind, level), "capsule", MAN_COLOURS[level], (0, size, 0), (size, size, size))
    node["layer"] = BODY
    node["components"] += [
        {"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2}},
        {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": cls, "fields": fields}]
    node["children"] = [{"name": "model", "components": [animator()]}]
    return node


# The dinosaur view: three areas side by side beyond the start, dinosaurs of three sizes.
AREAS = [((-20, 4), (-8, 20)), ((-6, 4), (6, 20)), ((8, 4), (20, 20))]
DINOS = [(-14, 8, 1), (0, 10, 2), (14, 12, 3), (-12, 16, 1), (2, 16, 2), (12, 6, 1)]


def dinosaur(i, x, z, eat_type):
    size = 0.8 * eat_type
    node = make_stage.shape("dino%d" % i, "capsule", "#4F9F4F", (x, size, z), (size, size, size))
    node["layer"] = BODY
    node["components"] += [
        {"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2}},
        {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "DinosaurEatableObjectScript", "fields": {"iEatType": eat_type}},
        animator()]
    return node


def dinosaur_view(templates):
    v = make_stage.view({"view": "KongLong_stage1", "border": 24,
                         "props": [{"type": 1, "colour": c % 5, "at": [x, -6]} for c, x in enumerate(range(-10, 11, 4))]},
                        templates)
    fields = v["components"][0]["fields"]
    v["components"][0]["type"] = "DinosaurLevelViewScript"
    corners = []
    for n, (lb, rt) in enumerate(AREAS, 1):
        corners += [{"name": "areaLeftBottom%d" % n, "transform": {"position": [lb[0], 0, lb[1]]}},
                    {"name": "areaRightTop%d" % n, "transform": {"position": [rt[0], 0, rt[1]]}}]
        fields["areaLeftBottomHolder%d" % n] = "areas/areaLeftBottom%d" % n
        fields["areaRightTopHolder%d" % n] = "areas/areaRightTop%d" % n
    dinos = [dinosaur(i, x, z, t) for i, (x, z, t) in enumerate(DINOS)]
    fields["konglongList"] = ["konglong/" + d["name"] for d in dinos]
    v["children"] += [{"name": "areas", "children": corners}, {"name": "konglong", "children": dinos}]
    return v


MODE_VIEWS = os.path.join(make_stage.VIEWS, "modes")


def point(name, x, z):
    return {"name": name, "transform": {"position": [x, 0, z]}}


def field_view(desc, templates):
    """A walker field: the common view's border, props and (unused) bridge and letters,
    without machines, plus the field corners, the hole's six start points, the five
    court points, the ring holder, the men's holder and one inactive walker template per
    level whose walking area is the field."""
    v = make_stage.view(desc, templates)
    v["children"] = [c for c in v["children"] if c["name"] not in ("MoneyMachine", "UpgradeArea")]
    root = v["components"][0]
    root["type"] = desc["class"]
    f = root["fields"]
    (lbx, lbz), (rtx, rtz) = desc["field"]
    lb, rt = "field/areaLeftBottom", "field/areaRightTop"
    if len(desc["holeStarts"]) != 6:
        raise SystemExit("%s: six hole start points are expected" % desc["view"])
    kind = desc["walkers"]
    tpl = []
    for lv in range(1, 6):
        w = walker(kind, lv, lb, rt)
        w["active"] = False
        tpl.append(w)
    v["children"] += [
        {"name": "field", "children": [point("areaLeftBottom", lbx, lbz), point("areaRightTop", rtx, rtz)]},
        {"name": "holeBorn", "children": [point("born%d" % i, x, z) for i, (x, z) in enumerate(desc["holeStarts"])]},
        {"name": "court", "children": [point("court%d" % i, x, z) for i, (x, z) in enumerate(desc["court"])]},
        {"name": "round"},
        {"name": "men"},
        {"name": "templates", "children": tpl},
    ]
    f.update({
        "smallManTemplateList": ["templates/" + w["name"] for w in tpl],
        "holeBornHolderList": ["holeBorn/born%d" % i for i in range(6)],
        "level5ManBornHolderList": ["court/court%d" % i for i in range(len(desc["court"]))],
        "smallManHolder": "men",
        "smallManRoundHolder": "round",
        "areaLeftBottomHolder": lb,
        "areaRightTopHolder": rt,
    })
    return v


def outputs():
    files = {}
    for lv in range(1, 6):
        files[os.path.join("smallMan", "SmallMan_lv%d.json" % lv)] = walker("SmallMan", lv)
        files[os.path.join("ufoMan", "UFOMan_lv%d.json" % lv)] = walker("UFOMan", lv)
    # The view nests the common prop templates; they are written here too so that
    # this script alone leaves a loadable view.
    templates = {}
    files[os.path.join("stage", "KongLong_stage1.prefab")] = dinosaur_view(templates)
    for name in sorted(os.listdir(MODE_VIEWS)):
        if name.endswith(".json"):
            with open(os.path.join(MODE_VIEWS, name)) as fh:
                desc = json.load(fh)
            files[os.path.join("stage", desc["view"] + ".prefab")] = field_view(desc, templates)
    for key, doc in sorted(templates.items()):
        files[os.path.join("stage", "props", key + ".prefab")] = doc
    return files


def main():
    return make_stage.write_outputs(outputs(), RES, "tools/stageview/make_mode_content.py")


if __name__ == "__main__":
    sys.exit(main())
