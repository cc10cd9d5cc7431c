#!/usr/bin/env python3
"""Writes the squad templates under Resources/Prefabs: the soldier object (Role/Player), the
shared body (Role/Parts/Body) and one body per soldier model (Role/<Model_Player>), the gun
shapes (Gun/Parts/<Shape>) and one gun per gun model (Gun/<Model_Gun>), the bullets
(Bullet/<Name>) and the merge effect (Effect/Merge). Model names are those of
data/tables/DefaultModelData.csv and ShopData.csv. Run from the repository root:
  tools/gen-squad-prefabs.py
and commit the output with the script."""

import csv
import json
import math
import os

from prefabnodes import mesh, node

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "Resources", "Prefabs")
TABLES = os.path.join(HERE, "..", "data", "tables")

# One colour per soldier number, far apart in hue so a glance tells numbers apart.
PALETTE = {
    2: "#8BC34A", 4: "#2196F3", 8: "#FF9800", 16: "#9C27B0", 32: "#F44336", 64: "#00BCD4",
    128: "#CDDC39", 256: "#795548", 512: "#E91E63", 1024: "#3F51B5", 2048: "#FFC107",
}
SKIN = "#F1C27D"

# Outfits of the shop skins: body colour, hat colour (None: no hat) and trouser colour.
OUTFITS = {
    "Role_2_Sign": ("#FFFFFF", "#E53935", "#1E88E5"),
    "Role_4_Camo": ("#556B2F", "#6B8E23", "#3B4A1F"),
    "Role_8_Desert": ("#C2B280", "#A0896B", "#8B7355"),
    "Role_16_Police": ("#1A237E", "#000000", "#263238"),
    "Role_32_Ninja": ("#212121", "#B71C1C", "#212121"),
    "Role_64_Pirate": ("#FAFAFA", "#212121", "#5D4037"),
    "Role_128_Astronaut": ("#ECEFF1", "#B0BEC5", "#CFD8DC"),
    "Role_256_Knight": ("#9E9E9E", "#757575", "#616161"),
    "Role_512_Robot": ("#90A4AE", "#FF5722", "#546E7A"),
    "Role_1024_Dragon": ("#1B5E20", "#FFD600", "#33691E"),
    "Role_2048_King": ("#6A1B9A", "#FFD700", "#4A148C"),
    "Role_8_Santa": ("#D32F2F", "#FFFFFF", "#D32F2F"),
    "Role_32_Summer": ("#FFEB3B", "#FF4081", "#00ACC1"),
    "Role_128_Skeleton": ("#EEEEEE", None, "#BDBDBD"),
    "Role_512_Mech": ("#455A64", "#FFAB00", "#37474F"),
    "Role_2048_Hero": ("#1565C0", "#D50000", "#D50000"),
}

