"""The track pieces: each starts at its local z = 0 with its ground at y = 0."""
from .common import (BLACK, BRICK, CLOUD, EDGE, FLOOR, GOLD, LANES, RACER_HEIGHT, RAIL_X, ROAD,
    ROCK, ROCK_DARK, SCREEN, SKY_DEEP, TILE, TRACK, VOLUME_HEIGHT, WHITE, WOOD, blocker, deco,
    effect, floor, lane_volume, look, model, node, piece, rails, ramp, solid, volume)


POOL_DEPTH = 0.6


def pool():
    """Water to swim through: a sunken basin across the track, a ramp out at its far end."""
    L, z0, z1 = 16.0, 1.5, 13.0
    kids = [
        floor("Entry", 0, z0),
        floor("Basin", z0, z1, y=-POOL_DEPTH, material=TILE),
        ramp("WayOut", z1, 2.0, -POOL_DEPTH, 0, ROAD, TILE),
        floor("Exit", z1 + 2, L),
        # Tiles round the basin, the water's top 0.2 below the ground.
        model("Rim", "PoolRim", ["PoolTile", "PoolWater"], [0, -0.2, z0], scale=[1, 1, (z1 + 2 - z0) / 10]),
        *rails(0, L),
        lane_volume("PoolStart", z0 - 0.5),
        lane_volume("PoolEnd", z1 + 2.2),
        effect("Splash", [0.7, 0.9, 1.0], [0, 0, z0 + 0.5], burst=20, direction=[0, 1, 0]),
    ]
    return piece("Pool", L, kids, "A pool: swum at the swim value between PoolStart and PoolEnd.")


CLIMB_HEIGHT = 2.5
CLIMB_FACE_Z = 4.0


def climb():
    """A rock face climbed straight up at the climb value; ClimbEnd waits at the top edge."""
    h, face, top_end, L = CLIMB_HEIGHT, CLIMB_FACE_Z, 10.0, 20.0
    kids = [
        floor("Approach", 0, face),
        solid("Face", [0, h / 2 - FLOOR / 2, (face + top_end) / 2], [ROAD, h + FLOOR, top_end - face],
              ROCK),
        model("RockFace", "ClimbWall", ["Rock", "RockHold"], [0, 0, face - 0.01]),
        deco("Ledge", [0, h + 0.05, face + 0.2], [ROAD, 0.1, 0.4], ROCK_DARK),
        node("Down", [0, h / 2, (top_end + L) / 2], [0, 180, 0], components=[
            look({"primitive": "wedge", "size": [ROAD, h, L - top_end], "flat": True}, ROCK)]),
        ramp("DownSlope", top_end, L - top_end, h, 0, ROAD, ROCK),
        *[ramp(f"SlopeRail{side}", top_end, L - top_end, h + 1, 1, 0.5, EDGE, thickness=1.0 + 0.6, x=s * RAIL_X)
          for side, s in (("L", -1), ("R", 1))],
        *rails(0, face),
        *rails(face, top_end, y=h),
        # The start reaches into the face: the racer meets it as it comes up against the rock.
        volume("ClimbStart", [0, 1.0, face - 0.1], [ROAD, 2.0, 0.5]),
        # High above the edge: a climbing racer's capsule reaches it when its feet are just
        # below the top, within the mover's step, so it runs on over the edge.
        volume("ClimbEnd", [0, h + RACER_HEIGHT - 0.05 + 0.6, face - 0.6], [ROAD, 1.2, 1.4]),
    ]
    return piece("Climb", L, kids, "A climb: straight up the face at the climb value, down a slope.")


GAP_DEPTH = 1.2


