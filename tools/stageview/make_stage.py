#!/usr/bin/env python3
"""Writes the stage templates the game loads from compact descriptions.

    python3 tools/stageview/make_stage.py            # writes every view in views/
    python3 tools/stageview/make_stage.py --check    # fails when a written file is stale

Outputs, under assets/Game/res/stage/:
  stage01.json, stage02.json   the base stage (controller, camera rig, river, money
                               models, colour effects, money-fly particle, the hole
                               with its look: light, arrows, mode bodies and their
                               holders, eat checks, progress ring, count-down); the
                               light's range is hole_scale_db's level 1 in
                               assets/Game/cfg/allCfgDb.json
  ../moneyAddText.prefab       the hole's floating plus-amount text (its glyph set is
                               the world numbers' one, GLYPHS)
  <name>.prefab                one stage view per description in views/<name>.json,
                               at the address the stage controller loads
  props/<mesh>_t<type>_c<colour>.prefab, props/brigePiece.prefab
                               the prop and bridge-piece templates the views nest
  ../UpgradeArea.prefab        the upgrade machine the views nest where "upgrade" says

A view description lists its props compactly; see views/common_stage1.json:
  {"view": "common_stage1", "border": 24, "bridge": {"pieces": 15},
   "letters": {"text": "NEXT", "z": 18, "x": 0},
   "money": {"at": [x, z]}, "upgrade": {"at": [x, z]},
   "props": [{"type": 1, "colour": 0, "at": [x, z], "size": 0.6, "mesh": "box"}, ...],
   "rows": [{"type": 1, "colour": 2, "from": [x, z], "step": [dx, dz], "count": 8}],
   "broken": [{"at": [x, z], "parts": 4, "type": 1, "colour": 3}],
   "grinder": {"at": [x, z]},
   "zones": [{"kind": "AdCapacityHitArea", "at": [x, z]}, ...],
   "showcases": [{"kind": "AdSkinHolder", "skin": id, "at": [x, z]},
                 {"kind": "AdSkinRandomHolder", "at": [x, z]}]}
Placeholder meshes are the engine's primitives, coloured by colour type. Every view
has the markers "CurrLevelStartHolder" (z = -border) and "CurrLevelEndHolder"
(z = border), the bridge from the end marker, and a money machine (the nested
template Assets/Game/res/MoneyMachine.prefab, whose trigger sits at "at"). A zone
nests the ad-zone template of its kind (Assets/Game/res/adzones/<kind>.prefab), its
trigger centred on "at"; the common views carry the level-up and prize zones only.
A description with "series" stands for all the views of a themed mode: see
themed_views.py.
"""
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Game", "res", "stage")
VIEWS = os.path.join(os.path.dirname(__file__), "views")

# Physics layers (gameplay/stage/PhysicsLayers.h; the stage controller sets their
# matrix when it is created, and gravity from the hole's scale row).
GROUND, BODY, EAT_CHECK, MONEY_CHECK = 8, 9, 11, 15
# The hole's controller stands on PLAYER, which meets what stands on FOOT (the map border,
# a donut step's walls) but not "Default": a wall lowered to "Default" lets it through.
FOOT, PLAYER = 10, 16
SMALL_MAN_OPENING, SMALL_MAN_FLEE_RING, SMALL_MAN_ABSORB_RING = 12, 13, 14
COLOURS = ["#E04848", "#48A0E0", "#58C858", "#E8C040", "#B060D0"]  # by colour type
# The glyphs of the world numbers: digits, "+", "_" (the decimal point), every money
# unit letter (K, M, B, T, then letter codes from A to Z) and "h" (the count-down's ":").
GLYPHS = "0123456789+_" + "".join(chr(c) for c in range(ord("A"), ord("Z") + 1)) + "h"


def material(name, colour, **extra):
    m = {"name": name, "color": colour}
    m.update(extra)
    return m


