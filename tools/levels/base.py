"""The home base after the finish, the prefab Base (docs/base.md): a small town of 6 houses, 25 attractions and
36 sidewalks built from "Part" pieces, with their build places, labels, pins, people, pets,
pool pets, cars, the environments of the upgrade levels, the camera stops of the tours, the
start volume, the gate, the brick pile's places and the screen-edge arrows.

Each level places the base's root at its track's end; its local z runs from the plaza's entry (z 0) into the
town, the avenue along x = 0. Buildings face -z, towards the camera that follows the racer in.
"""
from .common import EDGE, FLOOR, ROAD, deco, node, solid, volume
from models.base import building_layout

WIDTH = 44.0   # x -22 … 22
DEPTH = 70.0   # z 0 … 70
TOWN = "./Town"  # the path of the buildings' parent in the prefab
LAYOUT = building_layout()
PREVIEW = "Materials/Preview"


def comp(kind, **fields):
    """A component of `kind` with these fields."""
    return {"type": kind, **fields}


def mat(name):
    return f"Materials/Props/Base/{name}"


def bob(path, height=0.25, length=1.2):
    """A default clip that bobs a child up and down (arrows, offer rings)."""
    return {"type": "Animation", "playAutomatically": True, "clips": [
        {"name": "Bob", "length": length, "loop": True, "tracks": [
            {"path": path, "property": "position",
             "keys": [[0, [0, 0, 0]], [length / 2, [0, height, 0]], [length, [0, 0, 0]]]}]}]}


def spin(path, length=3.0):
    return {"name": "Spin", "length": length, "loop": True, "tracks": [
        {"path": path, "property": "rotation",
         "keys": [[0, [0, 0, 0]], [length / 2, [0, 180, 0]], [length, [0, 360, 0]]]}]}


def label(name, text, size=0.22, colour=(1, 1, 1, 1), position=None):
    return node(name, position, components=[
        {"type": "TextLabel3D", "text": text, "fontSize": 48, "characterSize": size,
         "color": list(colour)}])


def arrow(active=False):
    """The tutorial's arrow over a place: hidden at rest, bobbing while shown."""
    return node("Arrow", [0, 3.2, 0], active=active, components=[bob("Tip", 0.4, 0.9)], children=[
        node("Tip", children=[deco("Head", [0, 0, 0], [0.5, 0.5, 0.5], {"color": [1.0, 0.84, 0.2]},
                                   rotation=[45, 0, 45])])])


# --- buildings ------------------------------------------------------------------------------


def parts(group, looks=None):
    """The parts of a building of `group`, in laying order, each named with "Part"."""
    out = []
    for i, (centre, slots) in enumerate(LAYOUT[group]):
        materials = [mat((looks or {}).get(s, s)) for s in slots]
        out.append(node(f"Part{i}", centre, components=[
            {"type": "MeshRenderer", "mesh": f"Props/Base/{group}/Part{i}", "materials": materials}]))
    return out


def place(word, index, need, at, level=None, portal=None, tutorial=False, size=(2.6, 2.6)):
    """A build place: its contact volume (with its BaseLevel) holds a pad, the tutorial arrow
    and the sign whose child is the progress label (the label's grandparent is the place)."""
    extra = []
    if level is not None:
        extra.append(comp("BaseLevel", level=level, portal=portal))
    kids = [deco("Pad", [0, -1.45, 0], [size[0], 0.05, size[1]], {"color": [0.98, 0.93, 0.55]}),
            node("Sign", [0, -0.4, -size[1] / 2], children=[
                deco("Board", [0, 0, 0.05], [2.8, 0.75, 0.06], {"color": [0.2, 0.24, 0.36]}),
                label("Label", f"0/{need}", 0.3, colour=(1, 0.96, 0.7, 1))])]
    if tutorial:
        kids.append(arrow())
    return volume(f"{word}{index}", [at[0], 1.5, at[1]], [size[0], 3.0, size[1]], children=kids,
                  extra=extra)


