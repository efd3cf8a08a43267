#!/usr/bin/env python3
"""Writes the assets the player's hole loads for its look.

    python3 tools/stageview/make_hole_look.py            # writes them
    python3 tools/stageview/make_hole_look.py --check    # fails when one is stale

Outputs, under assets/Game/res/:
  effect/<name>.prefab          the hole's effects (tornado look, whirlwind, sandstorm,
                                magnet, bump, scale-up, saucer explosion): a root whose
                                first child carries the particle system
  holeDependent/xichenqi.prefab the cleaner of mode 7, with its backpack
  holeDependent/UFO.prefab      the flying saucer of mode 19, with its beam point
  holeDependent/holeLookAnimator.json
                                the "idle" / "atk" controller the cleaner and the skins share
  <skin model>.prefab           one model per skin_template_db row, at the row's `prefab`
                                address, read from assets/Game/cfg/allCfgDb.json

The hole object's own attachments are part of the base stage (make_stage.py).
Placeholder meshes are the engine's primitives; a skin's parts take its r, g, b.
"""
import math
import os
import sys

import make_stage

ROOT = make_stage.ROOT
RES = os.path.join(ROOT, "assets", "Game", "res")
RES_ADDRESS = "Assets/Game/res/"
shape = make_stage.shape
material = make_stage.material

ANIMATOR = RES_ADDRESS + "holeDependent/holeLookAnimator"
# Rim radius of the hole in its own space: skin parts stand just outside it.
RIM = 1.2


def part(name, mesh, colour, pos, scale, rot=(0, 0, 0)):
    node = shape(name, mesh, colour, pos, scale)
    if any(rot):
        node["transform"]["rotation"] = list(rot)
    return node


def animator_controller():
    return {"name": "holeLook", "layers": [{
        "name": "Base", "defaultState": "idle",
        "states": [{"name": "idle", "duration": 1.0, "loop": True},
                   {"name": "atk", "duration": 0.6, "loop": True}]}]}


def animator():
    return {"type": "Animator", "fields": {"speed": 1, "controller": ANIMATOR}}


# name: (colour, loop, duration, start size, plays when shown)
EFFECTS = {
    "fx_wind_02": ("#D0E0F0", True, 2.0, 1.5, True),     # the tornado's own look
    "fx_wind_08": ("#A0E0FF", True, 2.0, 2.5, False),    # whirlwind
    "fx_wind_09": ("#D8B070", True, 3.0, 3.0, False),    # sandstorm
    "fx_wind_10": ("#C070FF", True, 1.5, 2.0, False),    # magnet
    "fx_wind_b": ("#FFFFFF", False, 1.0, 2.0, False),    # bump
    "235_line_01": ("#FFE060", False, 1.0, 3.0, False),  # scale-up
    "fx_ex_01": ("#FF8030", False, 1.2, 3.0, False),     # saucer explosion
}


def effect(name):
    colour, loop, duration, size, awake = EFFECTS[name]
    particle = {"name": "particle", "components": [
        {"type": "ParticleSystem", "fields": {"duration": duration, "loop": loop, "playOnAwake": awake,
                                              "startSize": size, "simulationSpeed": 1}},
        # The particles' material.
        {"type": "MeshRenderer", "fields": {"materials": [
            material(name + "Mat", colour, shader="Particles/Additive", renderQueue=3000)]}}]}
    children = [particle]
    if name == "fx_wind_02":
        # A translucent funnel, widening upwards, around which the swallowed objects circle.
        children.append({"name": "funnel", "children": [
            shape("ring%d" % k, "cylinder", colour + "80", (0, 0.3 + 0.55 * k, 0),
                  (0.8 + 0.45 * k, 0.12, 0.8 + 0.45 * k)) for k in range(6)]})
    return {"name": name, "children": children}


def backpack(colour, pos=(0, 1, -0.8)):
    """The cleaner's backpack; the hole grows it with the load up to maxScale."""
    pack = shape("beibao", "sphere", colour, pos, (0.8, 0.8, 0.8))
    pack["components"].append({"type": "CleanerBeibaoHolderScript", "fields": {"maxScale": 2}})
    return pack


def cleaner_machine(name, body, accent):
    """A little vacuum cleaner: a body on four wheels, a handle, a hose to the nozzle at
    the front and the backpack over the intake at the back (the hole's eatHolder)."""
    wheels = [part("wheel%d" % i, "cylinder", "#202020", (x, 0.15, z), (0.3, 0.05, 0.3), (0, 0, 90))
              for i, (x, z) in enumerate([(-0.5, 0.4), (0.5, 0.4), (-0.5, -0.4), (0.5, -0.4)])]
    parts = [part("body", "box", body, (0, 0.45, 0), (0.9, 0.5, 1.1)),
             part("handle", "capsule", accent, (0, 0.95, -0.35), (0.12, 0.4, 0.12), (-25, 0, 0)),
             part("hose", "cylinder", accent, (0, 0.35, 0.75), (0.18, 0.3, 0.18), (60, 0, 0)),
             part("nozzle", "box", "#303030", (0, 0.08, 1.05), (0.9, 0.12, 0.25)),
             backpack(accent)]
    # The body first: its colour is the machine's.
    return {"name": name, "components": [animator()], "children": parts + wheels}


