"""The part catalogue and the assembly screen: one prefab per part, and the screen that holds
them (the character holder, the common and the epic strip, the preview frame, the strip-end
detectors, the start floor and background).

Every part node is scaled PART_SCALE and rests at world y = -0.25, the height at which the
exchanges put parts down; inside it the part's meshes stand where they sit on the racer at rest
(on the chunk of bare body they dress), lifted so that the feet touch the ground. The four
parts on the holder therefore make one whole figure, and a part on a strip shows at the height
of its slot: heads high, legs low, all inside the one tall preview frame.

The values, packets and store numbers of the parts, and why, are in docs/parts.md.
"""
import functools
import json

from .common import PREFABS, RACER_START_Z, node
from .racer import ASSEMBLY_CAMERA_ROTATION

# --- the table ----------------------------------------------------------------------------

POWERS = ["Fast", "Swim", "Climb", "Fly", "Strong", "Science"]
ICON_SPRITE = {"Fast": "UI/PowerRun", "Swim": "UI/PowerSwim", "Climb": "UI/PowerClimb",
               "Fly": "UI/PowerFly", "Strong": "UI/PowerStrong", "Science": "UI/PowerSmart"}
# The card behind a part wears its main power's colour, the colour of that power's icon.
POWER_COLOUR = {"Fast": [1.0, 0.82, 0.25], "Swim": [0.25, 0.65, 1.0], "Climb": [0.75, 0.5, 0.27],
                "Fly": [0.42, 0.78, 1.0], "Strong": [1.0, 0.35, 0.31], "Science": [0.49, 0.36, 1.0]}
FIELDS = ["partSpeed", "partSwim", "partClimb", "partFly", "partStrong", "partScience"]


def part(name, packet=0, store=-1, **values):
    """A part: node name, packet, store number and its values by power word."""
    return {"name": name, "packet": packet, "store": store,
            "values": [float(values.get(p, 0.0)) for p in POWERS]}


# By slot and part number. Part 0 is the bare starting part on the holder; store parts lie on
# the epic strip; the special head is the entry to the lucky wheel. Part names carry exactly one
# power word, and only hands carry "Hand" (bodies "Body", legs "Leg"), so that every lookup by
# name finds the slot and the power it should.
CATALOGUE = {
    "Head": [
        part("HeadPlainFast"),
        part("HeadAviatorFly", 1, Fly=1.0, Fast=0.25),
        part("HeadMaskSwim", 4, Swim=1.0, Fly=-0.25),
        part("HeadMonkeyClimb", 0, Climb=1.0, Strong=0.25),
        part("HeadHelmetFast", 3, Fast=1.25, Strong=-0.25),
        part("HeadHornsStrong", 6, Strong=1.0, Swim=-0.25),
        part("HeadRobotScience", store=4, Science=1.25, Strong=1.0),
        part("HeadSurpriseFast", 0),
    ],
    "Body": [
        part("BodyPlainFast"),
        part("BodyArmourStrong", 0, Strong=1.25, Swim=-0.25),
        part("BodyRingSwim", 1, Swim=1.25, Climb=-0.25),
        part("BodyBackpackClimb", 7, Climb=1.25, Fly=-0.25),
        part("BodyWingsFly", 2, Fly=1.25, Swim=-0.25),
        part("BodySpoilerFast", 5, Fast=1.25, Climb=-0.25),
        part("BodyTankScience", 3, Science=1.25, Swim=0.25),
        part("BodyJetpackFly", store=2, Fly=1.25, Climb=1.0),
        part("BodyCapeStrong", store=0, Strong=1.25, Fast=1.0),
    ],
    "Hands": [
        part("HandsPlainFast"),
        part("HandsBandFast", 6, Fast=0.75, Strong=0.25),
        part("HandsPawClimb", 2, Climb=1.0, Strong=0.25),
        part("HandsGloveStrong", 1, Strong=1.25, Climb=-0.25),
        part("HandsSpannerScience", 4, Science=1.25, Strong=0.25),
        part("HandsGauntletStrong", store=1, Strong=1.25, Science=1.0),
        part("HandsFinClawSwim", store=3, Swim=1.25, Climb=1.0),
    ],
    "Legs": [
        part("LegsPlainFast"),
        part("LegsTrainersFast", 0, Fast=1.5, Fly=0.25),
        part("LegsFlippersSwim", 2, Swim=1.25, Fast=-0.5),
        part("LegsSpikesClimb", 3, Climb=1.25, Swim=-0.25),
        part("LegsSpringsFly", 5, Fly=1.25, Fast=0.25),
        part("LegsIronStrong", 7, Strong=1.25, Fast=-0.5, Swim=-0.5),
        part("LegsMagnetClimb", store=5, Climb=1.25, Science=1.0),
    ],
}
SPECIAL_HEAD = 7
# Slot word, PartsPick list, pick-node prefix, in slot order.
SLOTS = [("Head", "heads", "PickHead"), ("Body", "bodies", "PickBody"),
         ("Hands", "hands", "PickHands"), ("Legs", "legs", "PickLegs")]
