"""Packets of parts: the packet a level opens with, the first level's choice of three and its
backdrop, and the home base's packet, with the parts each packet reveals.

The packet is a box in the packet's colour with a gold foil top of four flaps. The player
drags three of them open (each turns about its own local z from 0 to 60 degrees: the hinges
are turned into place by their parents, so that a flap's own rotation is a plain z turn); the
fourth, the seal, opens with the clip PacketEnd, which throws every flap wide and lifts the
packet's three parts out of it. The three picks of the first level are the same box in three
colours; the packet takes the chosen one's colour and turn.

Everything sits where the camera's CamPacketStart pose looks: 3.4 units ahead of it, at the
racer's start, whose body is hidden until the assembly shows it.
"""
import json

from .common import GOLD, ROOT, node

# The parts each packet holds, by packet number: (slot word, part number) of the pieces that
# tools/make-models writes. Packet 1 is the one a new game opens: the head, body and legs the
# first level's tutorial then asks for.
PACKET_PARTS = [
    [("Head", 1), ("Hand", 1), ("Leg", 2)],
    [("Head", 3), ("Body", 1), ("Leg", 1)],
    [("Head", 2), ("Body", 2), ("Hand", 6)],
    [("Head", 4), ("Body", 4), ("Leg", 4)],
    [("Head", 5), ("Body", 5), ("Hand", 3)],
    [("Head", 6), ("Body", 6), ("Hand", 4)],
    [("Head", 7), ("Body", 7), ("Leg", 3)],
    [("Body", 8), ("Hand", 5), ("Leg", 5)],
]
# The model's piece node and mesh of a slot word (the right hand and foot stand for the pair).
PIECE = {"Head": ("HeadItem{}", "Head{}"), "Body": ("BodyItem{}", "Body{}"),
         "Hand": ("HandItemR{}", "HandR{}"), "Leg": ("LegItemR{}", "LegR{}")}
# How large a piece is shown, and its height above the packet's body once lifted out.
PIECE_SCALE = {"Head": 0.9, "Body": 0.9, "Hand": 1.5, "Leg": 1.3}
# The three places of the parts once lifted out, left to right.
PLACES = ["Left", "Middle", "Right"]
PLACES_X = [-0.58, 0, 0.58]
CAMERA_PITCH = 14  # CamPacketStart's look down

PICK_COLOURS = ["Materials/Packets/Packet0", "Materials/Packets/Packet6", "Materials/Packets/Packet4"]
LABEL = {"color": [0.98, 0.97, 0.92]}
INSIDE = {"color": [0.2, 0.12, 0.3]}
STAGE = {"color": [0.42, 0.66, 0.94]}
STAGE_RIM = {"color": [0.98, 0.97, 0.92]}

# The box: width, height, depth; the flaps cover its top.
W, H, D = 0.85, 1.0, 0.55
FLAP_T = 0.04
# Where the packet stands, relative to the racer's start: where CamPacketStart looks.
PACKET_AT = [0, 1.0, 0]
TILT = [-24, 0, 0]  # its top turned a little towards the camera
# The first level's picks: nearer the camera, whose wide view (105 degrees) makes them small.
PICK_SCALE = 0.9
STAGE_TOP = 0.55
PICKS_AT = [[x, STAGE_TOP + H * PICK_SCALE / 2, -1.1] for x in (-1.05, 0, 1.05)]
HOME_AT = [0, 1.0, 12]  # in the base, from its entry
HOME_SCALE = 1.4


def body_mesh():
    """The box in the packet's colour (slot 0) with a pale label round it (slot 1)."""
    return {"parts": [
        {"primitive": "box", "size": [W, H, D], "subMesh": 0},
        {"primitive": "box", "size": [W + 0.02, H * 0.18, D + 0.02], "offset": [0, -H * 0.2, 0], "subMesh": 1},
    ]}


def trim_mesh():
    """A frame round the top edge, in the packet's colour, drawn by the skinned renderer."""
    t = 0.05
    return {"parts": [
        {"primitive": "box", "size": [W + 0.04, 0.08, t], "offset": [0, 0, (D - t) / 2 + 0.02]},
        {"primitive": "box", "size": [W + 0.04, 0.08, t], "offset": [0, 0, -(D - t) / 2 - 0.02]},
        {"primitive": "box", "size": [t, 0.08, D + 0.04], "offset": [(W - t) / 2 + 0.02, 0, 0]},
        {"primitive": "box", "size": [t, 0.08, D + 0.04], "offset": [-(W - t) / 2 - 0.02, 0, 0]}]}


def flap_mesh(length, width):
    """A flap lying along its hinge's +x, from the hinge out."""
    return {"parts": [{"primitive": "box", "size": [length, FLAP_T, width], "offset": [length / 2, 0, 0]}]}