def bridge():
    """A plank over a gap; whoever falls in runs along the gap's floor and up the ramp out."""
    L, g0, g1 = 18.0, 4.0, 14.0
    kids = [
        floor("Before", 0, g0),
        floor("GapFloor", g0, g1 - 3, y=-GAP_DEPTH, material=SKY_DEEP),
        ramp("GapWayOut", g1 - 3, 3.0, -GAP_DEPTH, 0, ROAD, SKY_DEEP),
        floor("After", g1, L),
        blocker("Plank", [0, -0.15, (g0 + g1) / 2], [2.4, 0.3, g1 - g0 + 0.6]),
        deco("Beam", [0, -0.2, (g0 + g1) / 2], [2.2, 0.3, g1 - g0 + 0.6], WOOD),
        model("Planks", "BridgePlanks", ["Plank", "Rope"], [0, 0, g0 - 0.3], scale=[2, 1, (g1 - g0 + 0.6) / 10]),
        deco("CloudL", [-3.2, -0.9, 7.5], [2.2, 0.5, 1.6], CLOUD),
        deco("CloudR", [3.0, -0.95, 10.0], [2.6, 0.5, 1.4], CLOUD),
        *rails(0, L),
        # The whole width, at the plank's x: racers are pulled onto the plank well before it.
        lane_volume("BridgeStart", 1.0),
        volume("BridgeEnd", [0, 1.0, g1 + 1.0], [ROAD, VOLUME_HEIGHT + 2 * GAP_DEPTH, 1.0]),
    ]
    return piece("Bridge", L, kids, "A bridge: crossed at the fly value over a shallow gap.")


def monkey_bars():
    """Bars overhead over a shallow ditch, crossed hanging at the climb value."""
    L, d0, d1 = 16.0, 3.0, 13.0
    kids = [
        floor("Before", 0, d0),
        floor("Ditch", d0, d1 - 2, y=-0.4, material=ROCK_DARK),
        ramp("DitchWayOut", d1 - 2, 2.0, -0.4, 0, ROAD, ROCK_DARK),
        floor("After", d1, L),
        model("Bars", "MonkeyBars", ["BarFrame", "Bar"], [0, 0, d0]),
        *rails(0, L),
        lane_volume("MonkeyBarsStart", 0.5),
        volume("MonkeyBarsEnd", [0, 1.0, d1 + 1.0], [ROAD, VOLUME_HEIGHT + 1, 1.0]),
    ]
    return piece("MonkeyBars", L, kids, "Monkey bars: crossed hanging at the climb value.")


HURDLE_HEIGHT = 0.9
HURDLE_Z = 2.0  # near edge, from the piece's start; the start volume begins at z 0.5


def hurdle():
    """One hurdle per lane; the jump that a lane's start volume sets off clears it."""
    L = 9.0
    kids = [floor("Ground", 0, L), *rails(0, L)]
    for i, x in enumerate(LANES):
        kids.append(model(f"Bar{i}", "Hurdle", ["HurdleWhite", "HurdleRed"], [x, 0, HURDLE_Z + 0.1]))
        kids.append(blocker(f"Block{i}", [x, HURDLE_HEIGHT - 0.15, HURDLE_Z + 0.1], [2.6, 0.3, 0.2]))
        kids.append(lane_volume(f"HurdleStart{i}", 0.5, depth=0.5, x=x, width=3.0))
    kids.append(lane_volume("HurdleEnd", 7.0, depth=0.6))
    return piece("Hurdle", L, kids, "Hurdles: jumped at the fly value, one per lane.")


WALL_Z = 4.0  # the face of the bricks, from the row's start


