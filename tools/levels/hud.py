"""The HUD: the in-level interface of every level, laid out for a phone held upright.

The canvas is 540x960 units (one unit a pixel at the reference size). Nothing a player reads
or touches sits in the top 48 or the bottom 100 units (status bar, banner ad). Every label and
button the HUD registers has a name of its own; docs/hud.md draws the layout.
"""
from .common import node

POWER_WORDS = ["Speed", "Swim", "Climb", "Fly", "Strong", "Smart"]
POWER_SPRITES = ["UI/PowerRun", "UI/PowerSwim", "UI/PowerClimb", "UI/PowerFly", "UI/PowerStrong",
                 "UI/PowerSmart"]
# The bar colour of each power, as on its icon.
POWER_COLOURS = [[1.0, 0.62, 0.2, 1], [0.25, 0.65, 1.0, 1], [0.62, 0.45, 0.33, 1],
                 [0.45, 0.85, 1.0, 1], [0.92, 0.3, 0.3, 1], [0.67, 0.42, 0.95, 1]]

WHITE = [1, 1, 1, 1]
INK = [0.14, 0.19, 0.31, 1]      # dark navy text on the cream panels
GOLD = [1.0, 0.78, 0.2, 1]
RED = [0.93, 0.3, 0.3, 1]
DIM = [0.05, 0.07, 0.14, 0.6]    # behind a window, over the 3D scene

TOP, BOTTOM, MIDDLE = (0.5, 1), (0.5, 0), (0.5, 0.5)
TOP_LEFT, TOP_RIGHT = (0, 1), (1, 1)

# The play and done buttons' caption: the HUD sets its font size to 16 on the end screens, so
# the caption node is drawn at this scale to read at 40 pixels.
CAPTION_SCALE = 2.5
CAPTION_FONT = 16
# The play and done buttons, at the same place: low, just above the banner ad, with the
# assembly's hint and part selector above them.
PLAY_POSITION = (0, 160)


# --- element builders ---------------------------------------------------------------------


