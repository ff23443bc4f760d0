"""The RacerModel prefab: the skeleton, the pieces on its bones and the animator."""
from .maths import sub
from .gltf import Float
from .racer import SKELETON, bone_path, eyes_model
from .clips import CLIPS


# ---------------------------------------------------------------- the prefab

STATES = ["Cry", "Celebrate", "Punch", "Sit", "Hang", "Climb", "Swim", "Fly", "Jump", "Walk",
          "Run", "Base", "Idle"]  # the animator's rules, first match wins
FLAGS = ["Run", "Swim", "Climb", "Fly", "Punch", "Walk", "Hang", "Jump", "Sit", "Idle", "Cry",
         "Celebrate", "Base"]
BARE_MATERIALS = ["Materials/Character/Base", "Materials/Character/Skin",
                  "Materials/Character/Skin", "Materials/Character/Base",
                  "Materials/Character/Skin"]


def piece_materials(model):
    return ["Materials/Character/" + name for name, _ in model.materials]


def prefab(piece_list):
    by_bone = {}
    for node, bone, mesh, model in piece_list:
        by_bone.setdefault(bone, []).append({
            "name": node, "active": False,
            "components": [{"type": "MeshRenderer", "mesh": "Racer/Parts/" + mesh,
                            "materials": piece_materials(model)}]})
    by_bone.setdefault("Head", []).insert(0, {
        "name": "Eyes", "components": [{"type": "MeshRenderer", "mesh": "Racer/Eyes",
                                        "materials": piece_materials(eyes_model())}]})

    def bone_node(i):
        name, parent, pos = SKELETON[i]
        local = sub(pos, SKELETON[parent][2]) if parent >= 0 else pos
        node = {"name": name}
        if any(abs(v) > 1e-9 for v in local):
            node["position"] = [round(v, 4) + 0.0 for v in local]
        kids = [bone_node(k) for k, (_, p, _) in enumerate(SKELETON) if p == i]
        kids += by_bone.get(name, [])
        if kids:
            node["children"] = kids
        return node

    parameters = {flag: False for flag in FLAGS}
    parameters["Speed"] = Float(1.0)
    animator = {
        "type": "Animator", "defaultClip": "Idle", "parameters": parameters,
        "rules": [{"when": {s: True}, "clip": s} for s in STATES],
        "clips": ["Racer/" + c for c in CLIPS],
    }
    skinned = {
        "type": "SkinnedRenderer", "sharedMesh": "Racer/Body", "materials": BARE_MATERIALS,
        "bones": ["./" + bone_path(name) for name, _, _ in SKELETON],
        "rootBone": "./" + bone_path("Hips"),
    }
    return {
        "name": "Model",
        "components": [animator, {"type": "AnimationListenner"}],
        "children": [{"name": "Armature", "children": [bone_node(0)]},
                     {"name": "Body", "components": [skinned]}],
    }