TUTORIAL = {("Body", 1), ("Legs", 1)}  # the parts the first level's tutorial points at

# --- sizes and places ---------------------------------------------------------------------

PART_SCALE = 2.0
REST_Y = -0.25  # world height at which parts rest (the exchanges put them down there)
LIFT = -REST_Y / PART_SCALE  # inside a part node: the racer's feet on the ground
STEP = 2.3  # distance between neighbouring parts on a strip
# The screen's root stands at the racer's start; the strips lie half a unit ahead of it, where
# the assembly camera sees the middle part in the frame and half of each neighbour, and the
# holder twelve and a half units further on, seen above the strip. Both rest at y = 0.
STRIP_Z = 0.5
HOLDER_Z = 13.0
FLOOR_START_Z = -1.2  # the start pad behind the racer: from the assembly camera it lies below the frame
# The strips are children of "Strips" at a local z of RESET_Z, the depth the packet opening
# puts them back to.
RESET_Z = -8.09
# Where each slot sits on the racer (racer units, in the part node): the middle of its card and
# the pick volume's centre and size.
SLOT_BOX = {"Head": ([0, 1.31, 0.04], [0.86, 0.8, 0.8]),
            "Body": ([0, 0.82, 0], [0.86, 0.6, 0.8]),
            "Hands": ([0, 0.76, 0], [0.9, 0.62, 0.6]),
            "Legs": ([0, 0.24, 0.03], [0.62, 0.5, 0.6])}
CARD = {"Head": 0.82, "Body": 0.92, "Hands": 0.98, "Legs": 0.74}
# A part's power icons stand this far in front of it (part units), between the camera and the
# card; the set-up moves them to that world depth (PartsPick.powerIconZ), where they show and
# whence they fly to the HUD.
ICON_Z = -0.3
POWER_ICON_WORLD_Z = round(RACER_START_Z + STRIP_Z + ICON_Z * PART_SCALE, 4)

# The racer's bones at rest, as tools/models/racer.py has them.
BONE = {"Head": [0, 1.08, 0], "Chest": [0, 0.86, 0], "HandR": [0.31, 0.61, 0], "HandL": [-0.31, 0.61, 0],
        "FootR": [0.13, 0.09, 0], "FootL": [-0.13, 0.09, 0], "ShoulderR": [0.25, 0.98, 0],
        "ShoulderL": [-0.25, 0.98, 0]}
CHARACTER = "Materials/Character/"
# Sprites lean back to face the assembly camera.
FACING = list(ASSEMBLY_CAMERA_ROTATION)
TURN = 150


@functools.cache
def racer_pieces():
    """The racer model's pieces by node name: (mesh, materials)."""
    path = PREFABS / "RacerModel.json"
    lines = [line for line in path.read_text(encoding="utf-8").splitlines()
             if not line.lstrip().startswith("//")]
    found = {}

    def walk(n):
        for c in n.get("components", []):
            if c.get("type") == "MeshRenderer":
                found[n["name"]] = (c["mesh"], c["materials"])
        for child in n.get("children", []):
            walk(child)
    walk(json.loads("\n".join(lines)))
    return found


def look(name, mesh, materials, position=None):
    return node(name, position, components=[
        {"type": "MeshRenderer", "mesh": mesh, "materials": materials}])


def material(kind, i, fallback):
    """The racer's look of part i for a body slot, as it puts them on; the bare look for 0."""
    have = {"Face": {1, 2, 3, 4, 6, 7}, "Body": set(range(1, 9)), "Arm": set(range(1, 7)),
            "Hand": {3, 4, 5, 6}, "Leg": set(range(1, 7))}[kind]
    return CHARACTER + (f"{kind}{i}" if i in have else fallback)


def piece(pieces, item, bone):
    mesh, materials = pieces[item]
    return look(item, mesh, materials, BONE[bone])


