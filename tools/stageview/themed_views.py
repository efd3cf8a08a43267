"""The themed modes' stage views, written by make_stage.py from series descriptions.

A series description in views/ names a mode and its theme; it stands for every row of
stage_view_db in assets/Game/cfg/allCfgDb.json of that mode, one view per row, named by
the row's prefabName:

  {"series": "HaiDao", "mode": 1,
   "theme": {"border": 26, "walls": "#C8A870", "meshes": ["cylinder", "sphere"],
             "colours": [0, 3], "landmark": "cylinder", "motif": "rings"}}

Each view is laid out from its theme and its place in the series (seeded, so the files
stay the same from run to run) and written by make_stage.view like the common views:
the money and upgrade machines, one ad zone of the common kinds, the letters, the bridge
and the props. Then come what the themed views add:
  - a skin showcase (AdSkinHolder) of the theme's skin, and on every third view the
    random showcase (Assets/Game/res/showcase/AdSkinRandomHolder.prefab);
  - "walkers": mode 30's walking objects (bConcertCanMove) and its egg (bConcertEgg),
    whose swallowing sets them walking; their walk stays inside x -32..33, z -10..50,
    so a walking view's border must hold that area;
  - the walls in the theme's colour;
  - with "lane" in the theme ({"count": n, "from": z, "walkers": n, "large": [type-2
    count, type-3 count]}), a first view to
    learn on: n small props in a lane of three straight ahead of the start, fewer
    props in all, so that the first hole reaches the percentages on one load.
Most of a view's weight (eat types) is of type 1 with no tornado level, so that the
first hole can swallow up to the letters and the next view's percentages even where the
tornado or the cleaner tests the hole's level (modes 6 and 7).
"""
import math
import random

import make_stage

SHOWCASE = "Assets/Game/res/showcase/AdSkinRandomHolder.prefab"
ZONE_ROTATION = ("AdCapacityHitArea", "AdScaleHitArea", "AdSpeedHitArea", "AdPrizeHitArea")
# How many props of each eat type a view holds: type 1 carries most of the weight.
COUNTS = {1: 48, 2: 4, 3: 2}
WALK_AREA = ((-32, -10), (33, 50))  # the mode-30 walk's random targets (x, z)


def rows_of_mode(mode):
    """The mode's stage rows in stage order: (id, prefabName)."""
    rows = [(int(k), r["prefabName"]) for k, r in make_stage.config().get("stage_view_db", {}).items()
            if isinstance(r, dict) and r.get("mode") == mode]
    return [name for _, name in sorted(rows)]


class Layout:
    """Rectangles (centre x, z and half sizes) kept clear of props, and the props placed."""

    def __init__(self, border):
        self.border = border
        self.clear = []
        self.placed = []  # (x, z, half size)

    def reserve(self, x, z, hx, hz):
        self.clear.append((x, z, hx, hz))

    def free(self, x, z, half):
        lim = self.border - 1.5 - half
        if abs(x) > lim or abs(z) > lim:
            return False
        for cx, cz, hx, hz in self.clear:
            if abs(x - cx) < hx + half + 0.5 and abs(z - cz) < hz + half + 0.5:
                return False
        return all(math.hypot(x - px, z - pz) >= half + ph + 0.3 for px, pz, ph in self.placed)

    def take(self, x, z, half):
        if not self.free(x, z, half):
            return False
        self.placed.append((x, z, half))
        return True


def motif_points(motif, border, rng):
    """Candidate places for the small props, in the order they are tried."""
    pts = []
    lim = border - 2
    if motif == "rings":
        for _ in range(8):
            cx, cz = rng.uniform(-lim + 4, lim - 4), rng.uniform(-lim + 4, lim - 4)
            for k in range(10):
                a = 2 * math.pi * k / 10
                pts.append((cx + 2.6 * math.cos(a), cz + 2.6 * math.sin(a)))
    elif motif == "spiral":
        for k in range(160):
            a = 0.45 * k
            r = 3 + 0.14 * k
            pts.append((r * math.cos(a), r * math.sin(a)))
    elif motif == "grid":
        step = 2.2
        for bx, bz in [(rng.uniform(-lim + 3, lim - 3), rng.uniform(-lim + 3, lim - 3)) for _ in range(8)]:
            pts += [(bx + i * step, bz + j * step) for i in range(-1, 2) for j in range(-1, 2)]
    else:  # lines along z
        for x in [rng.uniform(-lim + 1, lim - 1) for _ in range(8)]:
            z0 = rng.uniform(-lim, 0)
            pts += [(x, z0 + 2.0 * k) for k in range(10)]
    rng.shuffle(pts)
    return pts


