"""The player's racer, the camera rig and the base's joystick."""
import json

from .common import (BRICK, PREFABS, RACER_HEIGHT, RACER_RADIUS, STACK_BRICKS, effect, look, node,
    rect)


# Node paths of the racer model's pieces, per part number (entry 0: the bare default, none).
MODEL_BONES = {
    "Head": "Armature/Hips/Spine/Chest/Neck/Head",
    "Chest": "Armature/Hips/Spine/Chest",
    "HandR": "Armature/Hips/Spine/Chest/ShoulderR/UpperArmR/LowerArmR/HandR",
    "HandL": "Armature/Hips/Spine/Chest/ShoulderL/UpperArmL/LowerArmL/HandL",
    "FootR": "Armature/Hips/UpperLegR/LowerLegR/FootR",
    "FootL": "Armature/Hips/UpperLegL/LowerLegL/FootL",
}
ITEMS = [("headItems", "Head", "HeadItem", 8), ("bodyItems", "Chest", "BodyItem", 9),
         ("handsItemsR", "HandR", "HandItemR", 7), ("handsItemsL", "HandL", "HandItemL", 7),
         ("legsItemsR", "FootR", "LegItemR", 7), ("legsItemsL", "FootL", "LegItemL", 7)]

# How far the rig trails a racer running at 6.05: it eases its z after the racer at 12 a second.
# The camera hung from TfObject at game over then keeps its race pose, so CamFinish starts
# where the camera is.
CAMERA_LAG = 0.5
# The race camera, behind and above the racer, relative to the rig at the racer's feet.
CAMERA_POSITION = [0, 5.2, -6.2]
CAMERA_ROTATION = [27, 0, 0]
# The camera's pose at load in a level with the assembly screen (the level scene sets it):
# high and steep enough that the worn character on its podium far ahead shows above the strip,
# the strip far enough off that its middle part stands inside the preview frame with its
# neighbours half in view (540x960). Tap to play swoops down to the race pose; the packet
# opening leaves from and returns to it.
ASSEMBLY_CAMERA_POSITION = [0, 11.0, -10.75]
ASSEMBLY_CAMERA_ROTATION = [40, 0, 0]


def item_paths(bone, word, count, model_paths):
    paths = [None]
    for i in range(1, count):
        path = f"Model/{MODEL_BONES[bone]}/{word}{i}"
        paths.append("./" + path if path in model_paths else None)
    return paths


def stack_brick(i):
    """Three side by side, long side back to front, in layers up the racer's back."""
    layer, col = i // 3, i % 3
    return node(f"Brick{i}", [(col - 1) * 0.22, layer * 0.21, 0], [0, 90, 0], [50, 50, 50],
                active=False, components=[look("Props/StackBrick", BRICK)])


def racer(model_paths):
    mc = {"type": "MainCharacter", "mesh": "./Model", "inGameCharacter": "./Model/Body",
          "meshes": ["Racer/Body", "Racer/BodySport"], "finishLine": None,
          "rotObject": "./RotObject",
          "collectibleBricks": [f"./Bricks/Brick{i}" for i in range(STACK_BRICKS)],
          "windEffect": "./WindEffect", "cloudsEffect": "./CloudsEffect"}
    for field, bone, word, count in ITEMS:
        mc[field] = item_paths(bone, word, count, model_paths)
    turn = {"name": "Turn", "length": 6.0, "wrap": "clampForever", "tracks": [
        {"property": "rotation", "interpolation": "smooth", "keys": [[0, [0, 0, 0]], [6.0, [0, 160, 0]]]}]}
    wind = effect("WindEffect", [1.0, 1.0, 1.0], [0, 1.0, 0.6], burst=0, rate=18, speed=6,
                  size=0.08, lifetime=0.35, spread=15, gravity=0, loop=True, direction=[0, 0, -1])
    wind["active"] = False
    wind["components"][0]["playOnAwake"] = True
    clouds = effect("CloudsEffect", [1.0, 1.0, 1.0], [0, 0.3, 0], burst=0, rate=14, speed=1.2,
                    size=0.5, lifetime=0.8, spread=80, gravity=-0.05, loop=True, direction=[0, 0, -1])
    clouds["active"] = False
    clouds["components"][0]["playOnAwake"] = True
    return {
        "name": "Racer",
        "layer": "Ignore Raycast",
        "components": [
            mc,
            {"type": "CharacterMover", "center": [0, RACER_HEIGHT / 2, 0], "radius": RACER_RADIUS,
             "height": RACER_HEIGHT, "stepOffset": 0.3, "slopeLimit": 45},
        ],
        "children": [
            {"prefab": "RacerModel", "name": "Model"},
            wind, clouds,
            node("Bricks", [0, 0.6, -0.42], children=[stack_brick(i) for i in range(STACK_BRICKS)]),
            # Turned away from the crying racer at game over; the camera hangs from TfObject.
            node("RotObject", components=[{"type": "Animation", "clips": [turn]}],
                 children=[node("TfObject", [0, 0, -CAMERA_LAG])]),
        ],
    }