def special_box():
    """The lucky wheel's head: a gift box with a ribbon and a bow where a head would be."""
    gift = {"parts": [
        {"primitive": "box", "size": [0.5, 0.46, 0.5], "offset": [0, 1.31, 0], "subMesh": 0},
        {"primitive": "box", "size": [0.54, 0.1, 0.54], "offset": [0, 1.55, 0], "subMesh": 0},
        {"primitive": "box", "size": [0.1, 0.58, 0.56], "offset": [0, 1.33, 0], "subMesh": 1},
        {"primitive": "box", "size": [0.56, 0.58, 0.1], "offset": [0, 1.33, 0], "subMesh": 1},
        {"primitive": "sphere", "radius": 0.07, "offset": [-0.08, 1.64, 0], "scale": [1.4, 0.8, 0.8], "subMesh": 1},
        {"primitive": "sphere", "radius": 0.07, "offset": [0.08, 1.64, 0], "scale": [1.4, 0.8, 0.8], "subMesh": 1}]}
    return [node("Gift", components=[{"type": "MeshRenderer", "mesh": gift,
                                      "materials": ["Materials/Props/Gold", CHARACTER + "PieceRed"]}])]


def part_meshes(slot, i, pieces):
    """The chunk of bare body the part dresses, and its piece from the racer model."""
    if slot == "Head":
        if i == SPECIAL_HEAD:
            return special_box()
        eyes_mesh, eyes_materials = pieces["Eyes"]
        kids = [look("Head", "Racer/Parts/BareHead", [material("Face", 0 if i == 5 else i, "Skin")]),
                look("Eyes", eyes_mesh, eyes_materials, BONE["Head"])]
        if i:
            kids.append(piece(pieces, f"HeadItem{i}", "Head"))
        return kids
    if slot == "Body":
        kids = [look("Torso", "Racer/Parts/BareTorso", [material("Body", i, "Base")])]
        if i:
            kids.append(piece(pieces, f"BodyItem{i}", "Chest"))
        return kids
    if slot == "Hands":
        hand = (CHARACTER + "Skin" if i < 2 else
                "Materials/Transparent" if i == 2 else material("Hand", i, "Skin"))
        arms = []
        for side, word in (("L", "Left"), ("R", "Right")):
            shoulder = BONE["Shoulder" + side]
            bare = look("Arm", f"Racer/Parts/BareArm{side}", [material("Arm", i, "Skin"), hand],
                        [-v for v in shoulder])
            kids = [bare]
            if i:
                mesh, materials = pieces[f"HandItem{side}{i}"]
                kids.append(look(f"HandItem{side}{i}", mesh, materials,
                                 [b - s for b, s in zip(BONE["Hand" + side], shoulder)]))
            arms.append(node(f"Arm_{word}", shoulder, children=kids))
        return arms
    leg = "BareLegSport" if i == 1 else "BareLeg"
    kids = []
    for side in ("L", "R"):
        kids.append(look(f"Leg{side}", f"Racer/Parts/{leg}{side}", [material("Leg", i, "Base")]))
        if i:
            kids.append(piece(pieces, f"LegItem{side}{i}", "Foot" + side))
    return kids


def sprite(name, path, position, size, colour=(1, 1, 1, 1), rotation=None, active=True,
           extra=None):
    """A sprite of `size` units across in the part node's space (its picture is one unit
    across at its pixels per unit: Parts sprites 1, UI power icons 0.64)."""
    return node(name, position, rotation or FACING, [size, size, size], active=active, components=[
        {"type": "SpriteRenderer", "sprite": path, "color": list(colour)}] + (extra or []))


def fade(name, length, start, end, path=""):
    return {"name": name, "length": length, "tracks": [
        {"path": path, "component": "SpriteRenderer", "property": "alpha",
         "keys": [[0, start], [length, end]]}]}


def icon_clips():
    show = fade("ShowPowerIcon", 0.25, 0.0, 1.0)
    show["tracks"].append({"property": "scale", "interpolation": "smooth",
                           "keys": [[0, [0.3, 0.3, 0.3]], [0.18, [0.68, 0.68, 0.68]], [0.25, [0.6, 0.6, 0.6]]]})
    hide = fade("HidePowerIcon", 0.2, 1.0, 0.0)
    return {"type": "Animation", "clips": [show, hide], "clip": "ShowPowerIcon"}


