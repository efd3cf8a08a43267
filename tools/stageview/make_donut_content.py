#!/usr/bin/env python3
"""Writes the stage views of the donut puzzle mode (12).

    python3 tools/stageview/make_donut_content.py            # writes them
    python3 tools/stageview/make_donut_content.py --check    # fails when one is stale

Outputs, under assets/Game/res/stage/:
  JieMi_stage1.prefab   DonutLevelView2201Script: trees that burn branch by branch and
                        drop their fruit, birds that drop paper, a bonfire; the walls of
                        the three camera steps
  JieMi_stage2.prefab   DonutLevelView2202Script: three carrots with their fragments,
                        rabbits in pens and on the hill, the rabbits of the three QTEs,
                        the heart model and the bump container

Both views carry the common view's markers, bridge, border and letters (make_stage.view),
no machines (the mode pays at each swallow), a lane of plain donut objects (flag 0)
straight ahead of the start that holds most of the view's points, the step container
whose nodes step1..step3 match the views' donut_camera_condition_db rows (each with its
"CameraStep", the camera's local position in that step), and the two clue-tip zones.
The flag counts the condition rows ask for are met by the objects of the steps up to
each row; tests/modes reads the rows and these views together.
Placeholder meshes are the engine's primitives.
"""
import os
import sys

import make_stage

ROOT = make_stage.ROOT
OUT = make_stage.OUT
BODY = make_stage.BODY
FOOT = make_stage.FOOT  # walls: the layer they leave for "Default" when their step opens

CAMERA_STEPS = [(0, 14, -10), (0, 17, -12), (0, 20, -14)]
LANE_COUNT, LANE_EAT_TYPE, LANE_FROM = 42, 3, 4.0


def body(node, kinematic=True, gravity=False, trigger=False, collider="BoxCollider"):
    node["layer"] = BODY
    fields = {"size": [1, 1, 1]} if collider == "BoxCollider" else {"radius": 0.5}
    if trigger:
        fields["isTrigger"] = True
    node["components"] += [{"type": collider, "fields": fields},
                           {"type": "RigidBody", "fields": {"isKinematic": kinematic, "useGravity": gravity}}]
    return node


def donut(name, mesh, colour, at, size, flag, cls="DonutEatableObjectScript", y=None, **fields):
    x, z = at
    node = make_stage.shape(name, mesh, colour, (x, size / 2 if y is None else y, z), (size, size, size))
    body(node)
    f = {"iEatType": fields.pop("iEatType", 1), "flagUniqueId": flag}
    f.update(fields)
    node["components"].append({"type": cls, "fields": f})
    return node


def lane():
    nodes = []
    for k in range(LANE_COUNT):
        x, z = 0.8 * (k % 3 - 1), round(LANE_FROM + 0.9 * (k // 3), 2)
        nodes.append(donut("lane%d" % k, ["box", "sphere", "cylinder"][k % 3], make_stage.COLOURS[k % 5], (x, z), 0.6, 0,
                           iEatType=LANE_EAT_TYPE))
    return {"name": "props", "components": [{"type": "EatableContainerScript", "fields": {}}], "children": nodes}


def fire(name="fire"):
    return make_stage.shape(name, "sphere", "#FF8020", (0, 0.6, 0), (0.8, 0.8, 0.8), active=False)


def step_node(index, children):
    x, y, z = CAMERA_STEPS[index]
    return {"name": "step%d" % (index + 1),
            "children": [{"name": "CameraStep", "transform": {"position": [x, y, z]}}] + children}


def walls(name, at, width):
    x, z = at
    wall = make_stage.shape("wall", "box", "#806050", (x, 0.5, z), (width, 1, 0.5))
    wall["layer"] = FOOT
    wall["components"].append({"type": "BoxCollider", "fields": {"size": [1, 1, 1]}})
    return {"name": name, "children": [wall]}


def tip_zone(kind, name, at, colour, **fields):
    x, z = at
    tip = make_stage.shape("Tip", "sphere", colour, (0, 1, 0), (0.8, 0.8, 0.8))
    return {"name": name, "transform": {"position": [x, 0, z]},
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2, 2, 2], "center": [0, 1, 0]}},
                           {"type": kind, "fields": fields}],
            "children": [tip]}


def zone_nodes(single_at, tip_index, list_at):
    """The clue-tip zones: one that shows tip `tip_index` once, one that lists them all."""
    return {"name": "adZones", "children": [
        tip_zone("AdDonutTipHitArea", "AdDonutTipHitArea0", single_at, "#7AD3FF", tipIndex=tip_index, bSingle=True),
        tip_zone("AdDonutTipUpgradeArea", "AdDonutTipUpgradeArea0", list_at, "#FFB0F0")]}


def base_view(name, cls, templates):
    v = make_stage.view({"view": name, "border": 24, "letters": {"text": "NEXT", "z": 20}}, templates)
    v["children"] = [c for c in v["children"] if c["name"] not in ("MoneyMachine", "UpgradeArea", "props")]
    v["components"][0]["type"] = cls
    v["components"][0]["fields"]["cameraStepContainer"] = "cameraSteps"
    v["children"].append(lane())
    return v


