"""The object-tree builders the template generators share (gen-road-prefabs.py,
gen-squad-prefabs.py): a node as the template format writes it, and a coloured mesh.
Standard library only; the generators import it from their own folder."""


def node(name, components=None, children=None, **extra):
    """A template object: `extra` may give tag, layer, active, position, rotation, scale
    (None: left out, so the loader's default holds)."""
    n = {"name": name}
    for key in ("tag", "layer", "active", "position", "rotation", "scale"):
        if extra.get(key) is not None:
            n[key] = extra[key]
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def mesh(prim, color):
    return {"type": "MeshRenderer", "mesh": prim, "color": color}