def part_node(slot, i):
    """The part node: its pick node (record, pick volume, frame-marker card), its power icons,
    new-part symbol, lock, meshes, and the first level's arrow where the tutorial needs it."""
    entry = CATALOGUE[slot][i]
    word = next(p for p in POWERS if p in entry["name"])
    centre, size = SLOT_BOX[slot]
    centre = [centre[0], centre[1] + LIFT, centre[2]]
    pick_name = f"{pick_prefix(slot)}{i}" + ("Special" if slot == "Head" and i == SPECIAL_HEAD else "")
    record = {"type": "PartProperties"}
    for field, value in zip(FIELDS, entry["values"]):
        if value:
            record[field] = value
    store_index = entry["store"]
    if store_index >= 0:
        record["storePartIndex"] = store_index
    elif entry["packet"]:
        record["packet"] = entry["packet"]
    card_colour = [1.0, 1.0, 1.0, 0.55] if i == 0 else POWER_COLOUR[word] + [0.92]
    pick = node(pick_name, centre, components=[
        record, {"type": "BoxCollider", "isTrigger": True, "size": [round(v, 4) for v in size]}],
        children=[sprite("PreviewFrameCard", "Parts/Card", [0, 0, 0.42], CARD[slot], card_colour)])
    # Icons above the card's top corner: a store part shows one per power it is strong in.
    # The wheel's head gives no power: its icon stays clear, the spin sign takes its place.
    icon_alpha = 0.0 if slot == "Head" and i == SPECIAL_HEAD else 1.0
    top = centre[1] + CARD[slot] / 2
    words = [p for p, v in zip(POWERS, entry["values"]) if v >= 1.0] if store_index >= 0 else [word]
    icons = []
    for k, w in enumerate(words):
        x = 0.3 - 0.34 * (len(words) - 1 - k)
        icons.append(sprite(f"PowerIcon{w}", ICON_SPRITE[w], [x, top - 0.02, ICON_Z], 0.6,
                            (1, 1, 1, icon_alpha), extra=[icon_clips()]))
    new = sprite("NewIndicator", "Parts/New", [-0.34, top - 0.04, -0.32], 0.34, (1, 1, 1, 0),
                 extra=[{"type": "Animation", "clips": [fade("FadeNew", 0.6, 1.0, 0.0)]}])
    lock = sprite("Lock", "Parts/Lock", [0, centre[1], -0.46], 0.5, (1, 1, 1, 0),
                  extra=[{"type": "PartLock"}])
    kids = [pick, *icons, new, lock]
    if slot == "Head" and i == SPECIAL_HEAD:
        # Lit while a spin of the wheel is paid for (the set-up shows it).
        kids.append(sprite("SpinReady", "UI/StarBurst", [0.3, top - 0.05, -0.35], 0.2, active=False))
    # The meshes turn to the camera, which looks along the track from behind the racer's start,
    # not quite face on: what a part wears on the back shows too.
    kids.append(node("Model", [0, LIFT, 0], [0, TURN, 0], children=part_meshes(slot, i, racer_pieces())))
    if (slot, i) in TUTORIAL:
        bob = {"name": "Bob", "length": 0.8, "loop": True, "tracks": [
            {"property": "position", "interpolation": "smooth",
             "keys": [[0, [0, top + 0.3, -0.3]], [0.4, [0, top + 0.18, -0.3]], [0.8, [0, top + 0.3, -0.3]]]}]}
        kids.append(sprite("TutorialArrow", "UI/arrow", [0, top + 0.3, -0.3], 0.4,
                           rotation=[27, 0, -90], active=False,
                           extra=[{"type": "Animation", "clips": [bob], "playAutomatically": True}]))
    return node(entry["name"], scale=[PART_SCALE] * 3, children=kids)


# --- the catalogue's files ------------------------------------------------------------------


def prefab_name(slot, i):
    return "Parts/" + CATALOGUE[slot][i]["name"]


def part_prefabs():
    """Prefab name -> (comment, prefab) for every part."""
    out = {}
    for slot, _, _ in SLOTS:
        for i, entry in enumerate(CATALOGUE[slot]):
            what = ("the bare starting part" if i == 0 else "the lucky wheel's head"
                    if slot == "Head" and i == SPECIAL_HEAD else
                    f"store part {entry['store']}" if entry["store"] >= 0 else f"packet {entry['packet']}")
            out[prefab_name(slot, i)] = (f"{slot} {i}, {entry['name']}: {what}.", part_node(slot, i))
    return out


# --- the assembly screen ----------------------------------------------------------------------