def shape(name, mesh, colour, pos=(0, 0, 0), scale=(1, 1, 1), **node):
    n = {"name": name, "transform": {"position": list(pos), "scale": list(scale)},
         "components": [{"type": "MeshFilter", "fields": {"mesh": "builtin:" + mesh}},
                        {"type": "MeshRenderer", "fields": {"materials": [material(name + "Mat", colour)]}}]}
    n.update(node)
    return n


def number(name):
    glyphs = [{"name": ch, "active": False,
               "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Assets/Game/res/number/" + ch}},
                              {"type": "TextMesh", "fields": {"text": ch}}]} for ch in GLYPHS]
    return {"name": name, "components": [{"type": "CustomNumberScript", "fields": {}}],
            "children": [{"name": "originNumber", "active": False, "children": glyphs}, {"name": "showNumber"}]}


def config():
    """The game's configuration document (the tables the content follows)."""
    path = os.path.join(ROOT, "assets", "Game", "cfg", "allCfgDb.json")
    try:
        with open(path) as fh:
            return json.load(fh)
    except (OSError, ValueError) as e:
        sys.exit("%s: cannot read the configuration document: %s" % (os.path.relpath(path, ROOT), e))


def config_row(table, key):
    row = config().get(table, {}).get(key)
    if not isinstance(row, dict):
        sys.exit("allCfgDb.json: no row %r in %s" % (key, table))
    return row


def hex_colour(r, g, b):
    return "#%02X%02X%02X" % (r, g, b)


def flat_mesh(triangles):
    """An upward-facing flat mesh from triangles of [x, z] points, each wound clockwise
    seen from above (the engine's front) whatever order it is given in."""
    verts, tris = [], []
    for a, b, c in triangles:
        # Seen from above when (b - a) x (c - a) points along +y.
        up = (b[1] - a[1]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[1] - a[1])
        n = len(verts)
        verts += [[p[0], 0, p[1]] for p in ((a, b, c) if up > 0 else (a, c, b))]
        tris += [n, n + 1, n + 2]
    return {"vertices": verts, "triangles": tris, "normals": [[0, 1, 0]] * len(verts)}


# A flat arrow pointing along +z, clear of the hole's rim: the arrow object sits at the
# hole's centre and is turned towards its target, so the head circles the rim.
ARROW = flat_mesh([[[-0.16, 1.7], [-0.16, 2.35], [0.16, 2.35]], [[-0.16, 1.7], [0.16, 2.35], [0.16, 1.7]],
                   [[-0.42, 2.35], [0, 2.95], [0.42, 2.35]]])


def ring_mesh(inner, outer, segments=48):
    """A flat ring facing up, between two radii."""
    verts, tris = [], []
    for i in range(segments):
        a = 2 * math.pi * i / segments
        verts += [[round(inner * math.cos(a), 4), 0, round(inner * math.sin(a), 4)],
                  [round(outer * math.cos(a), 4), 0, round(outer * math.sin(a), 4)]]
        j = (i + 1) % segments
        # Clockwise seen from above (+y): inner i, inner j, outer i; then outer i, inner j, outer j.
        tris += [2 * i, 2 * j, 2 * i + 1, 2 * i + 1, 2 * j, 2 * j + 1]
    return {"vertices": verts, "triangles": tris, "normals": [[0, 1, 0]] * len(verts)}


# The hole's rim, around the 1.05 opening of its depth object.
RIM = ring_mesh(1.05, 1.2)


def trigger_check(name, layer, radius, height=3.0, pos=(0, 0, 0), active=True):
    """An eat-check trigger of the hole: a kinematic capsule on its physics layer."""
    return {"name": name, "layer": layer, "active": active, "transform": {"position": list(pos)},
            "components": [{"type": "CapsuleCollider", "fields": {"isTrigger": True, "radius": radius, "height": height}},
                           {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}}]}


def arrow(name, colour):
    return {"name": name, "active": False, "transform": {"position": [0, 0.06, 0]},
            "components": [{"type": "MeshFilter", "fields": {"mesh": ARROW}},
                           {"type": "MeshRenderer", "fields": {"materials": [material(name + "Mat", colour)]}}]}