def camera_clip(name, length, frames):
    pos = [[t, p] for t, p, _ in frames]
    rot = [[t, r] for t, _, r in frames]
    return {"name": name, "length": length, "tracks": [
        {"property": "position", "interpolation": "smooth", "keys": pos},
        {"property": "rotation", "interpolation": "smooth", "keys": rot}]}


def camera_rig():
    p, r = CAMERA_POSITION, CAMERA_ROTATION
    ap, ar = ASSEMBLY_CAMERA_POSITION, ASSEMBLY_CAMERA_ROTATION
    clips = [
        # The finish: the camera swings up to look over the base ahead.
        camera_clip("CamBase", 1.6, [(0, p, r), (1.6, [0, 13, -8], [48, 0, 0])]),
        # Game over: a slow pull back from the racer.
        camera_clip("CamFinish", 4.0, [(0, p, r), (4.0, [0, 7.5, -10.5], [24, 0, 0])]),
        camera_clip("CamGameStart", 1.0, [(0, ap, ar), (1.0, p, r)]),
        camera_clip("CamPacketStart", 0.6, [(0, ap, ar), (0.6, [0, 2.2, -3.4], [14, 0, 0])]),
        camera_clip("CamPacketEnd", 0.6, [(0, [0, 2.2, -3.4], [14, 0, 0]), (0.6, ap, ar)]),
    ]
    confetti = effect("Confetti", [1.0, 0.85, 0.3], [0, 0.5, 4], burst=60, speed=5, size=0.18,
                      lifetime=1.6, spread=70, gravity=0.4, direction=[0, 1, 0], end_colour=[0.4, 0.8, 1.0])
    return {"name": "CameraRig", "children": [
        node("Main Camera", p, r, components=[
            {"type": "Camera", "fieldOfView": 60, "farClip": 300, "backgroundColor": [0.55, 0.8, 0.98]},
            {"type": "Animation", "clips": clips}], children=[confetti])]}


def joystick_canvas():
    return {"name": "Canvas", "layer": "UI", "components": [
        {"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960],
         "matchWidthOrHeight": 0.5}],
        "children": [{"name": "Joystick", "layer": "UI", "components": [
            rect(size=(540, 960)),
            {"type": "Joystick", "joystick": "./Joystick/Ring", "handle": "./Joystick/Ring/Knob"}],
            "children": [{"name": "Ring", "layer": "UI", "components": [
                rect(size=(130, 130)), {"type": "Image", "sprite": "UI/circle", "color": [0.15, 0.17, 0.25, 0.45]}],
                "children": [{"name": "Knob", "layer": "UI", "components": [
                    rect(size=(60, 60)), {"type": "Image", "sprite": "UI/circle", "color": [1, 1, 1, 0.95]}]}]}]}]}


def model_node_paths():
    """Node paths below the racer model's root, from its prefab (none yet: no pieces wired)."""
    path = PREFABS / "RacerModel.json"
    if not path.exists():
        return set()
    lines = [line for line in path.read_text(encoding="utf-8").splitlines()
             if not line.lstrip().startswith("//")]
    found = set()

    def walk(n, prefix):
        for child in n.get("children", []):
            p = f"{prefix}/{child.get('name', '')}"
            found.add(p)
            walk(child, p)
    walk(json.loads("\n".join(lines)), "Model")
    return found