# ---- the first view: trees, fruit, birds, paper, bonfire ----------------------------------

def tree(path, name, at, branches):
    """A tree with `branches` branches, each holding up one fruit (returned beside it)."""
    x, z = at
    t = make_stage.shape(name, "cylinder", "#7A5030", (x, 1.5, z), (0.8, 1.5, 0.8))
    body(t)
    kids, fruits = [], []
    for b in range(branches):
        side = 1 if b % 2 == 0 else -1
        branch = make_stage.shape("branch%d" % b, "box", "#3C8C3C", (side * 0.9, 0.5 - 0.3 * (b // 2), 0), (1.4, 0.1, 0.6))
        fruit_name = "%s_fruit%d" % (name, b)
        branch["children"] = [fire()]
        branch["components"].append({"type": "DonutTreeChildTriggerObjectScript", "fields": {
            "fireObject": "%s/%s/branch%d/fire" % (path, name, b),
            "relateFruitScript": {"ref": "%s/%s" % (path, fruit_name), "component": "DonutTreeFruitEatableObjectScript"}}})
        kids.append(branch)
        fruits.append(donut(fruit_name, "sphere", "#E04848", (x + side * 1.3, z), 0.5, 2, "DonutTreeFruitEatableObjectScript",
                            y=2.2 - 0.45 * (b // 2)))
    t["children"] = kids
    t["components"].append({"type": "DonutTreeEatableObjectScript", "fields": {
        "iEatType": 1, "flagUniqueId": 1, "eatableNeedHoleScaleLevel": 2,
        "childTreeScriptArr": [{"ref": "%s/%s/branch%d" % (path, name, b), "component": "DonutTreeChildTriggerObjectScript"}
                               for b in range(branches)]}})
    return [t] + fruits


def grove(path, trees):
    out = []
    for i, (at, branches) in enumerate(trees):
        out += tree(path, "tree%d" % i, at, branches)
    return out


def stage1(templates):
    v = base_view("JieMi_stage1", "DonutLevelView2201Script", templates)
    f = v["components"][0]["fields"]
    # Six trees and ten fruit before the second step, three and five more before the third.
    step1 = grove("cameraSteps/step1", [((-10, -12), 2), ((-14, -12), 2), ((-10, -6), 2), ((-14, -6), 2),
                                        ((-10, 0), 1), ((-14, 0), 1)])
    step2 = grove("cameraSteps/step2", [((-10, 6), 2), ((-14, 6), 2), ((-12, 12), 1)])
    step3 = [donut("reward%d" % i, "box", "#E8C040", (12 + 1.2 * (i % 2), 14 + 1.2 * (i // 2)), 0.8, 0) for i in range(4)]
    v["children"].append({"name": "cameraSteps", "children": [step_node(0, step1), step_node(1, step2), step_node(2, step3)]})
    # Birds wait on the right until the second step; touched before it, each drops a paper.
    birds = []
    for i in range(12):
        b = donut("bird%d" % i, "sphere", "#48A0E0", (10 + 2 * (i % 4), -14 + 3 * (i // 4)), 0.7, 4,
                  "DonutBirdEatableObjectScript", y=0.6, cameraStep=1, paperObject="templates/paper")
        b["children"] = [fire()]
        for c in b["components"]:
            if c["type"] == "DonutBirdEatableObjectScript":
                c["fields"]["fireObject"] = "birds/bird%d/fire" % i
        birds.append(b)
    v["children"].append({"name": "birds", "children": birds})
    bonfire = donut("bonfire", "cylinder", "#C04020", (12, 2), 0.8, 5)
    v["children"].append({"name": "bonfire", "children": [bonfire]})
    paper = donut("paper", "box", "#F4F4F4", (0, 0), 0.5, 3)
    for c in paper["components"]:
        if c["type"] == "RigidBody":
            c["fields"]["useGravity"] = True
    paper["active"] = False
    v["children"].append({"name": "templates", "children": [paper]})
    # The walls of each step: lowered (to "Default") as the step opens.
    v["children"].append({"name": "walls", "children": [walls("step0", (-12, -16), 8), walls("step1", (-12, 4), 8),
                                                        walls("step2", (12, 10), 8)]})
    f.update({"cameraStep0WallContainer": "walls/step0", "cameraStep1WallContainer": "walls/step1",
              "cameraStep2WallContainer": "walls/step2"})
    v["children"].append(zone_nodes((-6, -14), 0, (6, -14)))
    return v


# ---- the second view: carrots and rabbits ---------------------------------------------------

def carrot(path, name, at, need_level=0):
    x, z = at
    frags = [donut("fragment%d" % k, "box", "#F08020", (0.35 * (k - 2), 0), 0.3, 10,
                   "DonutCarrotFragmentEatableObjectScript", y=0.3) for k in range(5)]
    node = {"name": name, "transform": {"position": [x, 0, z]},
            "components": [{"type": "CapsuleCollider", "fields": {"isTrigger": True, "radius": 1.2, "height": 3}},
                           {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}},
                           {"type": "DonutCarrotTriggerObjectScript", "fields": {
                               "eatableNeedHoleScaleLevel": need_level, "effObject": "%s/%s/eff" % (path, name)}}],
            "children": frags + [{"name": "eff", "active": False, "components": [{"type": "ParticleSystem", "fields": {}}]}]}
    return node


def rabbit(path, name, at, flag, pen, carrot_path, **fields):
    cls = "DonutCarrotRabbitInPenEatableObjectScript" if pen else "DonutCarrotRabbitInHillEatableObjectScript"
    r = donut(name, "capsule", "#F0F0F0" if pen else "#C0A080", at, 0.6, flag, cls, y=0.6,
              carrotTriggerScript={"ref": carrot_path, "component": "DonutCarrotTriggerObjectScript"},
              effObject="%s/%s/eff" % (path, name), **fields)
    r["children"] = [{"name": "eff", "active": False, "components": [{"type": "ParticleSystem", "fields": {}}]},
                     {"name": "model", "components": [{"type": "Animator", "fields": {"controller": {"layers": [{
                         "name": "Base", "defaultState": "idle",
                         "states": [{"name": "idle", "duration": 1.0, "loop": True},
                                    {"name": "walk", "duration": 0.6, "loop": True}]}]}}}]}]
    return r


def qte_rabbits(name, flags):
    """A QTE's rabbits: plain donut objects the QTE swallows one by one."""
    return {"name": name, "children": [donut("qteRabbit%d" % i, "capsule", "#FFD0E0", (-4 + 2 * i, 18), 0.6, f, y=0.6)
                                       for i, f in enumerate(flags)]}


def stage2(templates):
    v = base_view("JieMi_stage2", "DonutLevelView2202Script", templates)
    f = v["components"][0]["fields"]
    s1, s2, s3 = "cameraSteps/step1", "cameraSteps/step2", "cameraSteps/step3"
    # Step 1: two carrots, pen and hill rabbits, and the first QTE's rabbits: five
    # fragments and two pen rabbits run that QTE; all of it opens step 2 and the second.
    step1 = [carrot(s1, "carrotA", (-10, -12)), carrot(s1, "carrotB", (-10, -4)),
             rabbit(s1, "pen0", (-14, -14), 11, True, s1 + "/carrotA"),
             rabbit(s1, "pen1", (-14, -6), 11, True, s1 + "/carrotB"),
             rabbit(s1, "hill0", (-16, -10), 12, False, s1 + "/carrotA"),
             rabbit(s1, "hill1", (-16, -2), 12, False, s1 + "/carrotB"),
             qte_rabbits("qte1Rabbits", [11, 11])]
    # Step 2: a carrot, its rabbits and the second QTE's: together they open step 3.
    step2 = [carrot(s2, "carrot", (10, -4)),
             rabbit(s2, "pen0", (14, -8), 11, True, s2 + "/carrot"),
             rabbit(s2, "hill0", (16, 0), 12, False, s2 + "/carrot"),
             rabbit(s2, "hill1", (14, 2), 13, False, s2 + "/carrot"),
             rabbit(s2, "hill2", (12, 4), 13, False, s2 + "/carrot"),
             qte_rabbits("qte2Rabbits", [11, 13])]
    # Step 3: the last QTE's rabbits and the objects its bump frees.
    bump = {"name": "bump", "children": [
        donut("bumped%d" % i, "box", "#E8C040", (10 + 1.2 * (i % 3), 14 + 1.2 * (i // 3)), 0.8, 0,
              eatableNeedHoleScaleLevel=99) for i in range(6)]}
    step3 = [qte_rabbits("qte3Rabbits", [14, 15]), bump]
    v["children"].append({"name": "cameraSteps", "children": [step_node(0, step1), step_node(1, step2), step_node(2, step3)]})
    heart = make_stage.shape("heart", "sphere", "#FF4070", (0, 2, 0), (1, 1, 1), active=False)
    v["children"].append({"name": "templates", "children": [heart]})
    # The walls of the QTEs, beside the lane: the first QTE's before the second step's
    # carrot, the last one's before the bump.
    v["children"].append({"name": "walls", "children": [walls("qte1", (12, -12), 8), walls("qte2", (-12, 8), 8),
                                                        walls("qte3", (11, 11), 8)]})
    f.update({"rabbitContainer1": s1 + "/qte1Rabbits", "rabbitContainer2": s2 + "/qte2Rabbits",
              "rabbitContainer3": s3 + "/qte3Rabbits", "heartObject": "templates/heart",
              "bumpObjectContainer": s3 + "/bump", "qte1WallContainer": "walls/qte1",
              "qte2WallContainer": "walls/qte2", "qte3WallContainer": "walls/qte3"})
    v["children"].append(zone_nodes((-6, -14), 0, (6, -14)))
    return v


def outputs():
    templates = {}
    files = {"JieMi_stage1.prefab": stage1(templates), "JieMi_stage2.prefab": stage2(templates)}
    for key, doc in sorted(templates.items()):
        files[os.path.join("props", key + ".prefab")] = doc
    return files


def main():
    return make_stage.write_outputs(outputs(), OUT, "tools/stageview/make_donut_content.py")


if __name__ == "__main__":
    sys.exit(main())
