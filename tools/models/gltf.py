"""The glTF writer and the text of scene, clip and material files."""
import base64
import json
import struct

from scenefile import Float, plain  # noqa: F401  (the scene-file writer, shared with the levels)
from scenefile import text as _text

from .maths import sub


# ---------------------------------------------------------------- glTF files


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def hex_colour(h):
    return [int(h[i:i + 2], 16) / 255 for i in (1, 3, 5)]


class Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def view(self, blob_bytes, target=None):
        while len(self.data) % 4:
            self.data.append(0)
        v = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(blob_bytes)}
        if target:
            v["target"] = target
        self.data += blob_bytes
        self.views.append(v)
        return len(self.views) - 1

    def accessor(self, values, kind, component, target=None, bounds=False):
        """values: list of tuples (or numbers for SCALAR)."""
        fmt = {5126: "f", 5123: "H", 5121: "B", 5125: "I"}[component]
        flat = [x for v in values for x in (v if isinstance(v, (list, tuple)) else (v,))]
        raw = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        a = {"bufferView": self.view(raw, target), "componentType": component,
             "count": len(values), "type": kind}
        if bounds:
            n = len(values[0])
            a["min"] = [min(f32(v[k]) for v in values) for k in range(n)]
            a["max"] = [max(f32(v[k]) for v in values) for k in range(n)]
        self.accessors.append(a)
        return len(self.accessors) - 1


def r5(v):
    return round(v, 5) + 0.0


def gltf_mesh_primitives(buf, model, skinned):
    """skinned: the number of joints (0 for a rigid mesh)."""
    prims = []
    for slot, (verts, tris) in enumerate(zip(model.slots, model.tris)):
        if not tris:
            raise ValueError("empty material slot %d" % slot)
        # Mirrored in x for glTF's right-handed axes, so the winding turns too.
        pos = [(r5(-p[0]), r5(p[1]), r5(p[2])) for p, _, _, _ in verts]
        nrm = [(r5(-n[0]), r5(n[1]), r5(n[2])) for _, n, _, _ in verts]
        idx = [i for a, b, c in tris for i in (a, c, b)]
        attrs = {"POSITION": buf.accessor(pos, "VEC3", 5126, 34962, bounds=True),
                 "NORMAL": buf.accessor(nrm, "VEC3", 5126, 34962)}
        if skinned:
            joints, weights = [], []
            for _, _, j, w in verts:
                assert all(0 <= k < skinned for k in j) and abs(sum(w) - 1) < 1e-6
                jj = list(j) + [0] * (4 - len(j))
                ww = [r5(x) for x in w] + [0.0] * (4 - len(w))
                joints.append(tuple(jj))
                weights.append(tuple(ww))
            attrs["JOINTS_0"] = buf.accessor(joints, "VEC4", 5121, 34962)
            attrs["WEIGHTS_0"] = buf.accessor(weights, "VEC4", 5126, 34962)
        big = len(verts) > 65535
        ind = buf.accessor(idx, "SCALAR", 5125 if big else 5123, 34963)
        prims.append({"attributes": attrs, "indices": ind, "material": slot})
    return prims


def gltf_text(name, model, skeleton=None):
    """One glTF file with its buffer embedded. skeleton: [(name, parent index, position)]."""
    buf = Buffer()
    prims = gltf_mesh_primitives(buf, model, len(skeleton or []))
    mats = []
    for mname, colour in model.materials:
        rgb = [round(srgb_to_linear(c), 4) for c in colour[:3]]
        mats.append({"name": mname, "pbrMetallicRoughness": {
            "baseColorFactor": rgb + [1.0], "metallicFactor": 0.0, "roughnessFactor": 0.8}})
    nodes = [{"name": name, "mesh": 0}]
    doc = {"asset": {"version": "2.0", "generator": "Marrowfen tools/make-models"},
           "scene": 0, "scenes": [{"name": name, "nodes": [0]}], "nodes": nodes,
           "meshes": [{"name": name, "primitives": prims}], "materials": mats}
    if skeleton:
        first = len(nodes)
        for i, (jname, parent, pos) in enumerate(skeleton):
            local = sub(pos, skeleton[parent][2]) if parent >= 0 else pos
            node = {"name": jname, "translation": [r5(-local[0]), r5(local[1]), r5(local[2])]}
            kids = [first + k for k, (_, p, _) in enumerate(skeleton) if p == i]
            if kids:
                node["children"] = kids
            nodes.append(node)
        inverse = []
        for _, _, pos in skeleton:
            x, y, z = -r5(pos[0]), r5(pos[1]), r5(pos[2])
            inverse.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, r5(-x), r5(-y), r5(-z), 1))
        ibm = buf.accessor(inverse, "MAT4", 5126)
        nodes[0]["skin"] = 0
        doc["skins"] = [{"inverseBindMatrices": ibm, "skeleton": first,
                         "joints": list(range(first, first + len(skeleton)))}]
        doc["scenes"][0]["nodes"].append(first)
    doc["bufferViews"] = buf.views
    doc["accessors"] = buf.accessors
    doc["buffers"] = [{"byteLength": len(buf.data), "uri": "data:application/octet-stream;base64,"
                       + base64.b64encode(bytes(buf.data)).decode("ascii")}]
    return json.dumps(doc, indent=1) + "\n"


# ---------------------------------------------------------------- scene-file text


def text(value, indent=0):
    """Model prefabs and clips: numbers kept to four places."""
    return _text(value, indent, digits=4)


def material_text(colour, extra=None):
    doc = {"color": colour}
    doc.update(extra or {})
    return json.dumps(doc) + "\n"