def progress_ring():
    """The boss-mode level-progress ring: its child "spriteProgress" draws the filled part
    from its material's "_Angle" (0..360)."""
    sprite = {"name": "spriteProgress", "transform": {"rotation": [90, 0, 0], "scale": [3.4, 3.4, 1]},
              "components": [{"type": "SpriteRenderer", "fields": {
                  "sprite": "Assets/Game/res/holeDependent/ringProgress",
                  "materials": [material("ringProgressMat", "#FFD040", shader="Hole/RingProgress",
                                         renderQueue=3000, floats={"_Angle": 0})]}}]}
    back = {"name": "spriteBack", "transform": {"rotation": [90, 0, 0], "scale": [3.4, 3.4, 1]},
            "components": [{"type": "SpriteRenderer", "fields": {
                "sprite": "Assets/Game/res/holeDependent/ringBack", "color": [1, 1, 1, 0.35]}}]}
    return {"name": "progressRing", "active": False, "transform": {"position": [0, 0.03, 0]},
            "components": [{"type": "ProgressUnlockScript", "fields": {}}], "children": [back, sprite]}


def count_down():
    """The clocked modes' count-down widget in front of the hole (MakeTimer): the timed
    ring, whose child "art_circleProgress" draws the part left from its material's
    "_Angle" in the colour "_MainColor", and the time as digits."""
    arc = {"name": "art_circleProgress", "transform": {"rotation": [90, 0, 0], "scale": [1.2, 1.2, 1]},
           "components": [{"type": "SpriteRenderer", "fields": {
               "sprite": "Assets/Game/res/holeDependent/ringLeftTime",
               "materials": [material("ringLeftTimeMat", "#FFFFFF", shader="Hole/RingProgress", renderQueue=3000,
                                      floats={"_Angle": 360}, colors={"_MainColor": "#56FE69"})]}}]}
    ring = {"name": "ringLeftTime", "components": [{"type": "ProgressUnlockScriptToTime", "fields": {}}],
            "children": [arc]}
    digits = number("leftTimeNumber")
    digits["transform"] = {"position": [0, 0.02, 0], "rotation": [90, 0, 0], "scale": [0.4, 0.4, 0.4]}
    return {"name": "countDownTime", "active": False, "transform": {"position": [0, 0.05, -2.4]},
            "components": [{"type": "MakeTimer", "fields": {
                "TimerNumber": {"ref": "hole/countDownTime/leftTimeNumber", "component": "CustomNumberScript"},
                "scriptProgressLeftTime": {"ref": "hole/countDownTime/ringLeftTime",
                                           "component": "ProgressUnlockScriptToTime"}}}],
            "children": [ring, digits]}


