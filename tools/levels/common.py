"""Shared by the level tools: paths, constants, node builders and the scene file layout."""
import math
import pathlib

from scenefile import plain, text  # noqa: F401  (the scene-file writer, shared with the models)

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
SCENES = ROOT / "assets" / "scenes"
PREFABS = ROOT / "assets" / "prefabs"
FIXTURES = ROOT / "tests" / "fixtures" / "scenes" / "race"

LEVELS_COUNT = 30

# Levels whose track has hacking spots, so that science counts when parts are compared. The
# first levels teach the other powers first.

# Ground colours, one per level in turn, so that neighbouring levels look apart.
GROUND_COLOURS = [
    [0.42, 0.62, 0.36],
    [0.76, 0.68, 0.48],
    [0.47, 0.55, 0.62],
    [0.58, 0.46, 0.38],
    [0.55, 0.66, 0.44],
    [0.64, 0.58, 0.66],
]

# The racing track: three lanes between rails.
LANES = [-3.0, 0.0, 3.0]
ROAD = 9.0  # width between the rails
RAIL_X = ROAD / 2 + 0.25
FLOOR = 1.0  # thickness of floors
VOLUME_HEIGHT = 4.0

# The racer's capsule: about 1.6 units tall, feet at the node's origin.
# Where every level's racer starts, and with it the camera rig and the assembly screen.
RACER_START_Z = 7.0
RACER_RADIUS = 0.35
RACER_HEIGHT = 1.6
STACK_BRICKS = 60

# Looks. Each obstacle wears the colour of the power it tests.
TRACK = {"color": [0.98, 0.82, 0.6]}
EDGE = {"color": [0.96, 0.5, 0.45]}
WOOD = "Materials/World/Wood"
METAL = "Materials/World/Metal"
BRICK = "Materials/Props/Brick"
TILE = {"color": [0.62, 0.86, 0.96]}
ROCK = {"color": [0.56, 0.5, 0.46], "properties": {"_Glossiness": 0.1}}
ROCK_DARK = {"color": [0.42, 0.37, 0.34]}
SKY_DEEP = {"color": [0.36, 0.56, 0.86]}
CLOUD = {"color": [0.94, 0.97, 1.0]}
SCREEN = {"color": [0.35, 0.98, 0.95], "shader": "unlit"}
GOLD = "Materials/Props/Gold"
WHITE = {"color": [0.97, 0.97, 0.97]}
BLACK = {"color": [0.12, 0.12, 0.14]}
GRASS = "Materials/World/Grass"


# --- nodes --------------------------------------------------------------------------------


def node(name, position=None, rotation=None, scale=None, components=None, children=None,
         active=True, layer=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    if layer:
        n["layer"] = layer
    if position and any(position):
        n["position"] = [round(v, 4) for v in position]
    if rotation and any(rotation):
        n["rotation"] = [round(v, 4) for v in rotation]
    if scale and list(scale) != [1, 1, 1]:
        n["scale"] = scale
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def box(size, **extra):
    return dict({"primitive": "box", "size": [round(v, 4) for v in size]}, **extra)


def look(mesh, material):
    return {"type": "MeshRenderer", "mesh": mesh, "materials": [material]}


def model(name, mesh, materials, position=None, rotation=None, scale=None):
    """A piece of the models' track meshes (Props/Track/...), with its looks in slot order."""
    return node(name, position, rotation, scale, components=[
        {"type": "MeshRenderer", "mesh": f"Props/Track/{mesh}",
         "materials": [f"Materials/Props/Track/{m}" for m in materials]}])


def blocker(name, center, size):
    """A box that stands in the way and is not seen (a model shows what is there)."""
    return node(name, center, components=[{"type": "BoxCollider", "size": [round(v, 4) for v in size]}])


def solid(name, center, size, material, rotation=None, children=None):
    """A box that is seen and stands in the way."""
    return node(name, center, rotation, components=[
        look(box(size), material), {"type": "BoxCollider", "size": [round(v, 4) for v in size]}],
        children=children)


def deco(name, center, size, material, rotation=None, mesh=None):
    """A box that is only seen."""
    return node(name, center, rotation, components=[look(mesh or box(size), material)])


def volume(name, center, size, children=None, extra=None):
    """A contact volume: an invisible trigger box."""
    comps = [{"type": "BoxCollider", "isTrigger": True, "size": [round(v, 4) for v in size]}]
    return node(name, center, components=comps + (extra or []), children=children,
                layer="Ignore Raycast")


def lane_volume(name, z, depth=1.0, x=0.0, width=ROAD):
    return volume(name, [x, VOLUME_HEIGHT / 2 - 1, z + depth / 2], [width, VOLUME_HEIGHT + 2, depth])


def effect(name, colour, position=None, burst=12, speed=3.0, size=0.25, lifetime=0.6,
           spread=60, gravity=0.5, loop=False, rate=0.0, direction=None, end_colour=None):
    fx = {"type": "ParticleEffect", "playOnAwake": False, "loop": loop, "duration": 0.5,
          "burst": burst, "emissionRate": rate, "startSpeed": speed, "startSize": size,
          "endSize": 0.0, "lifetime": lifetime, "spread": spread, "gravity": gravity,
          "startColor": colour + [1.0], "endColor": (end_colour or colour) + [0.0]}
    if direction:
        fx["direction"] = direction
    return node(name, position, components=[fx])


def ramp(name, z0, length, y0, y1, width, material, thickness=0.6, x=0.0):
    """A slab whose top runs from (z0, y0) to (z0 + length, y1), collider and look alike."""
    rise = y1 - y0
    angle = math.degrees(math.atan2(rise, length))
    slope = math.hypot(length, rise)
    # The top face's middle, moved down along the slab's own up, (0, cos a, -sin a), by half
    # its thickness.
    a = math.radians(angle)
    mid = [x, (y0 + y1) / 2 - math.cos(a) * thickness / 2, z0 + length / 2 + math.sin(a) * thickness / 2]
    return solid(name, mid, [width, thickness, slope], material, rotation=[-angle, 0, 0])


def floor(name, z0, z1, y=0.0, width=ROAD, material=TRACK, x=0.0):
    return solid(name, [x, y - FLOOR / 2, (z0 + z1) / 2], [width, FLOOR, z1 - z0], material)


def rails(z0, z1, height=1.0, y=0.0):
    return [solid(f"Rail{side}", [s * RAIL_X, y + height / 2, (z0 + z1) / 2],
                  [0.5, height, z1 - z0], EDGE) for side, s in (("L", -1), ("R", 1))]


def piece(name, length, children, comment):
    return {"comment": comment, "name": name, "children": children, "length": length}


def rect(anchor=(0.5, 0.5), size=(0, 0), position=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": [0.5, 0.5], "anchoredPosition": list(position), "sizeDelta": list(size)}

