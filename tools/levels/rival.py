"""The rival racer: the racer's model with the rivals' pieces, its own suit colour and name."""
from .common import RACER_HEIGHT, RACER_RADIUS, box, look, node
from .racer import ITEMS, item_paths, racer

# Each rival of a level in turn: its name over its head and the colour of its suit and of that
# name, so that the player tells the rivals apart and from the player's own pale suit.
RIVALS = [
    ("Kip", [0.88, 0.22, 0.2]),
    ("Moss", [0.2, 0.66, 0.3]),
    ("Wren", [0.56, 0.3, 0.82]),
    ("Tansy", [0.98, 0.6, 0.12]),
    ("Reed", [0.12, 0.6, 0.74]),
]
# Where the rivals stand at the start, from the player's start: in the two other lanes a little
# ahead, where the race camera shows them; then between the lanes at the player's side; then
# behind in a side lane (never between the camera and the player). No head start wins the race
# by itself.
START_OFFSETS = [(-3.0, 4.0), (3.0, 4.0), (-1.5, 1.5), (1.5, 1.5), (-3.0, -1.5)]
# The name floats over the head; the label faces the race camera behind the rival.
LABEL_HEIGHT = RACER_HEIGHT + 0.5
TAG_INWARD = 0.45
PLATE_SHADE = 0.62
DARK_LETTERS = [0.1, 0.1, 0.12]


def effects():
    """The wind and the clouds, as the player's racer has them."""
    return [c for c in racer(set())["children"] if c.get("name") in ("WindEffect", "CloudsEffect")]


def rival(model_paths):
    bot = {"type": "Bot", "mesh": "./Model", "inGameCharacter": "./Model/Body",
           # Legs 2 wear the plain body, as the player's racer does.
           "meshes": ["Racer/Body"],
           "windEffect": "./WindEffect", "cloudsEffect": "./CloudsEffect"}
    for field, bone, word, count in ITEMS:
        bot[field] = item_paths(bone, word, count, model_paths)
    # A name tag: letters 0.44 high on a plate of the rival's colour (both set per rival), read
    # from the race camera about ten units behind.
    label = node("Name", [0, LABEL_HEIGHT, 0], children=[
        node("Plate", [0, 0, 0.03], components=[look(box([1.0, 0.52, 0.02]), {"color": [1, 1, 1], "shader": "unlit"})]),
        node("Text", components=[
            {"type": "TextLabel3D", "text": "", "fontSize": 44, "characterSize": 0.1,
             "color": [1, 1, 1, 1], "alignment": "Center"}])])
    return {
        "name": "Rival",
        "layer": "Ignore Raycast",
        "components": [
            bot,
            {"type": "CharacterMover", "center": [0, RACER_HEIGHT / 2, 0], "radius": RACER_RADIUS,
             "height": RACER_HEIGHT, "stepOffset": 0.3, "slopeLimit": 45},
        ],
        # The name hangs below the model, so it is hidden with it until the game starts.
        "children": [{"prefab": "RacerModel", "name": "Model", "children": [label]}, *effects()],
    }


def suit(colour):
    """The suit's slots (0 body, 3 leg) in the rival's colour; a drawn part repaints its slot."""
    return {"color": colour}


def luminance(colour):
    def linear(c):
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def tag_colours(colour):
    """The plate's and the letters' colours: dark letters on a bright suit colour, else white
    letters on the colour darkened; either way the letters stand out at least 5 to 1."""
    if (luminance(colour) + 0.05) / (luminance(DARK_LETTERS) + 0.05) >= 7:
        return colour, DARK_LETTERS
    return [round(c * PLATE_SHADE, 3) for c in colour], [1, 1, 1]


def tag_width(name):
    """The plate's width for a name: about the letters' width and a margin."""
    return round(0.3 + 0.25 * len(name), 3)


def rivals(count, start):
    """The first `count` rivals of a level, placed about the player's start."""
    nodes = []
    for i in range(count):
        name, colour = RIVALS[i % len(RIVALS)]
        dx, dz = START_OFFSETS[i % len(START_OFFSETS)]
        materials = [suit(colour), "Materials/Character/Skin", "Materials/Character/Skin", suit(colour),
                     "Materials/Character/Skin"]
        plate, letters = tag_colours(colour)
        # A rival in a side lane holds its tag a little towards the middle, inside the view.
        tag_x = -TAG_INWARD if dx >= 3 else TAG_INWARD if dx <= -3 else 0
        tag = "Model/Name"
        nodes.append({"prefab": "Rival", "name": f"Rival{name}",
                      "position": [start[0] + dx, start[1], start[2] + dz], "overrides": [
                          {"path": "Model/Body", "component": "SkinnedRenderer", "field": "materials",
                           "value": materials},
                          {"path": tag, "position": [tag_x, LABEL_HEIGHT, 0]},
                          {"path": f"{tag}/Text", "component": "TextLabel3D", "field": "text", "value": name},
                          {"path": f"{tag}/Text", "component": "TextLabel3D", "field": "color",
                           "value": letters + [1]},
                          {"path": f"{tag}/Plate", "scale": [tag_width(name), 1, 1]},
                          {"path": f"{tag}/Plate", "component": "MeshRenderer", "field": "materials",
                           "value": [{"color": plate, "shader": "unlit"}]}]})
    return nodes


POWER_FIELDS = ["partSpeed", "partSwim", "partClimb", "partFly", "partStrong", "partScience"]
# The lists the rivals draw from, with the slot's word in each part's name.
SLOTS = [("heads", "Head"), ("bodies", "Body"), ("hands", "Hands"), ("legs", "Legs")]


def part_lists(adds, words=None, count=4):
    """A small assembly controller with only its part lists: in each slot `count` parts that add
    `adds` to each power, named with `words[slot]` (a power word sets the rival's flag)."""
    words = words or ["", "", "", ""]
    pick = {"type": "PartsPick", "noSpeedLevels": []}
    children = []
    for (field, slot), word in zip(SLOTS, words):
        parts = [node(f"{slot}{word}{i}", components=[
            dict({"type": "PartProperties"}, **{f: adds for f in POWER_FIELDS})]) for i in range(count)]
        pick[field] = [f"Parts/{slot}/{p['name']}" for p in parts]
        children.append(node(slot, children=parts))
    return {"name": "Parts", "components": [pick], "children": children}