def hole():
    checks = trigger_check("EatCheck", EAT_CHECK, 1.2)
    money_check = {"name": "PlayerMoneyCheck", "layer": MONEY_CHECK,
                   "components": [{"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 1.5}},
                                  {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}}]}
    # Mode bodies' eat checks, off until the mode turns them on. The cleaner's first
    # child is its trigger, kept under the cleaner's intake (eatHolder).
    tornado_check = trigger_check("TornadoCheck", EAT_CHECK, 1.5, height=6, active=False)
    cleaner_check = {"name": "CleanerCheck", "active": False,
                     "children": [trigger_check("eatArea", EAT_CHECK, 1.0, pos=(0, 0, -0.8))]}
    ufo_check = trigger_check("UFOCheck", EAT_CHECK, 1.2, active=False)
    # Modes 18 and 19: the opening walkers fall into and the wider ring they flee from;
    # the absorb ring of the mode-18 absorb buff.
    small_man_check = {"name": "SmallManCheck", "active": False, "children": [
        trigger_check("opening", SMALL_MAN_OPENING, 0.9),
        trigger_check("fleeRing", SMALL_MAN_FLEE_RING, 4.0)]}
    absorb_check = trigger_check("SmallManXiFuCheck", SMALL_MAN_ABSORB_RING, 5.0, active=False)
    doors = {"name": "full", "active": False, "children": [
        shape("leftDoor", "box", "#303030", (0.01, -100, 0), (1.2, 0.05, 2.4)),
        shape("rightDoor", "box", "#303030", (0.01, -100, 0), (1.2, 0.05, 2.4))]}
    light_range = config_row("hole_scale_db", "1")["pointLightRange"]
    point_light = {"name": "pointLight", "transform": {"position": [0, 2, 0]},
                   "components": [{"type": "Light", "fields": {"type": 2, "color": "#FFF0D8", "intensity": 0.6,
                                                               "range": light_range}}]}
    shader_hole = shape("shaderHole", "cylinder", "#000000", (0, -0.501, 0), (2.1, 0.5, 2.1))
    shader_hole["components"][1]["fields"]["materials"] = [
        material("holeDepthMat", "#000000", shader="Hole/Depth", renderQueue=1990)]
    hole_collider = {"name": "holeCollider",
                     "components": [{"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 1.1}}]}
    tornado = {"name": "tornado", "active": False, "children": [
        {"name": "ownSkin"},
        shape("tooHeavy", "quad", "#FF4040", (0, 3, 0), (1, 1, 1), active=False)]}
    cleaner = {"name": "cleaner", "active": False, "children": [
        {"name": "ownSkin"},
        {"name": "eatHolder", "transform": {"position": [0, 1, -0.8]},
         "components": [{"type": "CleanerEatHolderScript", "fields": {"eatParticle": "hole/cleaner/eatHolder/particle"}}],
         "children": [{"name": "particle", "active": False,
                       "components": [{"type": "ParticleSystem", "fields": {"loop": True}}]}]}]}
    # The saucer hovers over the hole; its model goes under ownSkin, its explosion under bombEff.
    ufo = {"name": "ufo", "active": False, "transform": {"position": [0, 2.5, 0]}, "children": [
        {"name": "ownSkin"},
        {"name": "bombEff", "active": False}]}
    hole_obj = {
        "name": "hole",
        "components": [
            {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 1.0}},
            {"type": "playerHoleRealScript", "fields": {
                "leftFullDoorObject": "hole/full/leftDoor", "rightFullDoorObject": "hole/full/rightDoor",
                "fullObjectContainer": "hole/full", "holeObject": "hole/rim", "waterHoleObject": "hole/water",
                "tornadoObject": "hole/tornado", "tornadoTooHeavyObject": "hole/tornado/tooHeavy",
                "cleanerObject": "hole/cleaner", "moneyAddTextObject": "Assets/Game/res/moneyAddText.prefab",
                "holePointLightObject": {"ref": "hole/pointLight", "component": "Light"},
                "moneyIndicatorObject": "hole/moneyIndicator", "upgradeIndicatorObject": "hole/upgradeIndicator",
                "nextIndicatorObject": "hole/nextIndicator", "holeCoverObject": "hole/cover",
                "tornadoOwnSkinObject": "hole/tornado/ownSkin", "cleanerOwnSkinObject": "hole/cleaner/ownSkin",
                "hitCheckActiveRigidCheckObject": "hole/EatCheck",
                "hitCheckTornadoRigidCheckObject": "hole/TornadoCheck",
                "hitCheckCleanerRigidCheckObject": "hole/CleanerCheck",
                "hitCheckUFORigidCheckObject": "hole/UFOCheck",
                "smallManRigidCheckObject": "hole/SmallManCheck", "smallManXiFuRigidCheckObject": "hole/SmallManXiFuCheck",
                "ufoObject": "hole/ufo", "UFOOwnSkinObject": "hole/ufo/ownSkin", "ufoBombEffHolder": "hole/ufo/bombEff",
                "shaderHole": "hole/shaderHole", "holeCollider": "hole/holeCollider",
                "scriptProgressUnlock": {"ref": "hole/progressRing", "component": "ProgressUnlockScript"},
                # The plain check's capsule is the boss-mode attraction check: the magnet widens it.
                "ActiveRigidCheckObject": "hole/EatCheck",
                "countDownTimeObj": "hole/countDownTime",
                "donutFireObject": "hole/donutFire", "donutSmokeObject": "hole/donutSmoke"}}],
        "children": [
            checks, money_check, tornado_check, cleaner_check, ufo_check, small_man_check, absorb_check, doors,
            # The rim rings the opening on the ground; the cover, in the skin's colour, is
            # the pit's bottom, seen through the opening under the depth object's walls.
            {"name": "rim", "transform": {"position": [0, 0.005, 0]},
             "components": [{"type": "MeshFilter", "fields": {"mesh": RIM}},
                            {"type": "MeshRenderer", "fields": {"materials": [material("rimMat", "#101010")]}}]},
            shape("cover", "cylinder", "#000000", (0, -0.98, 0), (2.2, 0.002, 2.2)),
            shader_hole, hole_collider, point_light,
            arrow("moneyIndicator", "#40D040"), arrow("upgradeIndicator", "#40A0FF"), arrow("nextIndicator", "#FFD040"),
            {"name": "water", "transform": {"position": [0, -1.5, 0]}},
            tornado, cleaner, ufo, progress_ring(), count_down(),
            # The donut mode's smoke (a swallowed bonfire) and fire (paper swallowed then).
            shape("donutFire", "cylinder", "#FF6A20", (0, 0.3, 0), (2.2, 0.6, 2.2), active=False),
            shape("donutSmoke", "sphere", "#909090", (0, 1.2, 0), (1.6, 1.0, 1.6), active=False)]}
    root = {"name": "playerHole", "layer": PLAYER,
            "components": [{"type": "CharacterController", "fields": {"radius": 0.5, "height": 1.2, "center": [0, 0.62, 0]}},
                           {"type": "playerHoleScript", "fields": {"holeSceneObject": "hole"}}]}
    return root, hole_obj


def money_text(prefix, active):
    """The floating plus-amount text: its number and the power icon. `prefix` is the
    path of the text object inside the template that holds it ("" for its own file)."""
    return {"name": "moneyAddText", "active": active,
            "components": [{"type": "MoneyAddTextScript", "fields": {
                "numberScript": {"ref": prefix + "moneyAddTextNumber", "component": "CustomNumberScript"},
                "powerObj": prefix + "power"}}],
            "children": [number("moneyAddTextNumber"),
                         shape("power", "quad", "#FFD040", (0, 0, 0), (0.3, 0.3, 0.3), active=False)]}
def river():
    """The water under the stage: two layers whose texture offsets scroll (WaterScript),
    the upper one lighter and half transparent."""
    node = shape("river", "plane", "#3070C0", (0, -1, 0), (3, 1, 3))
    upper = shape("riverLayer2", "plane", "#70B0F0", (0, 0.02, 0))
    del upper["transform"]["scale"]
    upper["components"][1]["fields"]["materials"] = [
        material("riverLayer2Mat", [0.44, 0.69, 0.94, 0.5], renderQueue=3000)]
    node["components"].append({"type": "WaterScript", "fields": {
        "waterMeshrenderer1": {"ref": "river", "component": "MeshRenderer"},
        "waterMeshrenderer2": {"ref": "river/riverLayer2", "component": "MeshRenderer"}}})
    node["children"] = [upper]
    return node


def base_stage(cls):
    floor = shape("floor", "plane", "#7FA862", (0, 0.5, 0), (40, 1, 40))
    floor["components"][1]["fields"]["materials"] = [material("floorMat", "#7FA862", shader="Hole/Ground")]
    root, hole_obj = hole()
    effects = {"name": "colorEffects", "children": [
        shape("colorEffect%d" % i, "sphere", c, (0, 1, 4), (0.5, 0.5, 0.5), active=False) for i, c in enumerate(COLOURS)]}
    money_text_model = money_text("moneyAddText/", False)
    return {
        "name": cls,
        "components": [
            {"type": cls, "fields": {
                "riverObject": "river", "moneyAddTextObject": "moneyAddText", "moneyObject": "Money",
                "colorEffectObject": "colorEffects", "trialEffectObject": "trialEffect",
                "bEnableCameraYFollow": True, "canMove": True}}],
        "children": [
            {"name": "MainCamera", "children": [
                {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 14, -10], "rotation": [40, 0, 0]},
                 "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
                {"name": "Light", "transform": {"rotation": [50, -30, 0]},
                 "components": [{"type": "Light", "fields": {"intensity": 1.0}}]}]},
            {"name": "Ground", "layer": GROUND, "transform": {"position": [0, -0.5, 0]},
             "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400],
                                                               "openings": [{"centre": [0, 0, 0], "radius": 1.1}]}},
                            {"type": "GroundOpeningFollow", "fields": {"hole": "hole", "radius": 1.1}}],
             # The ground's face, not drawn over the hole's opening.
             "children": [floor]},
            river(),
            money_text_model,
            {"template": "Assets/Game/res/Money.prefab", "name": "Money", "active": False},
            effects,
            {"name": "trialEffect", "children": [
                {"name": "moneyFly", "active": False, "components": [{"type": "ParticleSystem", "fields": {"loop": False}}]}]},
            root, hole_obj]}


