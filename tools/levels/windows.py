"""The HUD's windows of the base and the end screen: the offers (bricks, a car, the city
upgrade, the free rewards), the pet and pool-pet windows, the packet offer, the reward-progress
panel, the part-unlocked panel and the diamonds that fly to the counter.

Every window is a dimmed screen with a cream panel, a title ribbon and a close button in the
top corner; the one thing to do is the big green button. A video offer's button carries the
film sign, a diamond price the diamond and "10". Each node name starts with its window's name,
so that every label and button the HUD registers has a name of its own.
"""
from .hud import (BOTTOM, DIM, GOLD, INK, POWER_COLOURS, WHITE, animation, button, clip, el,
                  image, pop, text_el, track)

PACKETS = 8
DIAMOND_PRICE = "10"
# The diamonds that fly to the counter: at least the largest diamond reward of a person.
FLYING_DIAMONDS = 10

BLUE_RIBBON = [0.3, 0.6, 1.0, 1]
GREEN_RIBBON = [0.35, 0.78, 0.3, 1]
PURPLE_RIBBON = [0.62, 0.42, 0.95, 1]
TEAL_RIBBON = [0.18, 0.7, 0.72, 1]
PALE_INK = [0.36, 0.42, 0.56, 1]
CARD = [0.84, 0.92, 1.0, 1]  # a pet's card, pale blue on the cream panel
# Each pet's and pool pet's coat, by index.
PET_COATS = [[1.0, 0.72, 0.38, 1], [0.62, 0.62, 0.66, 1], [1.0, 1.0, 1.0, 1],
             [0.55, 0.4, 0.3, 1], [1.0, 0.55, 0.66, 1], [0.3, 0.3, 0.36, 1]]
POOL_COATS = [[1.0, 0.86, 0.25, 1], [0.45, 0.85, 1.0, 1], [0.55, 0.9, 0.45, 1],
              [1.0, 0.6, 0.35, 1], [0.8, 0.6, 1.0, 1], [1.0, 0.45, 0.45, 1]]


def glow(name, size, pos=(0, 0)):
    """A slowly breathing star burst behind the thing on offer."""
    breathe = clip("Breathe", 2.4, [track("scale", [[0, [1, 1, 1]], [1.2, [1.08, 1.08, 1]], [2.4, [1, 1, 1]]])],
                   loop=True)
    return el(name, size, pos, comps=[image("UI/StarBurst", [1, 1, 1, 0.9]), animation([breathe], auto=True)])


def frame(name, title, ribbon, body, size=(460, 540), extra=()):
    """The dimmed screen, the panel that springs up when shown, its ribbon and close button."""
    w, h = size
    return el(name, None, comps=list(extra), kids=[
        el(name + "Dim", None, comps=[image("UI/white", DIM, hit=True)]),
        el(name + "Panel", size, (0, 20), comps=[image("UI/Panel"), animation([pop("Appear")], auto=True)], kids=[
            el(name + "Ribbon", (420, 100), (0, h / 2 - 6), comps=[image("UI/Ribbon", ribbon)], kids=[
                text_el(name + "Title", title, 34, (320, 60), (0, 8))]),
            *body,
            button(name + "Close", "UI/CloseButton", (76, 76), (w / 2 - 18, h / 2 - 18)),
        ]),
    ], active=False)


def video_button(name, text, size=(250, 88), pos=(0, 0)):
    """A green button that plays a video: the film sign and its word."""
    return button(name, "UI/GreenButton", size, pos, kids=[
        el(name + "Icon", (52, 52), (-size[0] / 2 + 46, 4), comps=[image("UI/IconVideo")]),
        text_el(name + "Text", text, 32, (size[0] - 90, 60), (26, 5))])


def plain_button(name, text, size=(250, 88), pos=(0, 0), sprite="UI/GreenButton"):
    return button(name, sprite, size, pos, kids=[text_el(name + "Text", text, 32, (size[0] - 30, 60), (0, 5))])


