#!/usr/bin/env python3
"""Writes the shop's preview models under Resources/Prefabs/Shop: for every body and gun model
the shop table names, a copy of the game's template (Prefabs/Role/<name>, Prefabs/Gun/<name>)
with only what is seen (object tree, poses, mesh renderers): no colliders, bodies, joints,
animation, soldier logic or number labels, so a preview model never moves or collides. Run
from the repository root after changing the squad templates or the shop table:
  tools/gen-shop-models.py
and commit the output with the script."""

import copy
import csv
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "Resources")
OUT = os.path.join(RES, "Prefabs", "Shop")
TABLES = os.path.join(HERE, "..", "data", "tables")

KEEP_COMPONENTS = {"MeshRenderer"}
DROP_OBJECTS = {"TxtBack", "TxtFront", "GunPoint", "FirePoint"}
POSE = ("position", "rotation", "scale", "active")


def load(path):
    with open(os.path.join(RES, path + ".json"), encoding="utf-8") as f:
        return json.load(f)


def find(node, path):
    for part in path.split("/"):
        node = next((c for c in node.get("children", []) if c.get("name") == part), None)
        if node is None:
            return None
    return node


def components(node):
    comps = node.get("components", [])
    return comps if isinstance(comps, list) else [dict(v, type=k) for k, v in comps.items()]


def resolve(node):
    """The node with every nested template instance expanded and its overrides applied."""
    if "template" in node:
        base = resolve(load(node["template"]))
        for key in ("name",) + POSE:
            if key in node:
                base[key] = node[key]
        for path, change in node.get("overrides", {}).items():
            target = find(base, path)
            if target is None:
                raise SystemExit(f"override path {path} not in {node['template']}")
            if "active" in change:
                target["active"] = change["active"]
            for ctype, fields in change.get("components", {}).items():
                for comp in components(target):
                    if comp["type"] == ctype:
                        comp.update(fields)
                target["components"] = components(target)
        base["children"] = base.get("children", []) + [resolve(c) for c in node.get("children", [])]
        return base
    node = copy.deepcopy(node)
    node["children"] = [resolve(c) for c in node.get("children", [])]
    return node


def visible(node):
    out = {"name": node["name"]}
    for key in POSE:
        if key in node:
            out[key] = node[key]
    comps = [{k: v for k, v in c.items()} for c in components(node) if c["type"] in KEEP_COMPONENTS]
    if comps:
        out["components"] = comps
    children = [visible(c) for c in node.get("children", []) if c.get("name") not in DROP_OBJECTS]
    if children:
        out["children"] = children
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(TABLES, "ShopData.csv"), encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    models = set()
    for row in rows:
        for column, folder in (("Model_Player", "Role"), ("Model_Gun", "Gun")):
            name = row[column].strip()
            if name and name != "0":
                models.add((folder, name))
    for folder, name in sorted(models):
        tree = visible(resolve(load(f"Prefabs/{folder}/{name}")))
        tree["name"] = name
        tree.pop("position", None)  # the stage places it
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(tree, f, indent=1, ensure_ascii=False)
            f.write("\n")
    print(f"wrote {len(models)} shop models to {os.path.relpath(OUT)}")


if __name__ == "__main__":
    main()