PROP_DIR = "Assets/Game/res/stage/props/"
MONEY_MACHINE = "Assets/Game/res/MoneyMachine.prefab"
UPGRADE_MACHINE = "Assets/Game/res/UpgradeArea.prefab"
ZONE_DIR = "Assets/Game/res/adzones/"
ZONE_KINDS = ("AdAddTimeHitArea", "AdCapacityHitArea", "AdScaleHitArea", "AdSpeedHitArea", "AdPrizeHitArea",
              "AdDonutTipHitArea", "AdDonutTipUpgradeArea")
BRIDGE_LENGTH = 36.5  # stageBase::BRIGE_LENGTH: the gap the bridge spans


def upgrade_machine():
    """The upgrade machine the views nest: a pad with a trigger centred on the template's
    origin and two bobbing signs, an arrow (uObj) and a plus (pObj). Like the money
    machine it is authored in hundredths and scaled 100, so the bob offsets of
    UpgradeMachineScript (a few thousandths, local to the parent) move the signs by
    about 0.4; the signs themselves rest at scale 1 and carry their shapes as children."""
    pad = shape("pad", "cylinder", "#3A78D8", (0, 0.0005, 0), (0.044, 0.0005, 0.044))
    rim = shape("padRim", "cylinder", "#DDEEFF", (0, 0.0003, 0), (0.048, 0.0003, 0.048))
    arrow = {"name": "u", "transform": {"position": [-0.009, 0.03, 0]}, "children": [
        shape("shaft", "box", "#FFD040", (0, -0.004, 0), (0.004, 0.01, 0.004)),
        {"name": "head", "transform": {"position": [0, 0.003, 0], "rotation": [0, 0, 45]},
         "children": [shape("headBox", "box", "#FFD040", scale=(0.007, 0.007, 0.004))]}]}
    plus = {"name": "p", "transform": {"position": [0.009, 0.03, 0]}, "children": [
        shape("bar", "box", "#58C858", scale=(0.012, 0.0035, 0.004)),
        shape("post", "box", "#58C858", scale=(0.0035, 0.012, 0.004))]}
    trigger = {"name": "machine",
               "components": [{"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}},
                              {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 0.01, 0],
                                                                 "size": [0.04, 0.02, 0.04]}},
                              {"type": "UpgradeMachineScript", "fields": {"uObj": "u", "pObj": "p"}}]}
    return {"name": "UpgradeArea", "transform": {"scale": [100, 100, 100]},
            "children": [rim, pad, trigger, arrow, plus]}