def describe(series, theme, index, name):
    """The make_stage description of one view of a series (index 0 is its first)."""
    rng = random.Random("%s/%d" % (series, index))
    border = theme.get("border", 26) + 2 * (index % 3)
    lay = Layout(border)
    b6 = border - 6
    side = 1 if index % 2 == 0 else -1
    money = [side * b6, 2]
    upgrade = [-side * b6, -6]
    zone = [-side * b6, 8]
    showcase = [side * b6, -10]
    letters = {"text": "NEXT", "z": border - 8, "x": 0}
    lay.reserve(money[0], money[1], 3, 3)
    lay.reserve(upgrade[0], upgrade[1], 2.5, 2.5)
    lay.reserve(zone[0], zone[1], 2, 2)
    lay.reserve(showcase[0], showcase[1], 2, 2)
    lay.reserve(0, letters["z"], 3.5, 1)
    lay.reserve(0, 0, 2.5, 2.5)  # where the hole starts
    desc = {"view": name, "border": border, "bridge": {"pieces": 15}, "letters": letters,
            "money": {"at": money}, "upgrade": {"at": upgrade},
            "zones": [{"kind": ZONE_ROTATION[index % len(ZONE_ROTATION)], "at": zone}],
            "showcase": {"at": showcase, "skin": theme["skins"][index % len(theme["skins"])]}}
    if index % 3 == 1:
        desc["randomShowcase"] = {"at": [-side * b6, 16]}
        lay.reserve(-side * b6, 16, 2, 2)
    if theme.get("walkers"):
        desc["egg"] = {"at": [0, 5]}
        lay.reserve(0, 5, 0.6, 0.6)
    meshes, colours = theme["meshes"], theme["colours"]
    counts = dict(COUNTS)
    props = []
    if index == 0 and "lane" in theme:
        # A first view to learn on: one lane of small props straight ahead of the start,
        # the letters beyond it, few enough that the first hole's load reaches the
        # percentages without a trip to the money machine.
        lane = theme["lane"]
        large = lane.get("large", [2, 1])
        counts = {1: lane["count"], 2: large[0], 3: large[1]}
        small = theme.get("small", 0.6)
        z0 = lane.get("from", 4.0)
        for k in range(lane["count"]):
            x, z = 0.8 * (k % 3 - 1), round(z0 + 0.9 * (k // 3), 2)
            lay.placed.append((x, z, small * 0.75))
            props.append({"type": 1, "colour": colours[k % len(colours)], "at": [x, z], "size": small,
                          "mesh": meshes[k % len(meshes)]})
        lay.reserve(0, z0 + 0.45 * (lane["count"] // 3), 2.5, 0.45 * (lane["count"] // 3) + 1)
    # Landmarks (type 3) and the larger props (type 2) first, where there is room.
    for eat_type in (3, 2):
        size = 0.6 * eat_type
        tries = 0
        placed = 0
        while placed < counts[eat_type] and tries < 400:
            tries += 1
            x, z = round(rng.uniform(-border, border), 1), round(rng.uniform(-border, border), 1)
            if lay.take(x, z, size * 0.75):
                mesh = theme.get("landmark", meshes[0]) if eat_type == 3 else meshes[placed % len(meshes)]
                props.append({"type": eat_type, "colour": colours[placed % len(colours)], "at": [x, z], "mesh": mesh})
                placed += 1
    small = theme.get("small", 0.6)
    for x, z in motif_points(theme.get("motif", "lines"), border, rng):
        if sum(1 for p in props if p["type"] == 1) >= counts[1]:
            break
        x, z = round(x, 2), round(z, 2)
        if lay.take(x, z, small * 0.75):
            k = len(props)
            props.append({"type": 1, "colour": colours[k % len(colours)], "at": [x, z], "size": small,
                          "mesh": meshes[k % len(meshes)]})
    if sum(1 for p in props if p["type"] == 1) < counts[1]:
        raise SystemExit("%s: no room for its props" % name)
    desc["props"] = props
    if theme.get("walkers"):
        walkers = theme["lane"].get("walkers", theme["walkers"]) if index == 0 and "lane" in theme else theme["walkers"]
        desc["walkers"] = walker_places(lay, walkers, rng)
    return desc


def walker_places(lay, count, rng):
    (x0, z0), (x1, z1) = WALK_AREA
    out = []
    while len(out) < count:
        x, z = round(rng.uniform(x0 + 2, x1 - 2), 1), round(rng.uniform(z0 + 2, min(z1, lay.border) - 4), 1)
        if lay.take(x, z, 0.6):
            out.append([x, z])
    return out


def showcase_node(name, skin_id, at, path):
    """A showcase of one skin, built like Assets/Game/res/showcase/AdSkinHolder.prefab but
    with the view's own skin; `path` is its place in the view (references start there)."""
    stand = make_stage.shape("Stand", "cylinder", "#DDDDDD")
    del stand["transform"]
    stand["components"][1]["fields"]["materials"] = [make_stage.material("ShowcaseStand", "#DDDDDD")]
    icon = make_stage.shape("AdIcon", "quad", "#FF5A5A", (0, 3, 0))
    del icon["transform"]["scale"]
    icon["components"][1]["fields"]["materials"] = [make_stage.material("ShowcaseAdIcon", "#FF5A5A")]
    return {"name": name, "transform": {"position": [at[0], 0, at[1]]},
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [3, 2, 3], "center": [0, 1, 0]}},
                           {"type": "AdSkinHolder", "fields": {"adIconObject": path + "/AdIcon",
                                                               "contentObject": path + "/Stand", "skinId": skin_id}}],
            "children": [stand, icon]}


def walker_animator():
    return {"type": "Animator", "fields": {"speed": 1, "controller": {"layers": [{
        "name": "Base", "defaultState": "idle",
        "states": [{"name": "idle", "duration": 1.0, "loop": True},
                   {"name": "move", "duration": 0.6, "loop": True}]}]}}}


def concert_node(name, at, egg):
    """Mode 30's egg (a type-1 sphere that sets the walkers going) or one of its walkers."""
    size = 0.7 if egg else 0.6
    colour = "#FFF4C0" if egg else make_stage.COLOURS[len(name) % len(make_stage.COLOURS)]
    node = make_stage.shape(name, "sphere" if egg else "capsule", colour, (at[0], size / 2, at[1]), (size, size, size))
    node["layer"] = make_stage.BODY
    fields = {"iEatType": 1, "colorType": 3 if egg else 0, "tornadoLevel": 0}
    if egg:
        fields["bConcertEgg"] = True
    else:
        fields.update({"bConcertCanMove": True, "concertMoveSpeed": 1.5})
    node["components"] += [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                           {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}},
                           {"type": "EatableObjectScript", "fields": fields}]
    if not egg:
        node["children"] = [{"name": "model", "components": [walker_animator()]}]
    return node