def strip_layout(parts):
    """Where the set-up would put each part of a strip: heads (the first stays in the middle),
    then legs, to the left; bodies, then hands, to the right. Gives (slot, i) -> local x."""
    order = ([p for p in parts if p[0] == "Head"] + [p for p in parts if p[0] == "Legs"] +
             [p for p in parts if p[0] == "Body"] + [p for p in parts if p[0] == "Hands"])
    left = right = 1
    at, centred = {}, False
    for slot, i in order:
        if slot == "Head" and not centred:
            centred = True
            at[(slot, i)] = 0.0
        elif slot in ("Head", "Legs"):
            at[(slot, i)] = -STEP * left
            left += 1
        else:
            at[(slot, i)] = STEP * right
            right += 1
    return at, left, right


def pick_prefix(slot):
    return dict((s, p) for s, _, p in SLOTS)[slot]


def instance(slot, i, x, on_holder=False, active=True):
    """The part's prefab placed on a strip at local x, or worn on the holder (no icon, no card:
    the figure shows its parts bare)."""
    entry = CATALOGUE[slot][i]
    inst = {"prefab": prefab_name(slot, i), "name": entry["name"], "position": [x, REST_Y, 0]}
    if not active:
        inst["active"] = False
    if on_holder:
        clear = {"component": "SpriteRenderer", "field": "color", "value": [1, 1, 1, 0]}
        icons = [kid["name"] for kid in part_node(slot, i)["children"]
                 if kid["name"].startswith("PowerIcon")]
        inst["overrides"] = [dict({"path": path}, **clear) for path in icons]
        # The card keeps its colour for the strip and is not drawn while worn.
        inst["overrides"].append({"path": f"{pick_prefix(slot)}{i}/PreviewFrameCard",
                                  "component": "SpriteRenderer", "enabled": False})
    return inst


def detector(name, x):
    """A strip end: it hands parts that reach it on to the other end."""
    return node(name, [x, 1.7, STRIP_Z], layer="Ignore Raycast", components=[
        {"type": "BoxCollider", "isTrigger": True, "size": [0.6, 3.6, 1.8]}, {"type": "SideCheck"}])


def preview_frame():
    appear = {"name": "Appear", "length": 0.25, "tracks": [
        {"component": "SpriteRenderer", "property": "alpha", "keys": [[0, 0], [0.25, 1]]},
        {"property": "scale", "interpolation": "smooth",
         "keys": [[0, [0.92, 0.92, 0.92]], [0.18, [1.05, 1.05, 1.05]], [0.25, [1, 1, 1]]]}]}
    hide = {"name": "HideFrame", "length": 0.2, "tracks": [
        {"component": "SpriteRenderer", "property": "alpha", "keys": [[0, 1], [0.2, 0]]}]}
    # The frame shows round the middle part's column; its volume catches one pick volume at a
    # time (they stand 2.3 apart and are at most 1.8 wide).
    return node("PreviewFrame", [0, 1.7, STRIP_Z - 0.4], FACING,
                layer="Ignore Raycast", components=[
                    {"type": "SpriteRenderer", "sprite": "Parts/Frame", "color": [1, 1, 1, 1]},
                    {"type": "Animation", "clips": [appear, hide], "clip": "Appear"},
                    {"type": "BoxCollider", "isTrigger": True, "size": [0.6, 3.6, 2.0],
                     "center": [0, 0, 0.5]},
                    {"type": "PreviewFrame"}])