def diamond_button(name, size=(190, 88), pos=(0, 0)):
    """Pay with diamonds: the quieter grey button, the diamond and its price."""
    return button(name, "UI/GreyButton", size, pos, kids=[
        el(name + "Icon", (48, 48), (-size[0] / 2 + 44, 4), comps=[image("UI/IconDiamond")]),
        text_el(name + "Text", DIAMOND_PRICE, 32, (size[0] - 80, 60), (24, 5))])


def amount_pill(name, text, pos):
    """The amount on a pill of its own (the image on the label's node)."""
    return text_el(name + "Amount", text, 36, (190, 62), pos, backing=image("UI/CounterPill"))


# --- the one-item offers (GetWindow) ------------------------------------------------------


def offer(name, mode, title, ribbon, picture, picture_size, line, amount=None, get=None, buy=False,
          reward=None):
    """A GetWindow: the picture on its glow, a line, the amount in a pill and the buttons.
    `get` builds the get button at a position; `buy` adds the diamond price beside it."""
    panel = f"./HUD/{name}/{name}Panel"
    get_x = -100 if buy else 0
    body = [
        glow(name + "Glow", (290, 290), (0, 84)),
        el(name + "Picture", picture_size, (0, 90), comps=[image(picture)]),
        text_el(name + "What", line, 28, (420, 44), (0, -24 if amount is not None else -50), color=INK),
        get(name + "Get", (get_x, -164)),
    ]
    comp = {"type": "GetWindow", "getButton": f"{panel}/{name}Get", "closeButton": f"{panel}/{name}Close",
            "mode": mode}
    if amount is not None:
        body.append(amount_pill(name, amount, (0, -80)))
        comp["rewardAmountText"] = f"{panel}/{name}Amount"
    if reward is not None:
        comp["rewardAmount"] = reward
    if buy:
        body.append(diamond_button(name + "Buy", (176, 88), (114, -164)))
        comp["getDiamondButton"] = f"{panel}/{name}Buy"
    return frame(name, title, ribbon, body, size=(460, 500), extra=[comp])


def watch(text, width=250):
    return lambda n, pos: video_button(n, text, (width, 88), pos)


def take(text):
    return lambda n, pos: plain_button(n, text, pos=pos)


def get_bricks():
    # The brick pile writes its size here ("x" and the count).
    return offer("GetBricks", "Bricks", "MORE BRICKS", BLUE_RIBBON, "UI/IconBrick", (150, 150),
                 "Watch a video for the pile", "x50", watch("GET"))


def get_bricks_25():
    return offer("GetBricks25", "Bricks25", "ALMOST DONE!", GREEN_RIBBON, "UI/IconBrick", (150, 150),
                 "Finish the house with", "x25", watch("GET"))


def get_car():
    return offer("GetCar", "Car", "A NEW CAR", BLUE_RIBBON, "UI/Car", (220, 165),
                 "Drive it round your base", get=watch("FREE", 210), buy=True)


def city_upgrade():
    return offer("CityUpgrade", "City", "GROW YOUR TOWN", GREEN_RIBBON, "UI/City", (220, 176),
                 "New places to build are waiting", get=take("UPGRADE"))


def diamond_reward():
    return offer("DiamondReward", "DiamondsReward", "A GIFT!", PURPLE_RIBBON, "UI/IconDiamond", (140, 140),
                 "Diamonds for you", "5", take("CLAIM"), reward=5)


def brick_reward():
    return offer("BrickReward", "BricksReward", "A GIFT!", TEAL_RIBBON, "UI/IconBrick", (150, 150),
                 "Bricks for you", "20", take("CLAIM"), reward=20)


# --- the pet windows (PickWindow) ---------------------------------------------------------