# The flaps in opening order: (name, hinge position on the top, hinge turn, length, width).
# A hinge's turn points the flap's +x from its edge over the top: left edge, right edge,
# front edge (towards the camera), back edge.
FLAPS = [
    ("FlapLeft", [-W / 2, H / 2, 0], [0, 0, 0], W / 2, D),
    ("FlapRight", [W / 2, H / 2 + 0.01, 0], [0, 180, 0], W / 2, D),
    ("FlapFront", [0, H / 2 + 0.02, -D / 2], [0, -90, 0], D / 2, W),
    ("Seal", [0, H / 2 + 0.03, D / 2], [0, 90, 0], D / 2, W),
]


def flap_nodes():
    hinges = []
    for name, at, turn, length, width in FLAPS:
        flap = node(name, components=[{"type": "MeshRenderer", "mesh": flap_mesh(length, width),
                                       "materials": [GOLD]}])
        hinges.append(node(f"Hinge{name}", at, turn, children=[flap]))
    return node("Flaps", children=hinges)


def flap_paths(root):
    return [f"{root}/Flaps/Hinge{name}/{name}" for name, *_ in FLAPS]


def box_looks(colour):
    return [{"type": "MeshRenderer", "mesh": body_mesh(), "materials": [colour, LABEL]}]


def read_model():
    path = ROOT / "assets" / "prefabs" / "RacerModel.json"
    lines = [line for line in path.read_text(encoding="utf-8").splitlines()
             if not line.lstrip().startswith("//")]
    found = {}

    def walk(n):
        for c in n.get("components", []):
            if c.get("type") == "MeshRenderer":
                found[n["name"]] = c["materials"]
        for child in n.get("children", []):
            walk(child)
    walk(json.loads("\n".join(lines)))
    return found


def piece_centre(mesh):
    """The middle of a piece's bounds, in the world's left-handed axes (glTF's x mirrored)."""
    doc = json.loads((ROOT / "assets" / "meshes" / f"{mesh}.gltf").read_text(encoding="utf-8"))
    lo, hi = [1e9] * 3, [-1e9] * 3
    for m in doc["meshes"]:
        for p in m["primitives"]:
            a = doc["accessors"][p["attributes"]["POSITION"]]
            lo = [min(x, y) for x, y in zip(lo, a["min"])]
            hi = [max(x, y) for x, y in zip(hi, a["max"])]
    c = [(x + y) / 2 for x, y in zip(lo, hi)]
    return [-c[0], c[1], c[2]]


def part_node(packet_index, slot, number, materials):
    item, mesh = PIECE[slot]
    mesh = "Racer/Parts/" + mesh.format(number)
    s = PIECE_SCALE[slot]
    c = piece_centre(mesh)
    look = node("Piece", [-c[0] * s, -c[1] * s, -c[2] * s], scale=[s, s, s], components=[
        {"type": "MeshRenderer", "mesh": mesh, "materials": materials[item.format(number)]}])
    return node(f"Packet{packet_index}{slot}", active=False, children=[look])


def reveal():
    """Three holders lifted out by PacketEnd, each with the part of that place of every packet;
    the packet opening shows the one of the packet unlocked last."""
    materials = read_model()
    spin = {"name": "Spin", "length": 6.0, "loop": True, "tracks": [
        {"property": "rotation", "keys": [[0, [0, 0, 0]], [3.0, [0, 180, 0]], [6.0, [0, 360, 0]]]}]}
    places = []
    for place, x in enumerate(PLACES_X):
        parts = [part_node(i, *PACKET_PARTS[i][place], materials) for i in range(len(PACKET_PARTS))]
        # The glow stands still behind the turning part, facing the camera over the packet's tilt.
        glow = node("Glow", [0, -0.08, 0.2], [CAMERA_PITCH - TILT[0], 0, 0], components=[
            {"type": "SpriteRenderer", "sprite": "Effects/PartGlow", "color": [1, 1, 1, 1]}])
        turning = node("Turn", children=parts, components=[
            {"type": "Animation", "clips": [spin], "playAutomatically": True}])
        places.append(node(PLACES[place], [x, 0, 0], children=[glow, turning]))
    return node("Reveal", [0, 0.2, 0], active=False, children=places)


def packet_end():
    """The seal and every flap thrown open, the parts lifted out and the box dropping away."""
    tracks = []
    for name, *_ in FLAPS:
        path = f"Flaps/Hinge{name}/{name}"
        start = 0 if name == "Seal" else 60
        tracks.append({"path": path, "property": "rotation", "interpolation": "smooth",
                       "keys": [[0, [0, 0, start]], [0.5, [0, 0, 150]]]})
    tracks += [
        {"path": "Reveal", "property": "active", "keys": [[0, False], [0.3, True]]},
        {"path": "Reveal", "property": "position", "interpolation": "smooth",
         "keys": [[0.3, [0, 0.1, 0]], [1.1, [0, 1.3, 0.1]]]},
        {"path": "Reveal", "property": "scale", "interpolation": "smooth",
         "keys": [[0.3, [0.3, 0.3, 0.3]], [1.1, [1, 1, 1]]]},
    ]
    return {"name": "PacketEnd", "length": 1.1, "tracks": tracks}


