"""The lucky wheel and the ad-loading window of the HUD.

Both are windows of the HUD canvas (540x960 units, see hud.py). The wheel's controller is the
engine's spin wheel: item i is store part i, its picture "UI/part<i>"; the wheel turns its face
and pictures under a fixed pointer at the top. The ad-loading window is active at load (it hides
itself at creation) and comes last among the windows, so it opens over the wheel.
"""
from . import hud as ui

# The scene's weights of the six store parts where the game does not steer the wheel: the
# science-and-strong parts 1 and 4 come up less often.
WHEEL_WEIGHTS = [4, 1, 3, 3, 1, 2]
WHEEL_SIZE = 340
ITEM_DISTANCE = 104
ITEM_SIZE = 84

BLUE = [0.3, 0.6, 1.0, 1]
PURPLE = [0.62, 0.42, 0.95, 1]


def slice_position(i, distance):
    """Where slice i's middle sits on the wheel, i x 60 degrees clockwise from the top."""
    import math
    a = math.radians(60 * i)
    return (round(distance * math.sin(a), 1), round(distance * math.cos(a), 1))


def win_flash(i):
    """Store part i's win animation: a burst behind its picture and a "TRY IT!" badge over the
    hub, which spring up and stay while the prize shows. At rest the node is there but at scale
    0, so that its clip can play."""
    badge = f"Win{i}Badge"
    win = ui.clip("Win", 0.7, [
        ui.track("scale", [[0, [0, 0, 1]], [0.35, [1.3, 1.3, 1]], [0.6, [1, 1, 1]]]),
        ui.track("rotation", [[0, [0, 0, 20]], [0.6, [0, 0, 0]]], path=f"Win{i}Burst"),
        ui.track("scale", [[0, [0.2, 0.2, 1]], [0.45, [0.2, 0.2, 1]], [0.6, [1.15, 1.15, 1]],
                           [0.7, [1, 1, 1]]], path=badge),
    ])
    x, y = slice_position(i, ITEM_DISTANCE)
    # Upright when its slice is at the top, as the pictures are; the badge sits on the hub.
    n = ui.el(f"Win{i}", (1, 1), (x, y), comps=[ui.animation([win])], scale=[0, 0, 1], kids=[
        ui.el(f"Win{i}Burst", (210, 210), comps=[ui.image("UI/StarBurst", [1, 0.92, 0.35, 1])]),
        ui.el(badge, (140, 54), (0, -ITEM_DISTANCE), comps=[ui.image("UI/GreenButton")], kids=[
            ui.text_el(f"Win{i}Text", "TRY IT!", 26, (130, 46), (0, 3))]),
    ])
    n["rotation"] = [0, 0, -60 * i]
    return {k: n[k] for k in ("name", "active", "layer", "rotation", "scale", "components", "children")
            if k in n}