HOUSE_LOOKS = [  # kind, roof, wall tones
    ("Villa", "RoofTeal", "BrickLight"),
    ("Townhouse", "RoofPurple", "Brick"),
    ("Cottage", "RoofBlue", "Brick"),
    ("Cottage", "RoofRed", "Brick"),
    ("Townhouse", "RoofOrange", "BrickLight"),
    ("Villa", "RoofGreen", "Brick"),
]
# House index: (x, z, opens at upgrade level). Houses open in the order the reports number them
# (3, 2, 5, 4, 0, 1), nearest the entry first.
HOUSES = {3: (-6.5, 12, 0), 2: (6.5, 12, 1), 5: (-6.5, 36, 2), 4: (6.5, 36, 3), 0: (-6.5, 56, 4),
          1: (6.5, 56, 5)}
REWARD_OF_HOUSE = {3: 0, 2: 1, 5: 2, 4: 3, 0: 4, 1: 5}


def house(j):
    x, z, level = HOUSES[j]
    kind, roof, wall = HOUSE_LOOKS[j]
    looks = {"RoofRed": roof, "Brick": wall, "BrickLight": "BrickLight" if wall == "Brick" else "Cream"}
    w = {"Cottage": 4.4, "Townhouse": 4.0, "Villa": 5.6}[kind]
    alive = node("Alive", components=[{"type": "AliveObject", "child": f"{TOWN}/Houses/House{j}/Alive/Life"}],
                 children=[node("Life", active=False, children=[
                     chimney_smoke([w / 4, 4.4 if kind == "Cottage" else 5.6, 0.6]),
                     deco("Lamp", [-w / 2 - 0.4, 1.0, -2.4], [0.08, 1.0, 0.08], {"color": [0.3, 0.3, 0.34]}),
                     deco("LampLight", [-w / 2 - 0.4, 2.05, -2.4], [0.22, 0.22, 0.22],
                          {"color": [1, 0.95, 0.7], "shader": "unlit"}),
                     deco("Mat", [0, 0.02, -2.6], [1.2, 0.02, 0.7], {"color": [0.85, 0.3, 0.3]})])])
    return node(f"House{j}", [x, 0, z], components=[
        {"type": "BoxCollider", "center": [0, 1.5, 0.2], "size": [w + 0.4, 3, 4.4]}],
        children=[*parts("House/" + kind, looks), alive])


def chimney_smoke(at):
    """A lived-in house smokes a little from its chimney."""
    return node("Smoke", at, components=[{
        "type": "ParticleEffect", "playOnAwake": True, "loop": True, "duration": 1.0, "burst": 0,
        "emissionRate": 3, "startSpeed": 0.6, "startSize": 0.35, "endSize": 0.9, "lifetime": 2.0,
        "spread": 15, "gravity": -0.05, "direction": [0, 1, 0],
        "startColor": [0.95, 0.95, 0.97, 0.8], "endColor": [0.95, 0.95, 0.97, 0.0]}])


def pin(j):
    """The pin over house j, built facing +z (it turns to the camera): its icon on top of a gauge whose fill (under the mask) rises
    as the house grows. The mask moves from 3.7 down (0 %) to 0 (100 %): the part of the fill
    below the gauge sinks into the plinth under it, which hides it."""
    x, z, _ = HOUSES[j]
    gauge, width = 3.7, 1.6
    return node(f"Pin{j}", [x, 7.2, z - 0.5], scale=[0.3, 0.3, 0.3], components=[
        comp("Pin", rewardIndex=REWARD_OF_HOUSE[j], mask=f"{TOWN}/Pins/Pin{j}/Mask")],
        children=[
            # The sprite the base tints (grey while the house's place is closed).
            node("Icon", [0, 1.4, 0], scale=[4, 4, 4], components=[
                {"type": "SpriteRenderer", "sprite": "UI/IconBrick", "color": [1, 1, 1, 1]}]),
            deco("Board", [0, -gauge / 2, -0.12], [width + 0.3, gauge + 0.3, 0.1], {"color": [0.16, 0.18, 0.26]}),
            node("Mask", [0, -gauge, 0], children=[
                deco("Fill", [0, -gauge / 2, 0], [width, gauge, 0.1], {"color": [0.36, 0.86, 0.4], "shader": "unlit"})]),
            deco("Plinth", [0, -1.5 * gauge - 0.05, 0], [width + 0.5, gauge + 0.1, 1.0], {"color": [0.98, 0.84, 0.3]}),
        ])