def packet():
    """The packet the level opens (hidden until the HUD or the choice shows it)."""
    return node("Packet", PACKET_AT, TILT, active=False, components=[
        *box_looks(PICK_COLOURS[0]),
        {"type": "Animation", "clips": [packet_end()]}],
        children=[
            node("Trim", [0, H / 2 - 0.04, 0], components=[
                {"type": "SkinnedRenderer", "sharedMesh": trim_mesh(), "materials": [PICK_COLOURS[0]]}]),
            node("Inside", [0, H / 2 - 0.005, 0], components=[
                {"type": "MeshRenderer", "mesh": {"primitive": "box", "size": [W - 0.06, 0.01, D - 0.06]},
                 "materials": [INSIDE]}]),
            flap_nodes(), reveal()])


def pick(i):
    """One of the first level's three packets: a tap's ray hits its own box."""
    return node(f"PacketPick{i}", PICKS_AT[i], TILT, [PICK_SCALE] * 3, active=False, components=[
        *box_looks(PICK_COLOURS[i]),
        {"type": "BoxCollider", "isTrigger": True, "size": [W, H + 0.1, D], "center": [0, 0.05, 0]}],
        children=[flap_nodes()])


def backdrop():
    """Rays behind the three packets, facing the camera, and the round stage they stand on."""
    return node("PacketPickBg", active=False, children=[
        node("Rays", [0, 1.6, 1.4], [-14, 0, 0], components=[
            {"type": "SpriteRenderer", "sprite": "Effects/Sunburst", "color": [1, 1, 1, 1]}]),
        node("Stage", [0, STAGE_TOP / 2, -0.9], components=[
            {"type": "MeshRenderer", "mesh": {"primitive": "cylinder", "radius": 2.3, "height": STAGE_TOP,
                                              "segments": 40}, "materials": [STAGE]}]),
        node("StageRim", [0, STAGE_TOP - 0.09, -0.9], components=[
            {"type": "MeshRenderer", "mesh": {"primitive": "cylinder", "radius": 2.35, "height": 0.08,
                                              "segments": 40}, "materials": [STAGE_RIM]}]),
    ])


def packets():
    """The prefab "Packets", placed at the racer's start."""
    return {"name": "Packets", "children": [packet(), *[pick(i) for i in range(3)], backdrop()]}


def packet_home():
    """The home base's packet: it pops up when shown and opens as the level's packet does."""
    appear = {"name": "Appear", "length": 0.4, "tracks": [
        {"property": "scale", "interpolation": "smooth",
         "keys": [[0, [0.2, 0.2, 0.2]], [0.4, [HOME_SCALE] * 3]]}]}
    end = packet_end()
    end["name"] = "PacketHomeEnd"
    end["length"] = 1.6
    end["tracks"] = [t for t in end["tracks"] if not t["path"].startswith("Reveal")] + [
        {"property": "scale", "interpolation": "smooth",
         "keys": [[0.8, [HOME_SCALE] * 3], [1.5, [0.05, 0.05, 0.05]]]},
        {"property": "active", "keys": [[0, True], [1.6, False]]}]
    return node("PacketHome", HOME_AT, TILT, [HOME_SCALE] * 3, active=False, components=[
        *box_looks("Materials/Packets/Packet4"),
        {"type": "Animation", "clips": [appear, end]}],
        children=[node("Inside", [0, H / 2 - 0.005, 0], components=[
            {"type": "MeshRenderer", "mesh": {"primitive": "box", "size": [W - 0.06, 0.01, D - 0.06]},
             "materials": [INSIDE]}]), flap_nodes()])


def prefabs():
    """The packet prefabs tools/make-levels writes: name, comment, tree."""
    return [("Packets", "The level's packet and the first level's three to choose from.", packets()),
            ("PacketHome", "The home base's packet.", packet_home())]


def scene_nodes(start, base_z):
    """The packets of a level: the level's at the racer's start, the base's in the base."""
    return [{"prefab": "Packets", "position": start},
            {"prefab": "PacketHome", "position": [HOME_AT[0], HOME_AT[1], base_z + HOME_AT[2]]}]


def racer_fields():
    """The racer's packet fields, as overrides of its prefab in a level scene."""
    def field(name, value):
        return {"path": ".", "component": "MainCharacter", "field": name, "value": value}
    parts = [[f"Packets/Packet/Reveal/{place}/Turn/Packet{i}{PACKET_PARTS[i][k][0]}"
              for i in range(len(PACKET_PARTS))] for k, place in enumerate(PLACES)]
    return [
        field("packet", "Packets/Packet"),
        field("packetPickBg", "Packets/PacketPickBg"),
        field("packetPicks", [f"Packets/PacketPick{i}" for i in range(3)]),
        field("packetBones", flap_paths("Packets/Packet")),
        field("packetHome", "PacketHome"),
        field("packetHomeBones", flap_paths("PacketHome")),
        field("parts0", parts[0]), field("parts1", parts[1]), field("parts2", parts[2]),
    ]