def wall_row():
    """Three breakable walls side by side; each wall node is its own contact volume."""
    L = 8.0
    names = [f"Wall{i}" for i in range(len(LANES))]
    kids = [floor("Ground", 0, L), *rails(0, L)]
    for i, x in enumerate(LANES):
        others = sorted((j for j in range(len(LANES)) if j != i), key=lambda j: (abs(j - i), j))
        wall = {
            "type": "Wall",
            "effectHitR": f"./{names[i]}/EffectHitR",
            "effectHitL": f"./{names[i]}/EffectHitL",
            "effectDestroyed": f"./{names[i]}/Rubble/EffectDestroyed",
            "sides": [f"./{names[j]}" for j in others],
        }
        kids.append(node(names[i], [x, 0, WALL_Z], layer="Ignore Raycast", components=[
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, -0.3], "size": [3.0, 3.0, 0.7]},
            wall], children=[
            # Claimed as a racer comes up to the wall: rivals then choose another lane.
            volume("BotPos", [0, 1.5, -2.5], [3.0, 3.0, 1.0]),
            node("Bricks", components=[
                {"type": "MeshRenderer", "mesh": "Props/Track/BrickWall",
                 "materials": [f"Materials/Props/Track/{m}" for m in ("Brick", "BrickDark", "Mortar")]},
                {"type": "BoxCollider", "center": [0, 1.2, 0.3], "size": [3.0, 2.4, 0.6]}]),
            effect("EffectHitR", [0.95, 0.55, 0.3], [0.45, 1.1, -0.1], burst=12, speed=3, size=0.3,
                   direction=[0, 0.3, -1]),
            effect("EffectHitL", [0.95, 0.55, 0.3], [-0.45, 1.1, -0.1], burst=12, speed=3, size=0.3,
                   direction=[0, 0.3, -1]),
            # Left where it stands when the wall breaks: its holder is taken off the wall.
            node("Rubble", [0, 1.2, 0.3], children=[
                effect("EffectDestroyed", [0.88, 0.44, 0.23], burst=40, speed=5, size=0.35,
                       lifetime=1.0, spread=180, gravity=1.0)]),
        ]))
    return piece("WallRow", L, kids, "A row of walls: punched through, quicker when strong.")


HACK_LANES = [-3.375, -1.125, 1.125]
SIDE_LANE = 3.375
CHAIR_Z = 5.0