# Attractions: kind, x, z, opens at upgrade level, the reward of its person (kind, count).
ATTRACTIONS = [
    ("Fountain", 0, 40, 2, ("brick", 10)),            # 0: the town's square
    ("Swing", -12.5, 6, 0, ("brick", 5)),
    ("Slide", -12.5, 14, 0, ("brick", 5)),
    ("FlowerBed", -6.5, 19, 0, ("brick", 6)),
    ("Kiosk", 6.5, 19, 1, ("brick", 8)),
    ("Planter", -6.5, 4.5, 0, ("brick", 5)),          # 5: the first build of the tutorial
    ("Carousel", -18, 6, 1, ("diamond", 1)),
    ("FlowerBed", 6.5, 4.5, 1, ("brick", 5)),
    ("Kiosk", -9.5, 28, 2, ("brick", 8)),            # aside: house 5's place stays in view
    ("Planter", -12.5, 30, 2, ("brick", 6)),
    ("Swing", 9.5, 28, 3, ("brick", 6)),
    ("Slide", -12.5, 38, 2, ("brick", 8)),
    ("Carousel", 12.5, 30, 3, ("diamond", 2)),
    ("FlowerBed", -6.5, 42, 2, ("brick", 6)),
    ("FlowerBed", 6.5, 42, 3, ("brick", 6)),
    ("Planter", -12.5, 52, 4, ("brick", 8)),
    ("Planter", 12.5, 38, 3, ("brick", 8)),
    ("Kiosk", -6.5, 63, 4, ("brick", 10)),
    ("Fountain", 12.5, 52, 5, ("diamond", 3)),
    ("Swing", -12.5, 60, 4, ("brick", 10)),
    ("Slide", 12.5, 60, 5, ("brick", 10)),
    ("FlowerBed", 6.5, 63, 5, ("brick", 8)),
    ("Carousel", 18, 40, 3, ("diamond", 2)),
    ("Fountain", -18, 60, 4, ("brick", 12)),
    ("Planter", 0, 60, 5, ("brick", 12)),
]
ATTRACTION_TINTS = [{}, {"Red": "Blue", "Yellow": "Pink"}, {"Red": "RoofTeal", "Yellow": "Yellow"}]


def person(i, reward, count):
    """The person at attraction i: hidden by itself at load, shown when its attraction comes
    alive; its signs turn to the camera."""
    base = f"{TOWN}/Attractions/Attraction{i}/Alive/Person{i}"
    cool = {"diamond": (2, 0)}.get(reward, (0, 30))
    idle = ["excited", "danceHipHop", "danceRumba", "jump"][i % 4]

    def sign(name, text, colour, claim):
        kids = [deco("Board", [0, 0, 0.04], [1.3, 0.6, 0.06], {"color": colour}),
                label("Count", text, 0.2)]
        if claim:
            kids.append(volume(claim, [0, -1.8, 0], [2.0, 3.0, 2.0]))
        return node(name, children=kids)

    shirt = ["Shirt", "ShirtRed", "RoofGreen", "Pink"][i % 4]
    return node(f"Person{i}", [1.6, 0, -1.2], components=[
        comp("PeopleController", reward=reward, rewardCount=count, cooldownHours=cool[0],
             cooldownMinutes=cool[1], **{idle: True},
             bricksCount=f"{base}/Signs/BrickSign/Count", diamondsCount=f"{base}/Signs/DiamondSign/Count",
             time=f"{base}/Signs/TimerSign/Count", rotObject=f"{base}/Signs",
             timer=f"{base}/Signs/TimerSign/Timer"),
        wake()], children=[
        node("Model", components=[idle_moves()], children=[
            node("Figure", components=[{"type": "MeshRenderer", "mesh": "Props/Base/Person",
                                        "materials": [mat("Skin"), mat(shirt), mat("Hair")]}])]),
        node("Signs", [0, 2.3, 0], children=[
            sign("BrickSign", str(count), [0.25, 0.55, 0.95], "ClaimBricks"),
            sign("DiamondSign", str(count), [0.62, 0.35, 0.9], "ClaimDiamonds"),
            node("TimerSign", active=False, children=[
                node("Timer", [-0.45, 0, 0], components=[
                    {"type": "SpriteRenderer", "sprite": "UI/circle", "material": "Materials/Timer"}]),
                label("Count", "0:30:0", 0.16, position=[0.25, 0, 0])])]),
        effect_node("Wake", [1.0, 0.85, 0.3]),
    ])