# Gun shapes by the number tier they belong to; each shape is a few boxes and cylinders.
SHAPES = {
    "Pistol":  [("Body", "Box", [0, 0, 0.1], [0.08, 0.1, 0.3]), ("Grip", "Box", [0, -0.1, 0], [0.07, 0.15, 0.08])],
    "Dual":    [("Body", "Box", [0, 0, 0.1], [0.08, 0.1, 0.3]), ("Grip", "Box", [0, -0.1, 0], [0.07, 0.15, 0.08]),
                ("Second", "Box", [-0.5, 0, 0.1], [0.08, 0.1, 0.3])],
    "Uzi":     [("Body", "Box", [0, 0, 0.12], [0.1, 0.12, 0.38]), ("Mag", "Box", [0, -0.16, 0.1], [0.06, 0.2, 0.06])],
    "Shotgun": [("Body", "Box", [0, 0, 0.1], [0.1, 0.1, 0.45]), ("Barrel", "Cylinder", [0, 0.04, 0.45], [0.07, 0.25, 0.07], [90, 0, 0])],
    "Rifle":   [("Body", "Box", [0, 0, 0.15], [0.1, 0.13, 0.6]), ("Mag", "Box", [0, -0.15, 0.15], [0.07, 0.18, 0.08]),
                ("Stock", "Box", [0, -0.03, -0.2], [0.08, 0.12, 0.2])],
    "Sniper":  [("Body", "Box", [0, 0, 0.1], [0.09, 0.11, 0.6]), ("Barrel", "Cylinder", [0, 0.02, 0.65], [0.04, 0.3, 0.04], [90, 0, 0]),
                ("Scope", "Cylinder", [0, 0.1, 0.15], [0.06, 0.12, 0.06], [90, 0, 0])],
    "Grenade": [("Tube", "Cylinder", [0, 0, 0.25], [0.18, 0.3, 0.18], [90, 0, 0]), ("Grip", "Box", [0, -0.14, 0], [0.07, 0.15, 0.08])],
    "Gatling": [("Drum", "Cylinder", [0, 0, 0.05], [0.22, 0.12, 0.22], [90, 0, 0]),
                ("B1", "Cylinder", [0.05, 0.05, 0.4], [0.04, 0.3, 0.04], [90, 0, 0]),
                ("B2", "Cylinder", [-0.05, 0.05, 0.4], [0.04, 0.3, 0.04], [90, 0, 0]),
                ("B3", "Cylinder", [0, -0.05, 0.4], [0.04, 0.3, 0.04], [90, 0, 0])],
    "Flame":   [("Tank", "Cylinder", [0, -0.05, -0.1], [0.16, 0.18, 0.16]), ("Nozzle", "Cylinder", [0, 0.02, 0.35], [0.06, 0.25, 0.06], [90, 0, 0])],
    "Laser":   [("Body", "Box", [0, 0, 0.15], [0.14, 0.14, 0.55]), ("Lens", "Sphere", [0, 0, 0.45], [0.12, 0.12, 0.12])],
    "Railgun": [("Core", "Box", [0, 0, 0.1], [0.12, 0.12, 0.5]), ("RailL", "Box", [0.08, 0, 0.45], [0.03, 0.05, 0.7]),
                ("RailR", "Box", [-0.08, 0, 0.45], [0.03, 0.05, 0.7])],
}
TIER_SHAPE = {2: "Pistol", 4: "Dual", 8: "Uzi", 16: "Shotgun", 32: "Rifle", 64: "Sniper", 128: "Grenade",
              256: "Gatling", 512: "Flame", 1024: "Laser", 2048: "Railgun"}
# Named guns of the shop: shape, colour, sound, bullet.
NAMED_GUNS = {
    "Gun_4_Dual": ("Dual", "#B0BEC5"), "Gun_8_Uzi": ("Uzi", "#37474F"), "Gun_16_Shotgun": ("Shotgun", "#6D4C41"),
    "Gun_32_Rifle": ("Rifle", "#33691E"), "Gun_64_Sniper": ("Sniper", "#263238"), "Gun_128_Grenade": ("Grenade", "#558B2F"),
    "Gun_256_Gatling": ("Gatling", "#424242"), "Gun_512_Flame": ("Flame", "#BF360C"), "Gun_1024_Laser": ("Laser", "#00E5FF"),
    "Gun_2048_Railgun": ("Railgun", "#7C4DFF"), "Gun_8_Candy": ("Uzi", "#FF80AB"), "Gun_32_Water": ("Rifle", "#40C4FF"),
    "Gun_128_Bone": ("Grenade", "#EFEBE9"), "Gun_2048_Star": ("Railgun", "#FFD600"),
}
HEAVY = {"Grenade", "Gatling", "Flame", "Laser", "Railgun", "Sniper", "Shotgun"}


def shape_sound(shape):
    if shape in ("Laser", "Railgun"):
        return "gun_laser"
    return "gun_heavy" if shape in HEAVY else "gun"


def shape_bullet(shape):
    if shape in ("Laser", "Railgun"):
        return "Prefabs/Bullet/Bullet_Laser"
    return "Prefabs/Bullet/Bullet_Heavy" if shape in HEAVY else "Prefabs/Bullet/Bullet_Normal"