def hacking_spot():
    """Three terminals with a chair each, and a free side lane for a fourth racer."""
    L = 12.0
    places = []
    for i, x in enumerate(HACK_LANES):
        places.append(node(f"Place{i}", [x, 0, CHAIR_Z], children=[
            # The racer stops as it touches the chair's volume, its feet 0.35 behind it: the
            # seat is there.
            volume("Chair", [0, 1.0, -0.25], [1.4, 2.0, 0.3], children=[
                model("Seat", "HackingChair", ["ChairSeat", "ChairMetal"], [0, -1.0, -0.5])]),
            # Beside the lane, turned to the seat, so the racer runs on past it.
            model("Terminal", "HackingTerminal", ["Terminal", "Screen"], [-0.85, 0, 0.1], [0, -35, 0]),
            node("Screen", [-0.85, 1.2, 0.1], children=[
                effect("Sparks", [0.4, 1.0, 1.0], burst=16, speed=2, size=0.15)]),
        ]))
    # The spot's own animation drops the light barrier ahead of the places.
    barrier_clip = {"name": "Open", "length": 0.5, "tracks": [
        {"path": "Barrier", "property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [1, 0.01, 1]]]}]}
    spot = node("HackingSpot", components=[
        {"type": "Hacking", "places": ["./HackingSpot/Place0", "./HackingSpot/Place1", "./HackingSpot/Place2"],
         "sideObject": "./HackingSpot/SideLane"},
        {"type": "Animation", "clips": [barrier_clip]}], children=[
        effect("Glow", [0.6, 0.4, 1.0], [0, 2.5, CHAIR_Z + 2], burst=30, speed=3, spread=180),
        *places,
        node("SideLane", [SIDE_LANE, 0, CHAIR_Z]),
        *[lane_volume(f"HackingSpotStart{i}", 1.0, x=x, width=3.0) for i, x in enumerate(LANES)],
        node("Barrier", [0, 0, CHAIR_Z + 2.5], children=[
            deco("Beam", [0, 2.2, 0], [ROAD, 0.12, 0.12], SCREEN),
            deco("Glass", [0, 1.1, 0], [ROAD, 2.2, 0.04], {"color": [0.5, 0.35, 0.95, 0.35]})]),
    ])
    kids = [floor("Ground", 0, L, material=TRACK), *rails(0, L), spot,
            lane_volume("HackingSpotEnd", 10.0)]
    return piece("HackingSpot", L, kids, "A hacking spot: hacked from a chair, quicker when clever.")


def gate():
    """An arch over the whole track; the player is led to the middle lane under it.

    Rivals do not read gates, so nothing here stands in a lane: the posts stand on the rails.
    """
    L, gz = 10.0, 5.0
    kids = [
        floor("Ground", 0, L), *rails(0, L),
        solid("PostL", [-RAIL_X, 1.9, gz], [0.5, 3.8, 0.5], WOOD),
        solid("PostR", [RAIL_X, 1.9, gz], [0.5, 3.8, 0.5], WOOD),
        deco("Top", [0, 3.9, gz], [ROAD + 1.5, 0.5, 0.5], GOLD),
        deco("Sign", [0, 3.35, gz], [2.0, 0.6, 0.15], GOLD),
        # Arrows on the ground towards the middle lane.
        *[deco(f"Arrow{i}", [0, 0.015, 1.5 + i * 1.2], [0.5, 0.02, 0.7], WHITE) for i in range(3)],
        deco("LaneL", [-1.3, 0.012, gz + 0.5], [0.12, 0.02, 4], WHITE),
        deco("LaneR", [1.3, 0.012, gz + 0.5], [0.12, 0.02, 4], WHITE),
        lane_volume("GateStart", 0.5),
        lane_volume("GateEnd", 7.5),
    ]
    return piece("Gate", L, kids, "A gate: the player is led through the middle lane.")


def lane(name="MoveLane", length=1.0):
    return {"name": name, "layer": "Ignore Raycast", "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, VOLUME_HEIGHT / 2 - 1, length / 2],
         "size": [ROAD, VOLUME_HEIGHT + 2, length]}]}


def track_brick():
    """A brick on the track: picked up by touching it."""
    spin = {"name": "Spin", "length": 2.0, "loop": True, "tracks": [
        {"path": "Brick", "property": "rotation", "keys": [[0, [0, 0, 0]], [2.0, [0, 360, 0]]]}]}
    return {"name": "Diamond", "layer": "Ignore Raycast",
            "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.8, 0], "size": [1.2, 1.6, 1.0]},
                           {"type": "Animation", "clips": [spin], "playAutomatically": True}],
            "children": [
                node("Brick", [0, 0.7, 0], [0, 0, 12], [2.2, 2.2, 2.2], components=[look("Props/Brick", BRICK)]),
                effect("Sparkle", [1.0, 0.75, 0.35], [0, 0.7, 0], burst=14, speed=2.5, spread=180)]}


def finish():
    L = 6.0
    kids = [floor("Ground", 0, L), *rails(0, L),
            model("Arch", "FinishArch", ["ArchPillar", "CheckerWhite", "CheckerBlack"], [0, 0, 2.0]),
            *[deco(f"Line{i}", [-4.0 + i * 1.0 + 0.5, 0.01, 2.0], [0.5, 0.02, 0.5], WHITE if i % 2 == 0 else BLACK)
              for i in range(8)],
            lane_volume("Finish", 1.8, depth=0.6)]
    return piece("Finish", L, kids, "The finish: the first racer through it wins.")


PIECES = {"Pool": pool, "Climb": climb, "Bridge": bridge, "MonkeyBars": monkey_bars,
          "Hurdle": hurdle, "WallRow": wall_row, "HackingSpot": hacking_spot, "Gate": gate,
          "Finish": finish}


def piece_prefab(kind):
    p = PIECES[kind]()
    return p["comment"], {"name": p["name"], "children": p["children"]}


def piece_length(kind):
    return PIECES[kind]()["length"]