def showcases(entries):
    """A view's "showcases" node: [{"kind": "AdSkinHolder", "skin": id, "at": [x, z]} or
    {"kind": "AdSkinRandomHolder", "at": [x, z]}, ...]."""
    holders = []
    for e in entries:
        same = [o for o in entries if o["kind"] == e["kind"]]
        name = e["kind"] if len(same) == 1 else "%s%d" % (e["kind"], same.index(e))
        if e["kind"] == "AdSkinHolder":
            holders.append(showcase_node(name, e["skin"], e["at"], "showcases/" + name))
        elif e["kind"] == "AdSkinRandomHolder":
            x, z = e["at"]
            holders.append({"template": SHOWCASE, "name": name, "transform": {"position": [x, 0, z]}})
        else:
            raise SystemExit("unknown showcase kind %r" % e["kind"])
    return {"name": "showcases", "children": holders}


def finish(doc, desc, theme):
    """Adds to a written view what the themed views hold beyond the common ones."""
    children = {c["name"]: c for c in doc["children"]}
    for wall in children["mapBorder"]["children"]:
        wall["components"][1]["fields"]["materials"] = [make_stage.material(wall["name"] + "Mat", theme["walls"])]
    entries = [{"kind": "AdSkinHolder", "skin": desc["showcase"]["skin"], "at": desc["showcase"]["at"]}]
    if "randomShowcase" in desc:
        entries.append({"kind": "AdSkinRandomHolder", "at": desc["randomShowcase"]["at"]})
    doc["children"].append(showcases(entries))
    if "egg" in desc:
        props = children["props"]["children"]
        props.append(concert_node("concertEgg", desc["egg"]["at"], True))
        props += [concert_node("walker%d" % i, at, False) for i, at in enumerate(desc["walkers"])]
    return doc


def series(desc, templates):
    """Every view of a series description: (file name, document)."""
    theme = desc["theme"]
    names = rows_of_mode(desc["mode"])
    if not names:
        raise SystemExit("series %s: mode %d has no stage rows" % (desc["series"], desc["mode"]))
    out = []
    for i, name in enumerate(names):
        d = describe(desc["series"], theme, i, name)
        out.append((name, finish(make_stage.view(d, templates), d, theme)))
    return out