def prop_template(mesh, eat_type, colour):
    """A swallowable prop of unit size; views place and scale instances of it."""
    name = "%s_t%d_c%d" % (mesh, eat_type, colour)
    node = shape(name, mesh, COLOURS[colour % len(COLOURS)])
    del node["transform"]
    node["layer"] = BODY
    node["components"] += [
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
        {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "EatableObjectScript", "fields": {"iEatType": eat_type, "colorType": colour, "tornadoLevel": 0}}]
    return name, node


def brige_piece_template():
    node = shape("brigePiece", "box", "#A07040", scale=(4, 0.02, BRIDGE_LENGTH / 15))
    del node["transform"]
    return node


def prop(name, p, templates):
    size = p.get("size", 0.6 * p["type"])
    key, doc = prop_template(p.get("mesh", "box"), p["type"], p.get("colour", 0))
    templates[key] = doc
    x, z = p["at"]
    return {"template": PROP_DIR + key + ".prefab", "name": name,
            "transform": {"position": [x, size / 2, z], "scale": [size, size, size]}}


def machine(address, name, at):
    x, z = at
    return {"template": address, "name": name, "transform": {"position": [x, 0, z]}}


def zones(desc):
    """The view's ad zones, each an instance of its kind's template."""
    nodes = []
    for i, z in enumerate(desc.get("zones", [])):
        if z["kind"] not in ZONE_KINDS:
            raise SystemExit("%s: unknown zone kind %r" % (desc["view"], z["kind"]))
        nodes.append(machine(ZONE_DIR + z["kind"] + ".prefab", "%s%d" % (z["kind"], i), z["at"]))
    return {"name": "adZones", "children": nodes}