def ufo():
    """A saucer: disc, dome, a ring of lights and the beam point under its belly, to
    which the beamed-up walkers fly."""
    lights = [shape("light%d" % k, "sphere", "#FFE040",
                    (round(1.15 * math.cos(math.radians(60 * k)), 3), 0, round(1.15 * math.sin(math.radians(60 * k)), 3)),
                    (0.18, 0.18, 0.18)) for k in range(6)]
    beam = {"name": "beamPoint", "transform": {"position": [0, -0.3, 0]},
            "components": [{"type": "UFOEatHolderScript", "fields": {"eatParticle": "beamPoint/beam"}}],
            "children": [{"name": "beam", "active": False, "components": [
                {"type": "ParticleSystem", "fields": {"loop": True, "playOnAwake": True, "startSize": 1.2}},
                {"type": "MeshRenderer", "fields": {"materials": [
                    material("beamMat", "#80FFFF", shader="Particles/Additive", renderQueue=3000)]}}]}]}
    return {"name": "UFO", "children": [
        shape("disc", "cylinder", "#A0A8B8", (0, 0, 0), (2.6, 0.12, 2.6)),
        shape("dome", "sphere", "#80D0FF", (0, 0.2, 0), (1.1, 0.7, 1.1)),
        {"name": "lights", "children": lights}, beam]}


KINDS = ["box", "sphere", "cylinder", "capsule"]


def ornaments(kind, count, colour):
    """`count` parts of one primitive kind standing around the rim, each turned outwards."""
    # Cylinders and capsules are 2 high at scale 1: these stand 0.5 high, the others 0.35.
    half = 0.25 if kind in ("cylinder", "capsule") else 0.175
    scale = (0.35, 0.25 if half == 0.25 else 0.35, 0.35)
    parts = []
    for k in range(count):
        a = 360.0 * k / count
        r = RIM + 0.2
        pos = (round(r * math.sin(math.radians(a)), 3), half, round(r * math.cos(math.radians(a)), 3))
        parts.append(part("part%d" % k, kind, colour, pos, scale, (0, round(a, 3), 0)))
    return parts


def funnel(colour):
    """A tornado-like skin: see-through rings widening upwards over the hole."""
    return [shape("swirl%d" % k, "cylinder", colour + "A0", (0, 0.25 + 0.5 * k, 0), (1.4 + 0.4 * k, 0.1, 1.4 + 0.4 * k))
            for k in range(5)]


def skin_model(index, row):
    """The placeholder model of one skin row; rows differ by primitive kind and part count."""
    colour = make_stage.hex_colour(row["r"], row["g"], row["b"])
    name = os.path.basename(row["prefab"])
    if row.get("bCleaner"):
        return cleaner_machine(name, colour, "#E0E0E0")
    parts = funnel(colour) if row.get("bTornado") else ornaments(KINDS[index % 4], 3 + index // 4, colour)
    return {"name": name, "components": [animator()], "children": parts}


def skin_file(address):
    """The output file of a skin model address, or None when the address may not be
    written: it must lie under Assets/Game/res/ with no "..", back-slash, ":" or empty
    path segment (the address comes from the configuration document)."""
    if not isinstance(address, str) or not address.startswith(RES_ADDRESS) or len(address) == len(RES_ADDRESS):
        return None
    if ".." in address or "\\" in address or ":" in address or "//" in address or address.endswith("/"):
        return None
    rel = address[len(RES_ADDRESS):]
    return rel if rel.endswith(".prefab") or rel.endswith(".json") else rel + ".prefab"


def skin_rows():
    rows = make_stage.config().get("skin_template_db")
    if not isinstance(rows, dict) or not rows:
        sys.exit("allCfgDb.json: no skin_template_db rows")
    def key(k):
        return (0, int(k)) if str(k).isdigit() else (1, str(k))
    return [rows[k] for k in sorted(rows, key=key)]


def outputs():
    files = {os.path.join("effect", name + ".prefab"): effect(name) for name in EFFECTS}
    files[os.path.join("holeDependent", "holeLookAnimator.json")] = animator_controller()
    files[os.path.join("holeDependent", "xichenqi.prefab")] = cleaner_machine("xichenqi", "#F0A030", "#3080E0")
    files[os.path.join("holeDependent", "UFO.prefab")] = ufo()
    bad = []
    for i, row in enumerate(skin_rows()):
        rel = skin_file(row.get("prefab"))
        needed = all(isinstance(row.get(c), int) and 0 <= row[c] <= 255 for c in ("r", "g", "b"))
        if rel is None or not needed:
            bad.append("%s (%r)" % (row.get("id"), row.get("prefab")))
            continue
        files[rel] = skin_model(i, row)
    return files, bad


def main():
    files, bad = outputs()
    rc = make_stage.write_outputs(files, RES, "tools/stageview/make_hole_look.py")
    if bad:
        print("skin rows left out (model address outside %s or colour not 0..255):" % RES_ADDRESS, ", ".join(bad))
        return 1
    return rc


if __name__ == "__main__":
    sys.exit(main())