def write(rel, data):
    path = os.path.join(ROOT, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def kinematic(mass):
    return {"type": "Rigidbody", "isKinematic": True, "mass": mass}


def joint(anchor):
    return {"type": "CharacterJoint", "connectedBody": "../Spine", "anchor": anchor, "axis": [1, 0, 0],
            "twistLimit": 30, "swing1Limit": 40, "swing2Limit": 20}


def curve(*points):
    return {"keys": [{"time": t, "value": v} for t, v in points]}


def track(path, prop, *points):
    return {"path": path, "property": prop, "curve": curve(*points)}


def animator():
    states = [
        {"name": "Idle", "clip": {"loop": True, "length": 2, "tracks": [
            track("Spine", "LocalPositionY", (0, 1.0), (1, 0.98), (2, 1.0))]}},
        {"name": "Run", "clip": {"loop": True, "length": 0.5, "tracks": [
            track("LegL", "LocalEulerX", (0, 30), (0.25, -30), (0.5, 30)),
            track("LegR", "LocalEulerX", (0, -30), (0.25, 30), (0.5, -30)),
            track("Spine", "LocalPositionY", (0, 1.0), (0.125, 1.05), (0.25, 1.0), (0.375, 1.05), (0.5, 1.0))]}},
        {"name": "IdleFire", "clip": {"loop": True, "length": 0.2, "tracks": [
            track("ArmR", "LocalEulerX", (0, -80), (0.05, -86), (0.2, -80)),
            track("ArmL", "LocalEulerX", (0, -70), (0.2, -70))]}},
        {"name": "Win", "clip": {"loop": True, "length": 0.8, "tracks": [
            track("Spine", "LocalPositionY", (0, 1.0), (0.4, 1.35), (0.8, 1.0)),
            track("ArmL", "LocalEulerZ", (0, -150), (0.8, -150)),
            track("ArmR", "LocalEulerZ", (0, 150), (0.8, 150))]}},
    ]
    triggers = [("Idle", "Idle"), ("Run", "Run"), ("RunHeavy", "Run"), ("IdleFire", "IdleFire"),
                ("IdleFireHeavy", "IdleFire"), ("Win", "Win")]
    transitions = [{"from": "", "to": to, "parameter": p, "mode": "Trigger", "canTransitionToSelf": False}
                   for p, to in triggers]
    return {"type": "Animator", "defaultState": "Idle", "states": states, "transitions": transitions}


def label(name, color, active=True):
    # Large enough to read at phone size, small enough that neighbours' numbers do not touch.
    return node(name, active=active, position=[0, 2.35, 0],
                components=[{"type": "TextMesh", "text": "2", "color": color, "characterSize": 0.55}])


def body():
    parts = ["Spine", "Head", "ArmL", "ArmR", "LegL", "LegR"]
    children = [
        node("Spine", layer="Ragdoll", position=[0, 1.0, 0],
             components=[{"type": "CapsuleCollider", "radius": 0.28, "height": 0.9}, kinematic(3)],
             children=[node("Mesh", position=[0, 0, 0], scale=[0.56, 0.45, 0.4], components=[mesh("Capsule", PALETTE[2])])]),
        node("Head", layer="Ragdoll", position=[0, 1.68, 0],
             components=[{"type": "SphereCollider", "radius": 0.22}, kinematic(1), joint([0, -0.22, 0])],
             children=[node("Mesh", scale=[0.44, 0.44, 0.44], components=[mesh("Sphere", SKIN)]),
                       node("Hat", active=False, position=[0, 0.2, 0], scale=[0.5, 0.12, 0.5],
                            components=[mesh("Cylinder", "#000000")])]),
        node("ArmL", layer="Ragdoll", position=[-0.36, 1.3, 0],
             components=[{"type": "CapsuleCollider", "radius": 0.08, "height": 0.6, "center": [0, -0.25, 0]}, kinematic(0.5),
                         joint([0, 0, 0])],
             children=[node("Mesh", position=[0, -0.25, 0], scale=[0.16, 0.3, 0.16], components=[mesh("Capsule", PALETTE[2])])]),
        node("ArmR", layer="Ragdoll", position=[0.36, 1.3, 0], rotation=[-80, 0, 0],
             components=[{"type": "CapsuleCollider", "radius": 0.08, "height": 0.6, "center": [0, -0.25, 0]}, kinematic(0.5),
                         joint([0, 0, 0])],
             children=[node("Mesh", position=[0, -0.25, 0], scale=[0.16, 0.3, 0.16], components=[mesh("Capsule", PALETTE[2])])]),
        node("LegL", layer="Ragdoll", position=[-0.14, 0.6, 0],
             components=[{"type": "CapsuleCollider", "radius": 0.1, "height": 0.65, "center": [0, -0.3, 0]}, kinematic(1),
                         joint([0, 0, 0])],
             children=[node("Mesh", position=[0, -0.3, 0], scale=[0.2, 0.32, 0.2], components=[mesh("Capsule", "#37474F")])]),
        node("LegR", layer="Ragdoll", position=[0.14, 0.6, 0],
             components=[{"type": "CapsuleCollider", "radius": 0.1, "height": 0.65, "center": [0, -0.3, 0]}, kinematic(1),
                         joint([0, 0, 0])],
             children=[node("Mesh", position=[0, -0.3, 0], scale=[0.2, 0.32, 0.2], components=[mesh("Capsule", "#37474F")])]),
        node("GunPoint", position=[0.36, 1.05, 0.35]),
        node("FirePoint", position=[0.36, 1.1, 1.0]),
        label("TxtBack", "#FFFFFF"),
        label("TxtFront", "#FFEB3B", active=False),
    ]
    comps = [
        {"type": "RoleCom", "mAnimator": ".", "GunPoint": "GunPoint", "FirePoint": "FirePoint",
         "TxtBack_Number": "TxtBack", "TxtFront_Number": "TxtFront", "TxtBackTrn": "TxtBack",
         "TxtFrontTrn": "TxtFront", "rogdollUnit": "."},
        animator(),
        {"type": "HumanoidObj", "animator": ".", "midSpine": "Spine", "BodyParts": parts},
        {"type": "RogdollUnit", "HumanoidObj": ".", "ShootForceMin": [-4, 5, 6], "ShootForceMax": [4, 9, 12]},
    ]
    return node("Body", components=comps, children=children)


def body_instance(name, scale, shirt, hat=None, trousers=None):
    color = lambda c: {"components": {"MeshRenderer": {"color": c}}}
    overrides = {"Spine/Mesh": color(shirt), "ArmL/Mesh": color(shirt), "ArmR/Mesh": color(shirt)}
    if trousers:
        overrides["LegL/Mesh"] = color(trousers)
        overrides["LegR/Mesh"] = color(trousers)
    if hat:
        overrides["Head/Hat"] = {"active": True, "components": {"MeshRenderer": {"color": hat}}}
    s = round(scale, 3)
    return {"template": "Prefabs/Role/Parts/Body", "name": name, "scale": [s, s, s], "overrides": overrides}


def number_scale(n):
    return 1.0 + 0.04 * (math.log2(n) - 1)


def read_models():
    bodies, guns = {}, {}
    with open(os.path.join(TABLES, "DefaultModelData.csv"), encoding="utf-8") as f:
        for row in csv.DictReader(f):
            n = int(row["ID"])
            bodies[row["Model_Player"]] = n
            guns[row["Model_Gun"]] = n
    with open(os.path.join(TABLES, "ShopData.csv"), encoding="utf-8") as f:
        for row in csv.DictReader(f):
            n = int(row["Number"])
            for key, table in (("Model_Player", bodies), ("Model_Gun", guns)):
                if row[key] not in ("", "0"):
                    table.setdefault(row[key], n)
    return bodies, guns


def gun_shape(shape):
    children = []
    for entry in SHAPES[shape]:
        name, prim, pos, scale = entry[:4]
        rot = entry[4] if len(entry) > 4 else None
        children.append(node(name, position=pos, scale=scale, rotation=rot, components=[mesh(prim, "#455A64")]))
    return node(shape, children=children)


def gun(name, mid, shape, color):
    heavy = shape in HEAVY
    weapon = {"type": "WeaponUnit", "mID": mid, "mSound": shape_sound(shape),
              "mRunAniParameterName": "RunHeavy" if heavy else "Run",
              "mIdleFireAniParameterName": "IdleFireHeavy" if heavy else "IdleFire",
              "bulletobj": shape_bullet(shape)}
    overrides = {part[0]: {"components": {"MeshRenderer": {"color": color}}} for part in SHAPES[shape]}
    model = {"template": "Prefabs/Gun/Parts/" + shape, "name": "Model", "overrides": overrides}
    return {"name": name, "components": [weapon], "children": [model]}


def bullet():
    return node("Bullet", layer="Bullet", components=[
        # The body before its collider: a shot joins the world once, as a body, not first as a static.
        {"type": "Rigidbody", "useGravity": False, "mass": 0.05, "collisionDetectionMode": "Swept"},
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.15},
        {"type": "NormalBullet", "Speed": 40, "duration": 1.2, "_rigidbody": ".", "mTrailRenderer": "."},
        {"type": "TrailRenderer", "time": 0.08, "width": 0.08, "color": "#FFE082"},
    ], children=[node("Mesh", scale=[0.18, 0.18, 0.3], components=[mesh("LowSphere", "#FFD54F")])])