def view(desc, templates):
    name = desc["view"]
    border = desc.get("border", 24)
    props = [prop("prop%d" % i, p, templates) for i, p in enumerate(desc.get("props", []))]
    for r, row in enumerate(desc.get("rows", [])):
        for k in range(row["count"]):
            at = [row["from"][0] + k * row["step"][0], row["from"][1] + k * row["step"][1]]
            props.append(prop("row%d_%d" % (r, k), dict(row, at=at), templates))
    broken = []
    for b, g in enumerate(desc.get("broken", [])):
        parts = [prop("part%d" % k, dict(g, at=[0.7 * k, 0], size=g.get("size", 0.5)), templates) for k in range(g["parts"])]
        x, z = g["at"]
        broken.append({"name": "broken%d" % b, "transform": {"position": [x, 0, z]},
                       "components": [{"type": "EatableBrokenObjectScript", "fields": {}}], "children": parts})
    # The bridge starts at the view's end marker and spans the gap to the next view's
    # entry marker; the controller places the next view so that the two meet.
    bridge = desc.get("bridge", {"pieces": 15})
    step = BRIDGE_LENGTH / bridge["pieces"]
    templates["brigePiece"] = brige_piece_template()
    pieces = [{"template": PROP_DIR + "brigePiece.prefab", "name": "brige%d" % i,
               "transform": {"position": [0, -0.008, (i + 0.5) * step], "scale": [4, 0.02, step]}}
              for i in range(bridge["pieces"])]
    letters = desc.get("letters", {"text": "NEXT", "z": border - 4})
    letter_nodes = []
    lx = letters.get("x", 0)
    for i, ch in enumerate(letters["text"]):
        n = shape("letter_" + ch, "box", "#FFFFFF", ((i - 1.5) * 1.2, 0.5, 0), (0.9, 1, 0.3))
        n["components"] += [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                            {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}},
                            {"type": "EatableNextScript", "fields": {}}]
        # The letter on the face the camera sees, its scale undoing the block's.
        n["children"] = [{"name": "label", "transform": {"position": [0, 0, -0.51], "scale": [1 / 0.9, 1, 1 / 0.3]},
                          "components": [{"type": "TextMesh", "fields": {
                              "text": ch, "characterSize": 0.9, "anchor": 4, "color": "#C03030"}}]}]
        letter_nodes.append(n)
    walls = [shape("borderN", "box", "#707070", (0, 0.5, border), (2 * border, 1, 0.5)),
             shape("borderS", "box", "#707070", (0, 0.5, -border), (2 * border, 1, 0.5)),
             shape("borderE", "box", "#707070", (border, 0.5, 0), (0.5, 1, 2 * border)),
             shape("borderW", "box", "#707070", (-border, 0.5, 0), (0.5, 1, 2 * border))]
    for w in walls:
        w["layer"] = FOOT
        w["components"].append({"type": "BoxCollider", "fields": {"size": [1, 1, 1]}})
    children = [
        {"name": "CurrLevelStartHolder", "transform": {"position": [0, 0, -border]}},
        {"name": "CurrLevelEndHolder", "transform": {"position": [0, 0, border]}},
        {"name": "brige", "active": False, "transform": {"position": [0, 0, border]},
         "components": [{"type": "BrigeScript", "fields": {"brigeObjects": ["brige/" + p["name"] for p in pieces]}}],
         "children": pieces},
        {"name": "mapBorder", "children": walls},
        # The letters' container stands where the letters are: the hole drives to it first
        # at the stage end.
        {"name": "next", "active": False, "transform": {"position": [lx, 0, letters["z"]]},
         "components": [{"type": "NextWordScript", "fields": {}}], "children": letter_nodes},
        {"name": "props", "components": [{"type": "EatableContainerScript", "fields": {}}], "children": props + broken},
        machine(MONEY_MACHINE, "MoneyMachine", desc.get("money", {"at": [border - 6, 0]})["at"]),
    ]
    if "upgrade" in desc:
        children.append(machine(UPGRADE_MACHINE, "UpgradeArea", desc["upgrade"]["at"]))
    if "zones" in desc:
        children.append(zones(desc))
    if "showcases" in desc:  # skin showcases (themed_views.showcases)
        import themed_views
        children.append(themed_views.showcases(desc["showcases"]))
    if "grinder" in desc:
        x, z = desc["grinder"]["at"]
        belt = shape("belt", "box", "#404040", (0, 0.05, 0), (2, 0.1, 4))
        belt["components"][1]["fields"]["materials"] = [material("BeltConveyorMat", "#404040")]
        children.append({"name": "grinder", "transform": {"position": [x, 0, z]},
                         "components": [{"type": "GrinderScript", "fields": {
                             "beltMeshRender": {"ref": "grinder/belt", "component": "MeshRenderer"}}}],
                         "children": [belt]})
    return {"name": name,
            "components": [{"type": "LevelViewScript", "fields": {
                "brigeObject": "brige", "mapBorderObject": "mapBorder", "nextContainerObject": "next"}}],
            "children": children}


