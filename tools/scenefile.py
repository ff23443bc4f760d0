"""The scene file layout shared by tools/make-levels and tools/make-models: objects indented by
two spaces, plain lists on one line."""
import json


class Float(float):
    """A number written with its fraction even when whole (the animator's float "Speed")."""


def plain(value):
    """Lists of numbers, texts and other plain values go on one line."""
    return isinstance(value, list) and all(not isinstance(v, (dict, list)) for v in value)


def text(value, indent=0, digits=None):
    """`value` as scene-file text; floats rounded to `digits` places when given, whole ones
    written without a fraction."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad}  {json.dumps(k)}: {text(v, indent + 1, digits)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list) and not plain(value):
        items = [pad + "  " + text(v, indent + 1, digits) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    if isinstance(value, list):
        return "[" + ", ".join(text(v, digits=digits) for v in value) + "]"
    if isinstance(value, Float):
        return repr(float(value))
    if isinstance(value, float):
        v = value if digits is None else round(value, digits) + 0.0
        return str(int(v)) if v.is_integer() else repr(v)
    return json.dumps(value, ensure_ascii=False)