def wake():
    """The person's default clip, played when its attraction is completed: a hop and a pop."""
    return {"type": "Animation", "clips": [{"name": "WakeUp", "length": 0.6, "tracks": [
        {"path": "Model", "property": "scale", "interpolation": "smooth",
         "keys": [[0, [0.6, 0.6, 0.6]], [0.3, [1.2, 1.2, 1.2]], [0.6, [1, 1, 1]]]},
        {"path": "Model", "property": "position", "interpolation": "smooth",
         "keys": [[0, [0, 0, 0]], [0.3, [0, 0.6, 0]], [0.6, [0, 0, 0]]]}]}]}


def loop(name, length, path, prop, keys):
    return {"name": name, "length": length, "loop": True, "tracks": [
        {"path": path, "property": prop, "interpolation": "smooth", "keys": keys}]}


def idle_moves():
    """The person's idle moves: the flag set on the person picks one, else it breathes."""
    clips = [
        loop("Idle", 1.6, "Figure", "scale", [[0, [1, 1, 1]], [0.8, [1.04, 0.96, 1.04]], [1.6, [1, 1, 1]]]),
        loop("Excited", 0.5, "Figure", "position", [[0, [0, 0, 0]], [0.25, [0, 0.25, 0]], [0.5, [0, 0, 0]]]),
        loop("HipHop", 0.8, "Figure", "rotation", [[0, [0, 0, -10]], [0.4, [0, 0, 10]], [0.8, [0, 0, -10]]]),
        loop("Rumba", 1.2, "Figure", "rotation", [[0, [0, -30, 0]], [0.6, [0, 30, 0]], [1.2, [0, -30, 0]]]),
        loop("Jump", 1.0, "Figure", "position", [[0, [0, 0, 0]], [0.5, [0, 0.6, 0]], [1.0, [0, 0, 0]]]),
    ]
    flags = [("excited", "Excited"), ("danceHipHop", "HipHop"), ("danceRumba", "Rumba"), ("jump", "Jump")]
    return {"type": "Animator", "defaultClip": "Idle", "clips": clips,
            "parameters": {flag: False for flag, _ in flags},
            "rules": [{"when": {flag: True}, "clip": clip} for flag, clip in flags]}


def effect_node(name, colour, active=False):
    return node(name, [0, 1.0, 0], active=active, components=[{
        "type": "ParticleEffect", "playOnAwake": False, "duration": 0.5, "burst": 24,
        "startSpeed": 3.0, "startSize": 0.25, "endSize": 0.0, "lifetime": 0.8, "spread": 70,
        "gravity": 0.6, "startColor": colour + [1.0], "endColor": colour + [0.0]}])


# The larger attractions stand in the racer's way, inside their footprint (clear of the person
# beside them and of the place in front).
BLOCKS = {"Fountain": ([0, 0.5, 0], [2.2, 1, 2.2]), "Carousel": ([0, 1, 0], [2.6, 2, 2.6]),
          "Kiosk": ([0, 0.5, 0], [1.8, 1, 1.0])}


def attraction(i):
    kind, x, z, level, (reward, count) = ATTRACTIONS[i]
    life = [person(i, reward, count)]
    block = [{"type": "BoxCollider", "center": BLOCKS[kind][0], "size": BLOCKS[kind][1]}] if kind in BLOCKS else None
    return node(f"Attraction{i}", [x, 0, z], components=block, children=[
        *parts(kind, ATTRACTION_TINTS[i % 3]),
        node("Alive", components=[{"type": "AliveObject", "child": f"{TOWN}/Attractions/Attraction{i}/Alive/Person{i}"}],
             children=life)])


# Sidewalks pave the avenue (two columns, z 0 … 66) and the cross streets at z 24 and 46.
def sidewalk_spots():
    spots = [(s * 1.5, 3 + 6 * k, 0) for k in range(11) for s in (-1, 1)]
    for z in (24, 46):
        spots += [(s * x, z, 90) for x in (6, 12, 18) for s in (-1, 1)]
    spots += [(s * 6, 67, 90) for s in (-1, 1)]
    return spots