def pet_window(name, mode, title, ribbon, sprite, coats):
    """Six pets on cards, three by two: the top row for a video, the bottom row for 10
    diamonds. An owned pet keeps its card and reads "OWNED" where its button was."""
    panel = f"./HUD/{name}/{name}Panel"
    body, buttons, locks = [], [], []
    for i in range(6):
        col, row = i % 3, i // 3
        diamonds = row == 1
        cell = f"{name}Pet{i}"
        btn = f"{cell}{'Diamonds' if diamonds else 'Video'}"
        price = (diamond_button(btn, (128, 72), (0, -56)) if diamonds else
                 button(btn, "UI/GreenButton", (128, 72), (0, -56), kids=[
                     el(btn + "Icon", (50, 50), (0, 4), comps=[image("UI/IconVideo")])]))
        body.append(el(cell, (140, 196), (-150 + col * 150, 80 - row * 212), comps=[image("UI/Panel", CARD)], kids=[
            el(cell + "Face", (96, 96), (0, 36), comps=[image(sprite, coats[i])]),
            text_el(cell + "Owned", "OWNED", 26, (120, 40), (0, -56), color=[0.13, 0.5, 0.2, 1]),
            price,
            el(cell + "Lock", (48, 48), (44, 70), comps=[image("UI/Lock")]),
        ]))
        buttons.append(f"{panel}/{cell}/{btn}")
        locks.append(f"{panel}/{cell}/{cell}Lock")
    comp = {"type": "PickWindow", "mode": mode, "getButtons": buttons, "locked": locks,
            "closeButton": f"{panel}/{name}Close"}
    return frame(name, title, ribbon, body, size=(490, 560), extra=[comp])


def pets():
    return pet_window("Pets", "Pets", "PETS", [1.0, 0.6, 0.3, 1], "UI/PetFace", PET_COATS)


def pool_pets():
    return pet_window("PoolPets", "PetsPool", "POOL PETS", BLUE_RIBBON, "UI/PoolPet", POOL_COATS)


# --- the end screen and the packet offer --------------------------------------------------


def reward_panel():
    """Under the level-complete banner: the bar towards the next packet, its picture on the
    right. "UNLOCKED!" springs over the picture when the bar is full; the cross skips to the
    next level."""
    p = "./HUD/RewardPanel"
    comp = {"type": "Reward", "progressFill": f"{p}/RewardBack/RewardFill",
            "rewardImage": f"{p}/RewardImage", "rewardImages": [f"UI/Packet{i}" for i in range(PACKETS)],
            "fillOutlineImages": ["UI/ProgressFill"] * PACKETS,
            "bgOutlineImages": ["UI/ProgressBack"] * PACKETS,
            "percentText": f"{p}/PercentText", "rewardUnlocked": f"{p}/RewardUnlocked"}
    wobble = clip("Wobble", 1.6, [track("scale", [[0, [1, 1, 1]], [0.8, [1.08, 1.08, 1]], [1.6, [1, 1, 1]]])],
                  loop=True)
    close = button("CloseRewardButton", "UI/CloseButton", (72, 72), (214, 58))
    close["components"][2] = {"type": "Button", "onClickBindings": [
        {"node": "./HUD", "component": "HUD", "method": "OnCloseRewardPressed"}]}
    return el("RewardPanel", (460, 156), (0, 330), BOTTOM, [image("UI/Panel"), comp, animation([pop()])], [
        text_el("RewardTitle", "NEXT PACKET", 28, (280, 40), (-62, 40), color=INK),
        el("RewardBack", (290, 40), (-62, -14), comps=[image("UI/ProgressBack")], kids=[
            el("RewardFill", (274, 26), comps=[image("UI/ProgressFill", fillMethod="Horizontal", fillAmount=0)])]),
        text_el("PercentText", "0%", 26, (290, 40), (-62, -14)),
        text_el("RewardHint", "Win levels to fill the bar", 22, (290, 30), (-62, -52), color=PALE_INK),
        glow("RewardGlow", (170, 170), (150, 4)),
        el("RewardImage", (118, 118), (150, 4), comps=[image("UI/Packet2"), animation([wobble], auto=True)]),
        el("RewardUnlocked", (168, 52), (150, -60), comps=[image("UI/Ribbon", GOLD), animation([pop(length=0.5)])], kids=[
            text_el("RewardUnlockedText", "UNLOCKED!", 26, (150, 44), (0, 3))], active=False),
        close,
    ], active=False)