def lucky_wheel():
    name = "LuckyWheel"
    w, h = 480, 620
    panel = f"./HUD/{name}/{name}Panel"
    spinner = {"type": "SampleProjectSpinManager",
               "items": [{"sprite": f"UI/part{i}", "weight": wt} for i, wt in enumerate(WHEEL_WEIGHTS)],
               "fullTurns": 5, "spinTime": 1.6, "slowdownTime": 2.4,
               "itemDistance": ITEM_DISTANCE, "itemSize": [ITEM_SIZE, ITEM_SIZE]}
    wheel = ui.el("Wheel", (WHEEL_SIZE, WHEEL_SIZE), (0, 60),
                  comps=[ui.image("UI/WheelFace"), spinner], kids=[win_flash(i) for i in range(6)])
    glow_turn = ui.clip("Turn", 12.0, [ui.track("rotation", [[0, [0, 0, 0]], [12.0, [0, 0, -360]]],
                                               smooth=False)], loop=True)
    body = [
        ui.el("WheelGlow", (470, 470), (0, 60), comps=[ui.image("UI/StarBurst", [1, 0.9, 0.5, 0.55]),
                                                        ui.animation([glow_turn], auto=True)]),
        wheel,
        ui.el("WheelPointer", (62, 78), (0, 60 + WHEEL_SIZE // 2 - 18), comps=[ui.image("UI/WheelPointer")]),
        ui.button("SpinButton", "UI/GreenButton", (300, 88), (0, -163), kids=[
            ui.el("SpinVideoIcon", (62, 50), (-84, 4), comps=[ui.image("UI/IconVideo")]),
            ui.text_el("SpinText", "SPIN", 38, (160, 60), (24, 5))]),
        ui.button("SpinDiamondButton", "UI/GreyButton", (220, 72), (0, -262), kids=[
            ui.el("SpinDiamondIcon", (46, 46), (-46, 3), comps=[ui.image("UI/IconDiamond")]),
            ui.text_el("SpinDiamondText", "10", 32, (90, 56), (22, 4), color=ui.INK)]),
    ]
    comp = {"type": "LuckyWheel", "spinButton": f"{panel}/SpinButton",
            "spinDiamondButton": f"{panel}/SpinDiamondButton", "closeButton": f"{panel}/{name}Close",
            "winAnimations": [f"{panel}/Wheel/Win{i}" for i in range(6)]}
    window = ui.window(name, "LUCKY WHEEL", body, size=(w, h), extra=[comp])
    # Low enough that its ribbon leaves the diamond counter at the top right in sight.
    window["children"][1]["components"][0] = ui.rect((w, h), (0, -70))
    return window


def ad_loading():
    """While no video is ready: a spinner and a countdown on the try-again button; then, if a
    retry finds still none, a screen that says so."""
    name = "AdLoading"
    panel = f"./HUD/{name}/{name}Panel"
    spin = ui.clip("Spin", 1.0, [ui.track("rotation", [[0, [0, 0, 0]], [1.0, [0, 0, -360]]], smooth=False)],
                   loop=True)
    loading = ui.el("LoadingAd", (400, 200), (0, 58), kids=[
        ui.el("AdLoadingSpinner", (112, 112), (0, 36), comps=[
            ui.image("UI/Spinner", [0, 0.6103897, 1, 1]), ui.animation([spin], auto=True)]),
        ui.text_el("AdLoadingWhat", "Getting your video ready...", 26, (400, 40), (0, -58), color=ui.INK),
    ])
    not_ready = ui.el("NotReady", (400, 200), (0, 58), kids=[
        ui.el("AdNotReadyIcon", (130, 104), (0, 40), comps=[ui.image("UI/NoSignal")]),
        ui.text_el("AdNotReadyWhat", "No video right now.", 26, (400, 36), (0, -46), color=ui.INK),
        ui.text_el("AdNotReadyMore", "Try again in a moment!", 24, (400, 34), (0, -80), color=ui.INK),
    ], active=False)
    body = [
        loading,
        not_ready,
        ui.button("AdLoadingTryAgain", "UI/GreenButton", (300, 88), (0, -120), kids=[
            ui.text_el("AdLoadingTryAgainText", "TRY AGAIN", 32, (280, 60), (0, 5))]),
    ]
    comp = {"type": "AdLoading", "LoadingAd": f"{panel}/LoadingAd", "NotReady": f"{panel}/NotReady",
            "showAdButton": f"{panel}/AdLoadingTryAgain", "closeButton": f"{panel}/{name}Close",
            "showAdText": f"{panel}/AdLoadingTryAgain/AdLoadingTryAgainText",
            "loadingIcon": f"{panel}/LoadingAd/AdLoadingSpinner"}
    # Its default clip springs the panel up each time an offer opens it.
    appear = ui.pop(path=f"{name}Panel", length=0.35)
    window = ui.window(name, "VIDEO", body, size=(440, 400), active=True,
                       extra=[comp, ui.animation([appear])])
    # Lower than the wheel's panel, so that the two title ribbons do not meet.
    window["children"][1]["components"][0] = ui.rect((440, 400), (0, -40))
    return window