def sidewalk(k, at):
    x, z, turn = at
    return node(f"Sidewalk{k}", [x, 0, z], [0, turn, 0], children=[
        *parts("Sidewalk"), place("WalkPlace", k, 3, (0, 0), tutorial=(k == 4), size=(2.6, 5.0))])


# --- exit portals, pets, pool, cars ---------------------------------------------------------

PORTALS = [(0, 10), (0, 30), (0, 51)]


def portal(k):
    x, z = PORTALS[k]
    return node(f"Exit{k}", [x, 0, z], active=False, components=[
        {"type": "Animation", "playAutomatically": True, "clips": [spin("Ring", 2.0)]}], children=[
        node("Swirl", [0, 1.4, 0], components=[{
            "type": "ParticleEffect", "playOnAwake": True, "loop": True, "duration": 1.0, "burst": 0,
            "emissionRate": 18, "startSpeed": 1.2, "startSize": 0.3, "endSize": 0.0, "lifetime": 1.0,
            "spread": 180, "gravity": -0.2, "startColor": [0.7, 0.6, 1.0, 1.0],
            "endColor": [0.5, 0.9, 1.0, 0.0]}]),
        node("Ring", [0, 1.4, 0], children=[
            deco("Disc", [0, 0, 0], [2.2, 2.2, 0.08], {"color": [0.5, 0.35, 0.95, 0.8], "shader": "unlit"}),
            deco("Core", [0, 0, -0.05], [1.5, 1.5, 0.06], {"color": [0.85, 0.95, 1.0, 0.9], "shader": "unlit"})]),
        arrow(),
        volume("Portal", [0, 1.5, 0], [2.0, 3.0, 1.0])])


def nearest_portal(z):
    k = min(range(len(PORTALS)), key=lambda i: abs(PORTALS[i][1] - z))
    return f"{TOWN}/Portals/Exit{k}"


def offer(name, at, colour, size=2.0):
    """An offer volume: its first animated child (the ring, at rest at (0, -0.5, 1)) pulses."""
    ring = node("Ring", [0, -0.5, 1], components=[
        {"type": "Animation", "clips": [{"name": "Pulse", "length": 0.6, "tracks": [
            {"path": "Disc", "property": "scale", "keys": [[0, [1, 1, 1]], [0.3, [1.3, 1, 1.3]], [0.6, [1, 1, 1]]]}]}]}],
        children=[deco("Disc", [0, -0.95, -1], [size, 0.04, size], {"color": colour})])
    return volume(name, [at[0], 1.5, at[1]], [2.0, 3.0, 2.0], children=[ring])


PET_MESHES = [("Dog", "Fur"), ("Cat", "FurGrey"), ("Bunny", "FurWhite"), ("Dog", "FurWhite"),
              ("Cat", "Fur"), ("Bunny", "FurGrey")]
POOL_MESHES = [("Duck", None), ("Turtle", None), ("Fish", None), ("Duck", "FurWhite"),
               ("Fish", "Yellow"), ("Turtle", "RoofTeal")]


def animal_node(name, mesh, tint, at, turn=0):
    slots = LAYOUT[mesh][0][1]
    materials = [mat(tint if (tint and i == 0) else s) for i, s in enumerate(slots)]
    return node(name, at, [0, turn, 0], active=False, components=[
        {"type": "MeshRenderer", "mesh": f"Props/Base/{mesh}", "materials": materials}])


def pets():
    spots = [(-19, 17.5), (-17.5, 18.5), (-16, 17.5), (-19, 20), (-17.5, 21), (-16, 20)]
    return node("Pets", children=[
        deco("Yard", [-17.5, 0.02, 19.5], [6, 0.04, 5], {"color": [0.93, 0.86, 0.62]}),
        *[deco(f"Fence{k}", at, size, {"color": [1, 1, 1]}) for k, (at, size) in enumerate([
            ([-17.5, 0.25, 17.0], [6, 0.5, 0.1]), ([-17.5, 0.25, 22.0], [6, 0.5, 0.1]),
            ([-20.5, 0.25, 19.5], [0.1, 0.5, 5])])],
        deco("Kennel", [-19.6, 0.5, 21.0], [1.2, 1.0, 1.0], {"color": [0.8, 0.35, 0.3]}),
        deco("KennelRoof", [-19.6, 1.1, 21.0], [1.4, 0.2, 1.2], {"color": [0.35, 0.45, 0.8]}),
        *[animal_node(f"Pet{j}", m, t, [x, 0, z], 200 + 25 * j) for j, ((m, t), (x, z)) in
          enumerate(zip(PET_MESHES, spots))],
        offer("GetPets", (-13, 19.5), [1.0, 0.75, 0.3])])