def packet_offer():
    """A packet a level opens with can be declined ("NO, THANKS") or got once more for a video.
    It stands under the packet's "SWIPE TO OPEN" caption, so it shows while the packet waits
    unopened; its buttons come a moment after the caption (the HUD hides them at its set-up,
    the clip shows them again and grows the panel in). The first level turns the clip off: its
    tutorial needs the packet it opens."""
    show = clip("ShowPacketOffer", 1.8, [track("active", [[0, True]], "GetPacket", smooth=False),
                                        track("active", [[0, True]], "ClosePacket", smooth=False),
                                        track("scale", [[0, [0, 0, 1]], [1.5, [0, 0, 1]], [1.8, [1, 1, 1]]])])
    # Under the caption (360 x 64, its centre 300 below the top of the screen): centred 250 above
    # the screen's bottom.
    return el("PacketOffer", (400, 200), (0, 250 - (960 - 300 - 32)), BOTTOM, [animation([show], auto=True)], [
        button("GetPacket", "UI/GreenButton", (320, 96), (0, 40), kids=[
            el("GetPacketIcon", (52, 52), (-112, 4), comps=[image("UI/IconVideo")]),
            text_el("GetPacketText", "ONE MORE", 32, (220, 60), (28, 5))]),
        button("ClosePacket", "UI/GreyButton", (230, 76), (0, -58), kids=[
            text_el("ClosePacketText", "NO, THANKS", 26, (210, 52), (0, 4))]),
    ])


def part_unlocked():
    """A completed house gives a store part: its picture on a burst, and the claim button."""
    spin = clip("Breathe", 2.4, [track("scale", [[0, [1, 1, 1]], [1.2, [1.1, 1.1, 1]], [2.4, [1, 1, 1]]])],
                loop=True)
    return el("PartUnlocked", None, comps=[animation([pop(path="PartUnlockedPanel")])], kids=[
        el("PartUnlockedDim", None, comps=[image("UI/white", DIM, hit=True)]),
        el("PartUnlockedPanel", (440, 500), (0, 40), comps=[image("UI/Panel")], kids=[
            el("PartUnlockedRibbon", (420, 100), (0, 244), comps=[image("UI/Ribbon", GOLD)], kids=[
                text_el("PartUnlockedTitle", "NEW PART!", 36, (300, 60), (0, 8))]),
            el("PartUnlockedGlow", (330, 330), (0, 50), comps=[image("UI/StarBurst"), animation([spin], auto=True)]),
            el("UnlockedPartImage", (180, 180), (0, 50), comps=[image("UI/part0")]),
            text_el("PartUnlockedLine", "Your new house gave you a part", 26, (400, 40), (0, -104), color=INK),
            plain_button("ClaimButton", "CLAIM", (260, 90), (0, -184)),
        ]),
    ], active=False)


# --- the flying diamonds ------------------------------------------------------------------


def diamond_animation():
    """A person's diamonds pop up round the middle of the screen and fly to the counter."""
    spots = [(-90, 40), (0, 70), (90, 40), (-130, -30), (-45, -10), (45, -10), (130, -30),
             (-80, -90), (0, -70), (80, -90)]
    kids = [el(f"FlyDiamond{i}", (64, 64), spots[i], comps=[image("UI/IconDiamond")], active=False)
            for i in range(FLYING_DIAMONDS)]
    comp = {"type": "DiamondAnimation", "diamonds": [f"./HUD/DiamondAnimation/FlyDiamond{i}" for i in range(FLYING_DIAMONDS)],
            "finalPosition": "./HUD/Diamonds"}
    return el("DiamondAnimation", (540, 400), (0, 60), comps=[comp], kids=kids)