def assembly():
    """The PartsPick root: holder, strips, preview frame, detectors, floor and background."""
    lists = {s: [None] * len(CATALOGUE[s]) for s, _, _ in SLOTS}
    common = [(s, i) for s, _, _ in SLOTS for i, e in enumerate(CATALOGUE[s])
              if i and e["store"] < 0]
    epic = [(s, i) for s, _, _ in SLOTS for i, e in enumerate(CATALOGUE[s]) if e["store"] >= 0]
    # Head 3 first: it is the centre part and the one previewed first.
    common.sort(key=lambda p: (p[0] != "Head", p != ("Head", 3)))
    common_at, cl, cr = strip_layout(common)
    epic_at, el, er = strip_layout(epic)

    holder_parts = []
    for slot, _, _ in SLOTS:
        holder_parts.append(instance(slot, 0, 0.0, on_holder=True))
        lists[slot][0] = f"./MoveObject/{CATALOGUE[slot][0]['name']}"
    common_parts = []
    for slot, i in common:
        common_parts.append(instance(slot, i, common_at[(slot, i)]))
        lists[slot][i] = f"./Strips/CommonStrip/{CATALOGUE[slot][i]['name']}"
    epic_parts = []
    for slot, i in epic:
        epic_parts.append(instance(slot, i, epic_at[(slot, i)]))
        lists[slot][i] = f"./Strips/EpicStrip/{CATALOGUE[slot][i]['name']}"
    # The try copies of the store parts, by store number: hidden on the common strip until the
    # wheel lends one for a level.
    shop = [None] * 6
    for slot, i in epic:
        s = CATALOGUE[slot][i]["store"]
        common_parts.append(instance(slot, i, 0.0, active=False))
        shop[s] = f"./Strips/CommonStrip/{CATALOGUE[slot][i]['name']}"
    # A try copy bears its store part's name: the paths tell them apart by strip.
    locks = [path + "/Lock" for slot, _, _ in SLOTS for path in lists[slot]]

    hop = {"name": "Picked", "length": 0.9, "tracks": [
        {"property": "position", "interpolation": "smooth",
         "keys": [[0, [0, 0, HOLDER_Z]], [0.35, [0, 0.9, HOLDER_Z]], [0.7, [0, 0, HOLDER_Z]],
                  [0.8, [0, 0.12, HOLDER_Z]], [0.9, [0, 0, HOLDER_Z]]]},
        {"property": "rotation", "interpolation": "smooth",
         "keys": [[0, [0, 0, 0]], [0.7, [0, 360, 0]]]}]}
    holder = node("MoveObject", [0, 0, HOLDER_Z], components=[
        {"type": "Animation", "clips": [hop]}], children=holder_parts)
    strips = node("Strips", [0, 0, STRIP_Z - RESET_Z], children=[
        node("CommonStrip", [0, 0, RESET_Z], children=common_parts),
        node("EpicStrip", [0, 0, RESET_Z], active=False, children=epic_parts)])

    pick = {"type": "PartsPick", "moveObject": "./MoveObject", "scrollObject": "./Strips/CommonStrip",
            "scrollObjectCommon": "./Strips/CommonStrip", "scrollObjectEpic": "./Strips/EpicStrip",
            "floorStart": "./FloorStart", "bgStart": "./BgStart", "previewFrame": "./PreviewFrame",
            "spinReady": f"./Strips/CommonStrip/{CATALOGUE['Head'][SPECIAL_HEAD]['name']}/SpinReady"}
    for slot, field, _ in SLOTS:
        pick[field] = lists[slot]
    pick["shopParts"] = shop
    pick["darkMaterial"] = "Materials/Dark"
    pick["locks"] = locks
    pick["powerIconZ"] = POWER_ICON_WORLD_Z

    # A coloured step under the worn character, so that it reads against the sand from the
    # assembly camera's height.
    podium = {"primitive": "cylinder", "radius": 1.5, "height": 0.3, "segments": 32}
    pad = {"primitive": "cylinder", "radius": 0.55, "height": 0.04, "segments": 32}
    return {
        "name": "PartsPick",
        "components": [pick],
        "children": [
            holder,
            node("Podium", [0, -0.15, HOLDER_Z], components=[
                {"type": "MeshRenderer", "mesh": podium, "materials": [{"color": [0.45, 0.55, 0.95]}]}]),
            strips,
            preview_frame(),
            detector("commonL", -STEP * (cl + 1)), detector("commonR", STEP * (cr + 1)),
            detector("epicL", -STEP * el), detector("epicR", STEP * er),
            # The racer's start pad: shown a second after the level opens, and left on the track.
            # It lies just behind the racer's start, so that from the assembly camera it shows
            # below the preview frame (under the rarity selector) and not inside it.
            node("FloorStart", [0, 0.02, FLOOR_START_Z], active=False, components=[
                {"type": "MeshRenderer", "mesh": pad, "materials": [{"color": [1.0, 0.95, 0.75]}]}]),
            # A backdrop behind the holder for the level's first second.
            node("BgStart", [0, 3.0, HOLDER_Z + 2.5], components=[
                {"type": "MeshRenderer", "mesh": {"primitive": "box", "size": [16, 8, 0.2]},
                 "materials": [{"color": [0.62, 0.84, 0.98], "shader": "unlit"}]}]),
        ],
    }


def files():
    """Prefab files of the catalogue and the assembly screen: name -> (comment, prefab)."""
    out = part_prefabs()
    out["Assembly"] = ("The assembly screen: the character holder, the part strips, the preview "
                       "frame and the strip ends.", assembly())
    return out
