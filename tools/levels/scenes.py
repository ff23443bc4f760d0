"""The level scenes, built from the design table (design.py), and the test tracks."""
from .common import (EDGE, FLOOR, GRASS, GROUND_COLOURS, LANES, METAL, RACER_START_Z, ROAD,
    WOOD, deco, floor, node, rails, solid, volume)
from . import packet
from .base import DEPTH as PLAZA, base_canvas, plaza_ground
from .racer import ASSEMBLY_CAMERA_POSITION, ASSEMBLY_CAMERA_ROTATION
from .rival import part_lists, rivals
from .track import piece_length


from .design import design


def straight(name, z, length, bricks, counter):
    kids = [floor("Ground", 0, length), *rails(0, length)]
    for lane_index, bz in bricks:
        counter[0] += 1
        kids.append({"prefab": "Track/Brick", "name": f"Diamond{counter[0]}",
                     "position": [LANES[lane_index], 0, bz]})
    return node(name, [0, 0, z], children=kids)


def build_track(layout, counter=None):
    """The pieces laid end to end from z = 0; gives the nodes and the length."""
    counter = counter or [0]
    z, nodes, seen = 0.0, [], {}
    for entry in layout:
        if isinstance(entry, tuple) and entry[0] == "At":
            # A volume prefab at this point of the track, at a lane's x; it takes no length.
            _, prefab, x = entry
            # The prefab's root is the volume: its instance keeps the volume's word.
            word = {"Lane": "MoveLane", "LaneReset": "ResetMLane", "LaneEnd": "HackingSpotResetLane"}[prefab]
            nodes.append({"prefab": f"Track/{prefab}", "name": f"{word}{len(nodes)}", "position": [x, 0, z]})
            continue
        if isinstance(entry, tuple):
            _, length, bricks = entry
            seen["Straight"] = seen.get("Straight", 0) + 1
            nodes.append(straight(f"Straight{seen['Straight']}", z, length, bricks, counter))
            z += length
            continue
        seen[entry] = seen.get(entry, 0) + 1
        name = entry if seen[entry] == 1 else f"{entry}{seen[entry]}"
        nodes.append({"prefab": f"Track/{entry}", "name": name, "position": [0, 0, z]})
        z += piece_length(entry)
    return nodes, z


def powers(used):
    """The powers the track calls for; left out where the value is the component's own."""
    p = {"type": "Powers"}
    for word, value in used.items():
        if value != (word != "Science"):
            p["used" + word] = value
    return p


def light():
    return {"name": "Directional Light", "rotation": [50, -30, 0],
            "components": [{"type": "Light", "intensity": 0.9, "ambientColor": [0.42, 0.45, 0.52]}]}


def landscape(length, colour):
    """Grass far below the track, with trees along it, so the track does not hang in the sky."""
    trees = []
    for i in range(int(length // 12)):
        for side in (-1, 1):
            x = side * (9 + (i * 7 + (3 if side > 0 else 0)) % 9)
            trees.append(node(f"Tree{len(trees)}", [x, -2.6, i * 12 + (4 if side > 0 else 0)],
                              scale=[2.5, 2.5, 2.5], components=[
                                  {"type": "MeshRenderer", "mesh": "Props/Tree", "materials": [WOOD, GRASS]}]))
    return node("Landscape", children=[
        deco("Grass", [0, -2.7, length / 2], [220, 0.2, length + 200], {"color": colour}), *trees])


def race_scene(n, layout, used, rival_count=0, extra=(), assembly=True):
    """A level: without `assembly`, `extra` brings the scene's own PartsPick (small part lists)."""
    track, length = build_track(layout)
    track.append(plaza_ground(length))
    finish_index = next(i for i, e in enumerate(layout) if e == "Finish")
    finish_name = track[finish_index]["name"]
    start = [0, 0, RACER_START_Z]
    return {"format": 1, "nodes": [
        # Over the assembly screen the camera waits high above it (tap to play brings it down
        # to the race pose); a scene without that screen starts in the race pose.
        {"prefab": "CameraRig", "position": start, **({"overrides": [
            {"path": "Main Camera", "position": ASSEMBLY_CAMERA_POSITION,
             "rotation": ASSEMBLY_CAMERA_ROTATION}]} if assembly else {})},
        light(),
        # The assembly screen, in front of the racer's start as the assembly camera sees it.
        *([{"prefab": "Assembly", "position": start}] if assembly else []),
        {"prefab": "Racer", "position": start, "overrides": [
            {"path": ".", "component": "MainCharacter", "field": "finishLine",
             "value": f"Track/{finish_name}/Finish"}, *packet.racer_fields()]},
        node("Track", children=track),
        landscape(length + PLAZA, GROUND_COLOURS[(n - 1) % len(GROUND_COLOURS)]),
        {"prefab": "Base", "position": [0, 0, length]},
        base_canvas(),
        {"prefab": "JoystickCanvas"},
        # The first level's packet carries its tutorial's parts: no offer to decline it.
        {"prefab": "HUD", **({"overrides": [
            {"path": "HUD/OpenPacketText/PacketOffer", "component": "Animation",
             "field": "playAutomatically", "value": False}]} if n == 1 else {})},
        {"name": "Powers", "components": [powers(used)]},
        *rivals(rival_count, start),
        *extra,
        *packet.scene_nodes(start, length),
    ]}


def level(n):
    used, rival_count, layout = design(n)
    return race_scene(n, layout, used, rival_count)


# Test tracks for the whole-run tests: one with every obstacle, and one piece at a time.
TEST_TRACKS = {
    "RaceAllPieces": [("Straight", 12, [(1, 9)]), "Pool", ("Straight", 3, []), "WallRow",
                      ("Straight", 3, []), "Climb", ("Straight", 3, []), "Bridge", ("Straight", 3, []),
                      "MonkeyBars", ("Straight", 3, []), "Hurdle", ("Straight", 3, []), "Gate",
                      ("Straight", 3, []), "HackingSpot", ("Straight", 3, []), "Finish"],
}
# A lane: pulled to x 3 from z 14, steering back from z 22 (the lane kept), the lane cleared at
# z 26, then a gate that leads the racer to the middle.
TEST_TRACKS["RaceLane"] = [("Straight", 14, []), ("At", "Lane", 3.0), ("Straight", 8, []),
                           ("At", "LaneReset", 3.0), ("Straight", 4, []), ("At", "LaneEnd", 0.0),
                           ("Straight", 4, []), "Gate", "Finish"]
for _kind in ["Pool", "WallRow", "Climb", "Bridge", "MonkeyBars", "Hurdle", "Gate", "HackingSpot"]:
    TEST_TRACKS["Race" + _kind] = [("Straight", 12, []), _kind, ("Straight", 4, []), "Finish"]


# Test tracks with rivals beside the player: every obstacle, with part lists whose every part
# makes a rival fast or slow (a rival draws four parts; the sums are held in the powers' bounds);
# and one piece at a time, where a test gives the rivals their powers.
RIVAL_TRACKS = {
    "RivalsFast": (TEST_TRACKS["RaceAllPieces"], 2, [part_lists(1.0, ["Swim", "Strong", "Climb", "Fly"])]),
    "RivalsSlow": (TEST_TRACKS["RaceAllPieces"], 2, [part_lists(-0.5)]),
}
for _kind in ["Pool", "WallRow", "Climb", "Bridge", "MonkeyBars", "Hurdle", "HackingSpot"]:
    RIVAL_TRACKS["Rivals" + _kind] = (TEST_TRACKS["Race" + _kind], 2, [])