POOL = (16.5, 17.0)


def pool_area():
    """The pool: everything under PoolArea is ghosted while it is locked; the pool pets sit
    two levels below it (PoolArea/Pets/PoolPet j)."""
    x, z = POOL
    return node("PoolArea", [x, 0, z], children=[
        node("Pets", children=[animal_node(f"PoolPet{j}", m, t, [(-1.2 + 1.2 * (j % 3)), 0.05,
                                                                     (-1.2 + 2.4 * (j // 3))], 180 + 40 * j)
                               for j, (m, t) in enumerate(POOL_MESHES)]),
        node("Rim", components=[{"type": "MeshRenderer", "mesh": "Props/Track/PoolRim",
                                 "materials": ["Materials/Props/Track/PoolTile", "Materials/Props/Track/PoolWater"]},
                                {"type": "BoxCollider", "center": [0, 0.15, 5], "size": [9.8, 0.3, 10.8]}],
             scale=[0.44, 1, 0.44], position=[0, 0.02, -2.2]),
        # The deck round the pool (the water stays open in the middle).
        *[deco(f"Deck{k}", at, size, {"color": [0.86, 0.78, 0.62]}) for k, (at, size) in enumerate([
            ([0, 0.01, -2.8], [6, 0.02, 0.8]), ([0, 0.01, 2.8], [6, 0.02, 0.8]),
            ([-2.6, 0.01, 0], [0.8, 0.02, 4.8]), ([2.6, 0.01, 0], [0.8, 0.02, 4.8])])],
        offer("GetPetsWater", (-4.2, 0), [0.3, 0.75, 1.0])])


CAR_LOOKS = ["CarRed", "CarBlue", "CarYellow", "CarGreen"]
CAR_PADS = [[1.0, 0.62, 0.58], [0.6, 0.78, 1.0], [1.0, 0.9, 0.55], [0.62, 0.9, 0.66]]  # paler than the cars


def cars():
    """The car park by the entry: car j beside its offer place CarPlace j."""
    kids = [deco("Lot", [15.5, 0.02, 6.5], [8.4, 0.04, 6.5], {"color": [0.5, 0.52, 0.56]})]
    kids += [deco(f"Line{j}", [11.5 + 2.0 * j, 0.05, 8.5], [0.08, 0.02, 2.2], {"color": [0.95, 0.95, 0.95]})
             for j in range(5)]
    for j in range(4):
        x = 12.5 + 2.0 * j
        kids.append(node(f"Car{j}", [x, 0, 8.5], [0, 180, 0], scale=[0.55, 0.55, 0.55], components=[
            {"type": "MeshRenderer", "mesh": "Props/Base/Car",
             "materials": [mat(CAR_LOOKS[j]), mat("Window"), mat("Tyre"), mat("Light")]}]))
        kids.append(node(f"CarPlace{j}", [x, 0, 4.5], children=[
            offer(f"GetCar{j}", (0, 0), CAR_PADS[j], 1.6) | {"position": [0, 1.5, 0]}]))
    return node("Cars", children=kids)


# --- environments, camera stops, the brick pile ---------------------------------------------

ENV_GRASS = [[0.62, 0.8, 0.5], [0.58, 0.82, 0.48], [0.54, 0.84, 0.46], [0.5, 0.85, 0.45],
             [0.47, 0.86, 0.46], [0.45, 0.87, 0.5], [0.42, 0.88, 0.55]]
TREE_SPOTS = [(-19, 4), (19, 2), (-19, 24), (19, 30), (-19, 40), (19, 48), (-19, 58), (19, 64),
              (-10, 65), (10, 65), (-19, 32), (19, 40), (-19, 50), (20.5, 27), (-9.5, 16.5), (9.5, 16.5),
              (-19, 64), (19, 56), (-9.5, 43), (9.5, 43), (0, 65)]


def environment(level):
    """The look of upgrade level `level`: greener grass, more trees and lamps as the town
    grows; the last one adds a rainbow over the town."""
    trees = TREE_SPOTS[:3 + 3 * level]
    kids = [deco("Grass", [0, 0.005, DEPTH / 2], [WIDTH, 0.01, DEPTH], {"color": ENV_GRASS[level]})]
    kids += [node(f"Tree{i}", [x, 0, z], scale=[1.6, 1.6, 1.6], components=[
        {"type": "MeshRenderer", "mesh": "Props/Tree", "materials": ["Materials/World/Wood", "Materials/World/Grass"]}])
        for i, (x, z) in enumerate(trees)]
    for i in range(level):
        for s in (-1, 1):
            kids.append(deco(f"Lamp{i}{'LR'[s > 0]}", [s * 3.4, 1.2, 8 + 10 * i], [0.1, 2.4, 0.1],
                             {"color": [0.25, 0.27, 0.32]}))
            kids.append(deco(f"Light{i}{'LR'[s > 0]}", [s * 3.4, 2.5, 8 + 10 * i], [0.3, 0.3, 0.3],
                             {"color": [1, 0.94, 0.6], "shader": "unlit"}))
    if level == 6:
        kids.append({"prefab": "Rainbow", "position": [0, 0, 70], "scale": [3, 3, 3]})
    return node(f"Environment{level}", active=(level == 0), children=kids)


# The tour after reaching upgrade level n looks at what that level opened.
CAMERA_STOPS = {
    1: [(6.5, 12), (6.5, 19)],
    2: [(-6.5, 36), (0, 40), (-12.5, 30)],
    3: [(6.5, 36), (12.5, 30), (18, 40)],
    4: [(-6.5, 56), (-12.5, 56)],
    5: [(6.5, 56), (6.5, 63)],
}
PILE_SPOTS = [[(10, 20.5)], [(10, 20.5), (-10, 27)], [(-10, 27), (-10, 49)], [(10, 49), (-10, 49)],
              [(-10, 49)], [(0, 68.5)]]


def stops(n):
    # A stop is where the camera itself goes, keeping its height (13 over the ground, turned 48°
    # down): it sees the ground 11.5 ahead of it, so the stop stands that far short of its target.
    return node(f"CameraStops{n}", children=[node(f"Stop{k}", [x, 0, z - 11.5])
                                             for k, (x, z) in enumerate(CAMERA_STOPS[n])])


def pile_places():
    return node("PileSpots", children=[
        node(f"Env{e}", children=[node(f"Spot{k}", [x, 0, z]) for k, (x, z) in enumerate(spots)])
        for e, spots in enumerate(PILE_SPOTS)])


# --- the base -------------------------------------------------------------------------------


def plaza_ground(z):
    """The town's ground, its avenue and its low edges, open at the entry for the road. It
    belongs to the track, not the base: the racer runs out onto it while the base is hidden."""
    w, d = WIDTH, DEPTH
    side = (w / 2 - ROAD / 2) / 2
    return node("Plaza", [0, 0, z], children=[
        solid("Floor", [0, -FLOOR / 2, d / 2], [w, FLOOR, d], {"color": [0.6, 0.78, 0.5]}),
        deco("Avenue", [0, 0.006, d / 2], [6.4, 0.01, d], {"color": [0.8, 0.74, 0.64]}),
        deco("Cross", [0, 0.012, 24], [w, 0.02, 3.2], {"color": [0.93, 0.87, 0.76]}),
        deco("Cross2", [0, 0.012, 46], [w, 0.02, 3.2], {"color": [0.93, 0.87, 0.76]}),
        solid("EdgeL", [-w / 2 - 0.25, 0.5, d / 2], [0.5, 1, d], EDGE),
        solid("EdgeR", [w / 2 + 0.25, 0.5, d / 2], [0.5, 1, d], EDGE),
        solid("EdgeFar", [0, 0.5, d + 0.25], [w + 1, 1, 0.5], EDGE),
        solid("EdgeNearL", [-(ROAD / 2 + side) - 0.25, 0.5, -0.25], [2 * side + 0.5, 1, 0.5], EDGE),
        solid("EdgeNearR", [ROAD / 2 + side + 0.25, 0.5, -0.25], [2 * side + 0.5, 1, 0.5], EDGE),
    ])


def base():
    """The prefab Base: every level places it at the end of its track."""
    houses = [house(j) for j in range(6)]
    atts = [attraction(i) for i in range(len(ATTRACTIONS))]
    walks = [sidewalk(k, at) for k, at in enumerate(sidewalk_spots())]
    places = []
    for j in range(6):
        x, hz, level = HOUSES[j]
        need = len(LAYOUT["House/" + HOUSE_LOOKS[j][0]])
        places.append(place("BuildPlace", j, need, (x, hz - 4.3), level, nearest_portal(hz), tutorial=(j == 3)))
    for i, (kind, x, az, level, _) in enumerate(ATTRACTIONS):
        places.append(place("AtPlace", i, len(LAYOUT[kind]), (x, az - 2.8), level, nearest_portal(az),
                            tutorial=(i == 5), size=(2.0, 2.0)))
    player_base = comp(
        "PlayerBase",
        houses=[f"{TOWN}/Houses/House{j}" for j in range(6)],
        attractions=[f"{TOWN}/Attractions/Attraction{i}" for i in range(len(ATTRACTIONS))],
        sidewalks=[f"{TOWN}/Sidewalks/Sidewalk{k}" for k in range(36)],
        buildPlaces=[f"{TOWN}/Places/BuildPlace{j}/Sign/Label" for j in range(6)],
        atPlaces=[f"{TOWN}/Places/AtPlace{i}/Sign/Label" for i in range(len(ATTRACTIONS))],
        pins=[f"{TOWN}/Pins/Pin{j}" for j in range(6)],
        pets=[f"{TOWN}/Pets/Pet{j}" for j in range(6)],
        poolPets=[f"{TOWN}/PoolArea/Pets/PoolPet{j}" for j in range(6)],
        cars=[f"{TOWN}/Cars/Car{j}" for j in range(4)],
        placeCars=[f"{TOWN}/Cars/CarPlace{j}" for j in range(4)],
        environments=[f"{TOWN}/Environments/Environment{e}" for e in range(7)],
        **{f"cameraPositions{n}": [f"./CameraStops/CameraStops{n}/Stop{k}" for k in range(len(CAMERA_STOPS[n]))]
           for n in CAMERA_STOPS},
        gate="./Barrier",
        previewMat=PREVIEW,
    )
    # The base's own default clip, on its root (the first animation the base finds), played at
    # the finish: the town pops up out of the ground.
    rise = {"type": "Animation", "clips": [{"name": "Rise", "length": 0.8, "tracks": [
        {"path": "Town", "property": "scale", "keys": [[0, [1, 0.2, 1]], [0.6, [1, 1.08, 1]], [0.8, [1, 1, 1]]]}]}]}
    return node("Base", components=[player_base, rise], children=[
        volume("BaseStart", [0, 1.5, 2.5], [ROAD, 3.0, 1.0]),
        # Shown once the racer is in: the way back to the track closes.
        # (Not named with a contact word: a racer must never read it as a track piece.)
        solid("Barrier", [0, 0.75, -0.5], [ROAD, 1.5, 0.4], {"color": [0.96, 0.7, 0.3]}) | {"active": False},
        node("Town", children=[
            node("Houses", children=houses),
            node("Attractions", children=atts),
            node("Sidewalks", children=walks),
            node("Places", children=places),
            node("Pins", children=[pin(j) for j in range(6)]),
            node("Portals", children=[portal(k) for k in range(len(PORTALS))]),
            pets(),
            pool_area(),
            cars(),
            node("Environments", children=[environment(e) for e in range(7)]),
        ]),
        node("CameraStops", children=[stops(n) for n in CAMERA_STOPS]),
        pile_places(),
        {"prefab": "BrickPile", "position": [10, 0, 20.5], "overrides": [
            {"path": ".", "component": "BrickPile", "field": f"positionsEnv{e}",
             "value": [f"./PileSpots/Env{e}/Spot{k}" for k in range(len(PILE_SPOTS[e]))]}
            for e in range(6)]},
    ])


def base_canvas():
    """The screen-edge arrows towards the people, on a canvas of their own."""
    return {"name": "BaseCanvas", "layer": "UI", "components": [
        {"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960],
         "matchWidthOrHeight": 0.5}], "children": [{"prefab": "Arrows"}]}