def outputs():
    files = {"stage01.json": base_stage("stage01"), "stage02.json": base_stage("stage02"),
             # The hole's own floating text, one folder up.
             os.path.join(os.pardir, "moneyAddText.prefab"): money_text("", True),
             os.path.join(os.pardir, "UpgradeArea.prefab"): upgrade_machine()}
    templates = {}
    for f in sorted(os.listdir(VIEWS)):
        if f.endswith(".json"):
            with open(os.path.join(VIEWS, f)) as fh:
                desc = json.load(fh)
            if "series" in desc:  # a themed mode's views, one per stage row (themed_views.py)
                import themed_views
                for name, doc in themed_views.series(desc, templates):
                    files[name + ".prefab"] = doc
                continue
            files[desc["view"] + ".prefab"] = view(desc, templates)
    for key, doc in sorted(templates.items()):
        files[os.path.join("props", key + ".prefab")] = doc
    return files


def write_outputs(files, out_dir, script):
    """Writes each file whose text differs; with --check only reports them (exit 1)."""
    check = "--check" in sys.argv
    stale = []
    for name, doc in files.items():
        text = json.dumps(doc, indent=1) + "\n"
        path = os.path.join(out_dir, name)
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(name)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            fh.write(text)
        print("wrote", os.path.relpath(path, ROOT))
    if stale:
        print("stale files (run %s):" % script, ", ".join(stale))
        return 1
    return 0


def main():
    return write_outputs(outputs(), OUT, "tools/stageview/make_stage.py")


if __name__ == "__main__":
    sys.exit(main())