def rect(size, pos=(0, 0), anchor=MIDDLE, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    """A box as large as its parent."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def el(name, size=None, pos=(0, 0), anchor=MIDDLE, comps=(), kids=(), active=True, scale=None):
    r = stretch() if size is None else rect(size, pos, anchor)
    n = node(name, scale=scale, components=[r, *comps], children=list(kids), active=active)
    n["layer"] = "UI"
    # The layer goes after the name and flags, as in the other prefabs.
    return {k: n[k] for k in ("name", "active", "layer", "scale", "components", "children") if k in n}


def image(sprite, color=None, hit=False, **extra):
    i = {"type": "Image", "sprite": sprite}
    if color and color != WHITE:
        i["color"] = color
    i.update(extra)
    if not hit:
        i["raycastTarget"] = False
    return i


def label(text, size, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "text": text, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False}


def text_el(name, text, size, box, pos=(0, 0), anchor=MIDDLE, color=WHITE, align="MiddleCenter",
            active=True, scale=None, backing=None):
    """A label; `backing` is an image drawn behind it on the same node (shown and hidden with it)."""
    comps = ([backing] if backing else []) + [label(text, size, color, align)]
    return el(name, box, pos, anchor, comps, active=active, scale=scale)


def button(name, sprite, size, pos=(0, 0), anchor=MIDDLE, kids=(), active=True, extra=()):
    return el(name, size, pos, anchor, [image(sprite, hit=True), {"type": "Button"}, *extra], kids,
              active)


def caption(name, text, box=(120, 40), pos=(0, 6)):
    """A button's caption, scaled up so that its font size stays the HUD's."""
    return text_el(name, text, CAPTION_FONT, box, pos,
                   scale=[CAPTION_SCALE, CAPTION_SCALE, 1])


def clip(name, length, tracks, loop=False):
    c = {"name": name, "length": length}
    if loop:
        c["loop"] = True
    c["tracks"] = tracks
    return c


def track(prop, keys, path=None, smooth=True, component=None):
    t = {}
    if path:
        t["path"] = path
    if component:
        t["component"] = component
    t["property"] = prop
    if smooth:
        t["interpolation"] = "smooth"
    t["keys"] = keys
    return t


def animation(clips, auto=False):
    a = {"type": "Animation", "clips": clips}
    if auto:
        a["playAutomatically"] = True
    return a


def pop(name="Appear", path=None, length=0.45):
    """A panel springs up from small."""
    return clip(name, length, [track("scale", [[0, [0.3, 0.3, 1]], [length * 0.65, [1.1, 1.1, 1]],
                                               [length, [1, 1, 1]]], path)])


def hand(name, sprite, size, pos, active=True):
    """A pointing hand for a hint, moved by its parent's clip."""
    return el(name, size, pos, comps=[image(sprite)], active=active)


def tap_hint(name, pos, active=False):
    """A hand that taps, bobbing on its parent; the clip shows the hand (it is hidden until played)."""
    tap = clip("Tap", 0.9, [track("active", [[0, True]], "Hand", smooth=False),
                            track("position", [[0, [0, 0, 0]], [0.45, [-10, 18, 0]], [0.9, [0, 0, 0]]], "Hand"),
                            track("scale", [[0, [1, 1, 1]], [0.45, [0.88, 0.88, 1]], [0.9, [1, 1, 1]]], "Hand")],
                loop=True)
    return el(name, (120, 120), pos, comps=[animation([tap])],
              kids=[hand("Hand", "UI/HintTap", (120, 120), (0, 0), active=False)], active=active)


# --- the parts of the HUD -----------------------------------------------------------------


def progress_bar():
    """Top of the race: the level's number, the bar, the next level's number."""
    badge = lambda name, text_name, x: el(name, (76, 76), (x, 0), comps=[image("UI/LevelBadge")], kids=[
        text_el(text_name, "1", 32, (76, 76), (0, 2))])
    return el("ProgressBar", (300, 34), (0, -92), TOP, [image("UI/ProgressBack")], [
        el("ProgressFill", (284, 20), comps=[image("UI/ProgressFill", fillMethod="Horizontal", fillAmount=0)]),
        badge("CurrentLevel", "CurrentLevelText", -178),
        badge("NextLevel", "NextLevelText", 178),
    ], active=False)


def counter(name, text_name, icon, anchor, x):
    return el(name, (170, 56), (x, -168), anchor, [image("UI/CounterPill")], [
        el(name + "Icon", (60, 60), (-64, 2), comps=[image(icon)]),
        text_el(text_name, "0", 30, (100, 48), (20, 0)),
    ])


def power_icons():
    """The powers this level's track calls for: a row above the bars during the assembly."""
    icons = []
    for word, sprite in zip(POWER_WORDS, POWER_SPRITES):
        icons.append(el("Icon" + word, (60, 60), comps=[image(sprite)], kids=[
            # A glow the flying icons land on, and the warning badge of a power too low.
            el("Picked" + word, (72, 72), comps=[image("UI/circle", [1, 0.93, 0.45, 0.55]), animation([pop("Land")])],
               active=False),
            el("Low" + word, (28, 28), (22, -22), comps=[image("UI/circle", RED)], active=False),
        ]))
    layout = {"type": "HorizontalLayout", "padding": [16, 16, 6, 6], "spacing": 10,
              "childAlignment": "MiddleCenter"}
    return el("PowerIcons", (424, 72), (0, -88), TOP, [image("UI/CounterPill"), layout], icons)


def power_bars():
    """The six power bars of the assembly, one column each: the worn value, its preview (green)
    and a drop (red). The row closes up round the powers the player has. A compact band between
    the worn character and the strip, so that it covers neither."""
    bars = []
    for word, sprite, colour in zip(POWER_WORDS, POWER_SPRITES, POWER_COLOURS):
        fill = lambda name, c, amount: el(name, (12, 36), comps=[
            image("UI/BarFill", c, fillMethod="Vertical", fillAmount=amount)])
        bars.append(el("Bar" + word, (56, 80), kids=[
            el("BarIcon" + word, (34, 34), (0, 20), comps=[image(sprite)]),
            el("Trough" + word, (22, 42), (0, -19), comps=[image("UI/ProgressBack")], kids=[
                fill("Green" + word, [0.45, 0.95, 0.4, 1], 0.33),
                fill("Red" + word, [1.0, 0.35, 0.35, 1], 0),
                fill("Fill" + word, colour, 0.33),
            ]),
        ]))
    row = {"type": "HorizontalLayout", "padding": [16, 16, 6, 6], "spacing": 12,
           "childAlignment": "MiddleCenter"}
    return el("PowerBars", (460, 88), (0, -332), TOP, [image("UI/Panel"), row], bars)


def rarity_slider():
    """The part selector: common and epic strips. The HUD switches the chosen tab's alpha."""
    # Touch targets 72 high, 16 apart.
    tab = lambda name, sprite, x, text, alpha, kids=(): el(name, (168, 72), (x, 0), comps=[
        image(sprite, [1, 1, 1, alpha], hit=True), {"type": "Button", "transition": "None"}], kids=[
        text_el(name.replace("Button", "Text"), text, 26, (168, 64), (0, 3)), *kids])
    # Under the strip, above the hint.
    return el("RaritySlider", (380, 80), (0, 328), BOTTOM, [image("UI/CounterPill")], [
        tab("CommonButton", "UI/TabCommon", -92, "COMMON", 1),
        tab("EpicButton", "UI/TabEpic", 92, "EPIC ★", 0, [
            el("NewEpicPart", (26, 26), (74, 28), comps=[image("UI/circle", RED)], active=False)]),
    ], active=False)


def power_flights():
    """`PowerAnimation`: one icon per power, hidden while idle, that flies from a picked part to
    its power's icon at the top (the flight places it in screen points); it pops as it leaves."""
    names = ["run", "swim", "climb", "fly", "strong", "smart"]
    icons = [el("Flying" + word, (56, 56), comps=[image(sprite), animation([pop("Leave", length=0.3)])],
                active=False) for word, sprite in zip(POWER_WORDS, POWER_SPRITES)]
    comp = {"type": "PowerAnimation"}
    for name, word in zip(names, POWER_WORDS):
        comp[name] = f"./HUD/PowerAnimation/Flying{word}"
    return el("PowerAnimation", None, comps=[comp], kids=icons)


def play_button():
    pulse = clip("Pulse", 1.2, [track("scale", [[0, [1, 1, 1]], [0.6, [1.06, 1.06, 1]], [1.2, [1, 1, 1]]])],
                 loop=True)
    return button("TapToPlayButton", "UI/GreenButton", (320, 104), PLAY_POSITION, BOTTOM, [
        caption("TapToPlayText", "TAP TO PLAY"),
        # The first level's hint, shown once both tutorial parts are on.
        tap_hint("PlayTutorial", (120, -46)),
    ], extra=[animation([pulse], auto=True)])


def done_button():
    return button("DoneButton", "UI/GreenButton", (280, 96), PLAY_POSITION, BOTTOM, [
        caption("DoneText", "DONE", (100, 36)),
        tap_hint("DoneTutorial", (104, -42), active=True),
    ])


def hint(name, text, pos, sprite, travel, active=True, animated=False, anchor=BOTTOM, hand_x=0,
         hand_y=-70, hand_size=110, size=(420, 60), text_x=0):
    """A tutorial hint: a pill with a line of text and a hand (below it unless `hand_y` says
    otherwise) that swipes (by `travel` either way) or taps."""
    if travel:
        keys = [[0, [hand_x - travel, hand_y, 0]], [1.0, [hand_x + travel, hand_y, 0]],
                [2.0, [hand_x - travel, hand_y, 0]]]
    else:
        keys = [[0, [hand_x, hand_y, 0]], [0.5, [hand_x, hand_y + 14, 0]], [1.0, [hand_x, hand_y, 0]]]
    move = clip("Show", 2.0 if travel else 1.0, [track("position", keys, "Hand")], loop=True)
    return el(name, size, pos, anchor, [image("UI/CounterPill"), animation([move], auto=not animated)], [
        text_el(name + "Text", text, 26, (size[0] - 20 - 2 * abs(text_x), size[1] - 4), (text_x, 1)),
        hand("Hand", sprite, (hand_size, hand_size), (hand_x, hand_y)),
    ], active=active)


def end_panels():
    shine = clip("Shine", 1.6, [track("scale", [[0, [1, 1, 1]], [0.8, [1.06, 1.06, 1]], [1.6, [1, 1, 1]]])],
                 loop=True)
    finished = el("LevelFinished", (540, 440), (0, 130), comps=[animation([
        clip("Appear", 0.6, [track("scale", [[0, [0.2, 0.2, 1]], [0.4, [1.12, 1.12, 1]], [0.6, [1, 1, 1]]], "Ribbon"),
                             track("scale", [[0, [0, 0, 1]], [0.5, [1, 1, 1]]], "Burst")])])], kids=[
        el("Burst", (400, 400), (0, 40), comps=[image("UI/StarBurst"), animation([shine], auto=True)]),
        el("Ribbon", (460, 110), (0, -150), comps=[image("UI/Ribbon", [0.35, 0.78, 0.3, 1])], kids=[
            text_el("LevelFinishedTitle", "LEVEL COMPLETE!", 36, (360, 70), (0, 8))]),
    ], active=False)
    over = el("GameOver", (540, 300), (0, 120), comps=[animation([
        clip("Appear", 0.6, [track("position", [[0, [0, 260, 0]], [0.45, [0, -14, 0]], [0.6, [0, 0, 0]]], "Ribbon"),
                             track("alpha", [[0, 0], [0.4, 0.85]], "Shade", component="Image")])])], kids=[
        el("Shade", (520, 150), (0, -40), comps=[image("UI/CounterPill", [1, 1, 1, 0.85])], kids=[
            text_el("GameOverLine", "A rival got there first", 28, (480, 50), (0, -28))]),
        el("Ribbon", (460, 110), (0, 40), comps=[image("UI/Ribbon", RED)], kids=[
            text_el("GameOverTitle", "GAME OVER", 40, (360, 70), (0, 8))]),
    ], active=False)
    return [finished, over]


def transition():
    """The fade between levels: clear at once when a level opens, dark over a second when it ends."""
    fade_in = clip("Open", 0.4, [track("alpha", [[0, 1], [0.4, 0]], component="Image"),
                                 track("active", [[0.4, False]], smooth=False)])
    fade_out = clip("EndTransition", 1.0, [track("alpha", [[0, 0], [0.8, 1]], component="Image")])
    return el("Transition", None, comps=[image("UI/Transition", [0.1, 0.13, 0.24, 1], hit=True),
                                         animation([fade_in, fade_out], auto=True)])


# --- the windows --------------------------------------------------------------------------


def window(name, title, body, size=(460, 440), active=False, extra=()):
    """A window: the dimmed scene, a cream panel with its title ribbon, a close button."""
    w, h = size
    return el(name, None, comps=list(extra), kids=[
        el(name + "Dim", None, comps=[image("UI/white", DIM, hit=True)]),
        el(name + "Panel", size, (0, 20), comps=[image("UI/Panel")], kids=[
            el(name + "Ribbon", (400, 96), (0, h / 2 - 8), comps=[image("UI/Ribbon", [0.3, 0.6, 1.0, 1])], kids=[
                text_el(name + "Title", title, 32, (300, 60), (0, 6))]),
            *body,
            button(name + "Close", "UI/CloseButton", (72, 72), (w / 2 - 16, h / 2 - 16)),
        ]),
    ], active=active)


def warning_window():
    name = "Warning"
    icons = [el("Obstacle" + word, (54, 54), comps=[image(sprite)]) for word, sprite in zip(POWER_WORDS, POWER_SPRITES)]
    row = {"type": "HorizontalLayout", "padding": [20, 20, 8, 8], "spacing": 10, "childAlignment": "MiddleCenter"}
    body = [
        text_el(name + "What", "Your racer is weak for this track", 26, (400, 70), (0, 92), color=INK),
        el(name + "Row", (420, 70), (0, 20), comps=[row], kids=icons),
        button(name + "Auto", "UI/GreenButton", (250, 80), (0, -66), kids=[
            text_el(name + "AutoText", "AUTO EQUIP", 28, (230, 60), (0, 5))]),
        button(name + "Get", "UI/BlueButton", (250, 72), (0, -148), kids=[
            text_el(name + "GetText", "PLAY ANYWAY", 26, (230, 56), (0, 4))]),
    ]
    comp = {"type": "GetWindow", "getButton": f"./HUD/{name}/{name}Panel/{name}Get",
            "closeButton": f"./HUD/{name}/{name}Panel/{name}Close", "mode": "Warning",
            "getDiamondButton": f"./HUD/{name}/{name}Panel/{name}Auto"}
    return window(name, "TOO WEAK?", body, extra=[comp])


# --- the prefab ---------------------------------------------------------------------------


def hud_fields():
    h = "./HUD"
    icons = f"{h}/PowerIcons"
    bars = f"{h}/PowerBars"
    return {
        "type": "HUD",
        "progress": f"{h}/ProgressBar/ProgressFill",
        "homeTutorial": f"{h}/HomeTutorial",
        "pickTutorial": f"{h}/PickTutorial",
        "levelFinished": f"{h}/LevelFinished",
        "gameOver": f"{h}/GameOver",
        "reward": f"{h}/RewardPanel",
        "home": f"{h}/Home",
        "partUnlocked": f"{h}/PartUnlocked",
        "luckyWheel": f"{h}/LuckyWheel",
        "packTutorial": f"{h}/PackTutorial",
        "newEpicPart": f"{h}/RaritySlider/EpicButton/NewEpicPart",
        "obstacleIcons": [f"{icons}/Icon{w}" for w in POWER_WORDS],
        "obstaclePickedIcons": [f"{icons}/Icon{w}/Picked{w}" for w in POWER_WORDS],
        "obstacleLowIcons": [f"{icons}/Icon{w}/Low{w}" for w in POWER_WORDS],
        "propertiesObj": bars,
        "properties": [f"{bars}/Bar{w}/Trough{w}/Fill{w}" for w in POWER_WORDS],
        "propertiesGreen": [f"{bars}/Bar{w}/Trough{w}/Green{w}" for w in POWER_WORDS],
        "propertiesRed": [f"{bars}/Bar{w}/Trough{w}/Red{w}" for w in POWER_WORDS],
        "pick": f"{h}/Pick",
        "animals": f"{h}/Pets",
        "animalsPool": f"{h}/PoolPets",
        "getBricks": f"{h}/GetBricks",
        "getBricks25": f"{h}/GetBricks25",
        "getCar": f"{h}/GetCar",
        "cityUpgrade": f"{h}/CityUpgrade",
        "diamondReward": f"{h}/DiamondReward",
        "brickReward": f"{h}/BrickReward",
        "transition": f"{h}/Transition",
        "warning": f"{h}/Warning",
        "greenButton": "UI/GreenButton",
        "greyButton": "UI/GreyButton",
        "blueColor": [0.25, 0.6, 1.0, 1],
        "redColor": [0.93, 0.3, 0.3, 1],
        "raritySlider": f"{h}/RaritySlider",
        "unlockedPartImage": f"{h}/PartUnlocked/PartUnlockedPanel/UnlockedPartImage",
        "getBricksCount": f"{h}/GetBricks/GetBricksPanel/GetBricksAmount",
    }


def hud():
    """The HUD canvas. Children draw in this order: what may cover the rest comes last."""
    from . import windows
    from .wheel import ad_loading, lucky_wheel  # wheel.py builds on this module's elements
    kids = [
        el("Home", (540, 960)),
        power_icons(),
        power_bars(),
        progress_bar(),
        counter("Coins", "MoneyText", "UI/IconBrick", TOP_LEFT, 105),
        counter("Diamonds", "DiamondsText", "UI/IconDiamond", TOP_RIGHT, -105),
        text_el("ChoosePacketText", "CHOOSE A PACKET", 34, (420, 64), (0, -300), TOP,
                backing=image("UI/CounterPill")),
        # The packet opens as the finger drags its flaps to the right; a tap does nothing.
        el("OpenPacketText", (360, 64), (0, -300), TOP,
           [image("UI/CounterPill"), label("SWIPE TO OPEN", 34, WHITE, "MiddleCenter")],
           [windows.packet_offer()]),
        text_el("Countdown", "3", 100, (300, 170), (0, 90), backing=image("UI/CounterPill")),
        # Between the part selector and the play button: the hand swipes inside the pill, at
        # the end of the line, so that it covers neither the strip nor the button.
        hint("PickTutorial", "Tap a part to put it on", (0, 250), "UI/HintSwipe", 18,
             animated=True, hand_x=178, hand_y=0, hand_size=64, size=(460, 52), text_x=-40),
        # Above the racer, who stands in the middle of the base's view.
        hint("HomeTutorial", "Stand on a build spot to build", (0, -250), "UI/HintTap", 0, active=False,
             anchor=TOP, hand_x=150),
        hint("PackTutorial", "Swipe right to open the packet", (0, 365), "UI/HintSwipe", 90, active=False),
        el("Pick", (540, 960), active=False),
        *end_panels(),
        rarity_slider(),
        windows.reward_panel(),
        play_button(),
        done_button(),
        windows.diamond_animation(),
        button("CloseButton", "UI/CloseButton", (72, 72), (-60, -100), TOP_RIGHT),
        # Over the panels it flies across, under the windows.
        power_flights(),
        windows.get_bricks(),
        windows.get_bricks_25(),
        windows.get_car(),
        windows.city_upgrade(),
        windows.diamond_reward(),
        windows.brick_reward(),
        windows.pets(),
        windows.pool_pets(),
        lucky_wheel(),
        warning_window(),
        windows.part_unlocked(),
        ad_loading(),
        transition(),
    ]
    root = el("HUD", None, comps=[hud_fields()], kids=kids)
    return {"name": "HUDCanvas", "layer": "UI", "components": [
        # Above the joystick's canvas, so that a tap on a button never reaches the joystick.
        {"type": "Canvas", "sortOrder": 10, "scaleMode": "ScaleWithScreenSize",
         "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5}],
        "children": [root]}