def bullet_variant(name, color, trail, size):
    return {"template": "Prefabs/Bullet/Parts/Bullet", "name": name, "overrides": {
        "": {"components": {"TrailRenderer": {"color": trail, "width": round(size * 0.45, 3)}}},
        "Mesh": {"scale": [size, size, round(size * 1.6, 3)], "components": {"MeshRenderer": {"color": color}}}}}


def main():
    bodies, guns = read_models()
    write("Role/Parts/Body", body())
    for name, n in sorted(bodies.items()):
        if name in OUTFITS:
            shirt, hat, trousers = OUTFITS[name]
            write("Role/" + name, body_instance(name, number_scale(n), shirt, hat, trousers))
        else:
            write("Role/" + name, body_instance(name, number_scale(n), PALETTE[n]))
    write("Role/Player", node("Player", tag="Role", layer="Role", components=[
        {"type": "RoleUnit", "mVictoryEffect": "VictoryEffect"},
        {"type": "CapsuleCollider", "isTrigger": True, "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
    ], children=[node("VictoryEffect", active=False, position=[0, 2.0, 0], components=[
        {"type": "ParticleBurst", "count": 24, "speed": 4, "lifetime": 1.2, "size": 0.12, "color": "#FFD54F",
         "gravity": 5, "playOnEnable": True}])]))
    for shape in SHAPES:
        write("Gun/Parts/" + shape, gun_shape(shape))
    for name, n in sorted(guns.items()):
        shape, color = NAMED_GUNS.get(name, (TIER_SHAPE[n], "#455A64"))
        write("Gun/" + name, gun(name, n, shape, color))
    write("Bullet/Parts/Bullet", bullet())
    write("Bullet/Bullet_Normal", bullet_variant("Bullet_Normal", "#FFD54F", "#FFE082", 0.18))
    write("Bullet/Bullet_Heavy", bullet_variant("Bullet_Heavy", "#FF7043", "#FFAB91", 0.26))
    write("Bullet/Bullet_Laser", bullet_variant("Bullet_Laser", "#18FFFF", "#84FFFF", 0.2))
    write("Effect/Merge", node("Merge", components=[
        {"type": "ParticleBurst", "count": 16, "speed": 3, "lifetime": 0.5, "size": 0.14, "color": "#FFFFFF",
         "gravity": 0, "playOnEnable": True},
        {"type": "AutoDespawn", "delaytime": 0.8}]))


if __name__ == "__main__":
    main()
