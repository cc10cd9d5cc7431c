#!/usr/bin/env python3
"""Writes the road and enemy templates under Resources/Prefabs: zombies, columns, cubes,
obstacles, coins, gates, skill zones, hit and skill effects, the floating damage number, and
every road segment (Empty plus Easy/Medium/Hard 1..8). Edit the layout tables below and run
  tools/gen-road-prefabs.py
from the repository root; the output is committed next to this script's changes."""

import json
import os
import sys

from prefabnodes import mesh, node

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources")

SEGMENT_LENGTH = 50.0
ROAD_HALF_WIDTH = 5.5  # the level controller drops soldiers beyond +-5.5


# ---- small builders -------------------------------------------------------------------------

def part(name, prim, color, position, scale, rotation=None):
    return node(name, components=[mesh(prim, color)], position=position, scale=scale, rotation=rotation)


def box(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": size}
    if center:
        c["center"] = center
    if trigger:
        c["isTrigger"] = True
    return c


def instance(template, name=None, position=None, overrides=None, scale=None, rotation=None):
    n = {"template": template}
    if name:
        n["name"] = name
    if position is not None:
        n["position"] = position
    if scale is not None:
        n["scale"] = scale
    if rotation is not None:
        n["rotation"] = rotation
    if overrides:
        n["overrides"] = overrides
    return n


def key(t, v):
    return {"time": t, "value": v}


def track(path, prop, keys):
    return {"path": path, "property": prop, "curve": {"keys": keys}}


def write(path, data):
    file = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


# ---- zombies --------------------------------------------------------------------------------

def zombie_animator(dead_events):
    walk = [track("Body/LegL", "LocalEulerX", [key(0, 25), key(0.4, -25), key(0.8, 25)]),
            track("Body/LegR", "LocalEulerX", [key(0, -25), key(0.4, 25), key(0.8, -25)]),
            track("Body/ArmL", "LocalEulerX", [key(0, -6), key(0.4, 6), key(0.8, -6)]),
            track("Body/ArmR", "LocalEulerX", [key(0, 6), key(0.4, -6), key(0.8, 6)])]
    idle = [track("Body/Head", "LocalEulerZ", [key(0, -8), key(1, 8), key(2, -8)]),
            track("Body", "LocalPositionY", [key(0, 0), key(1, -0.05), key(2, 0)])]
    dead = [track("Body", "LocalEulerX", [key(0, 0), key(0.5, -90)]),
            track("Body", "LocalPositionY", [key(0, 0), key(0.5, 0.25)])]
    return {"type": "Animator", "defaultState": "Idle",
            "states": [{"name": "Idle", "clip": {"loop": True, "length": 2, "tracks": idle}},
                       {"name": "Walk", "clip": {"loop": True, "length": 0.8, "tracks": walk}},
                       {"name": "Dead", "clip": {"loop": False, "length": 1, "tracks": dead,
                                                 "events": dead_events}}],
            "transitions": [{"from": "", "to": "Idle", "parameter": "ZombieIdle", "mode": "Trigger"},
                            {"from": "", "to": "Walk", "parameter": "ZombieWalk", "mode": "Trigger"},
                            {"from": "", "to": "Dead", "parameter": "ZombieDead", "mode": "Trigger",
                             "canTransitionToSelf": False}]}


def zombie_body(skin, shirt, pants, bulk):
    w = bulk
    return node("Body", children=[
        part("Torso", "Capsule", shirt, [0, 1.15, 0], [0.55 * w, 0.38, 0.36 * w]),
        part("Head", "Sphere", skin, [0, 1.72, 0.05], [0.42 * w, 0.42 * w, 0.42 * w]),
        # Box arms held straight out in front: the zombie reach.
        part("ArmL", "Box", skin, [-0.36 * w, 1.38, 0.32], [0.15 * w, 0.15 * w, 0.65]),
        part("ArmR", "Box", skin, [0.36 * w, 1.38, 0.32], [0.15 * w, 0.15 * w, 0.65]),
        part("LegL", "Capsule", pants, [-0.15 * w, 0.42, 0], [0.2 * w, 0.42, 0.2 * w]),
        part("LegR", "Capsule", pants, [0.15 * w, 0.42, 0], [0.2 * w, 0.42, 0.2 * w])])


def cut_half(name, y, skin, shirt):
    # A loose half, shown when the body is cut; falls on the ragdoll layer (bullets and soldiers pass).
    return node(name, active=False, layer="Ragdoll", position=[0, y, 0],
                components=[{"type": "Rigidbody", "mass": 1}, box([0.5, 0.6, 0.4])],
                children=[part("Mesh", "Capsule", shirt, [0, 0, 0], [0.5, 0.3, 0.36]),
                          part("Skin", "Sphere", skin, [0, 0.35 if y > 1 else -0.3, 0], [0.35, 0.35, 0.35])])


def zombie(name, speed, skin, shirts, pants, bulk, cut):
    components = [
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "CapsuleCollider", "isTrigger": True, "radius": 0.45 * bulk, "height": 1.9, "center": [0, 0.95, 0]},
        {"type": "Zombie", "mSpeed": speed, "mAnimator": "", "hpLabel": "HpLabel"},
        zombie_animator([{"time": 0.1, "function": "ShowCutBody"}] if cut else []),
        {"type": "EnemyColor", "Renderers": ["Body/Torso"], "RandomColors": shirts},
    ]
    children = [zombie_body(skin, shirts[0], pants, bulk)]
    if cut:
        components.append({"type": "EnemyCutBody", "IntactBody": "Body", "BodyPart1": "CutTop",
                           "BodyPart2": "CutBottom", "MinForce": [-2, 2, 1], "MaxForce": [2, 4, 5],
                           "AngularSpeed": 10})
        children += [cut_half("CutTop", 1.3, skin, shirts[0]), cut_half("CutBottom", 0.5, skin, pants)]
    children.append(node("HpLabel", position=[0, 2.35, 0],
                         components=[{"type": "TextMesh", "text": "0", "color": "#FF3B30",
                                      "characterSize": 0.85, "anchor": "MiddleCenter"}]))
    return node(name, tag="Enemy", layer="Enemy", components=components, children=children)


def write_zombies():
    write("Prefabs/Enemy/Zombie1", zombie("Zombie1", 1.0, "#7FA86A",
                                          ["#5A6E8C", "#8C5A5A", "#6E8C5A", "#8C7A4A"], "#3E3A36", 1.0, True))
    write("Prefabs/Enemy/Zombie2", zombie("Zombie2", 0.8, "#8E8FB5",
                                          ["#4A4A4A", "#7A3E6E", "#3E6E7A"], "#2E2A40", 1.3, False))


# ---- road objects ---------------------------------------------------------------------------

GLASS = "#9FD8FF99"


def write_column():
    pieces = []
    names = []
    for row in range(3):
        for col, x in enumerate((-0.55, 0.55)):
            n = "P%d" % (row * 2 + col)
            names.append("Pieces/" + n)
            pieces.append(node(n, layer="Ragdoll", position=[x, 0.55 + row * 1.05, 0],
                               components=[mesh("Box", GLASS), box([1, 1, 1]),
                                           {"type": "Rigidbody", "isKinematic": True, "useGravity": False}],
                               scale=[1.0, 1.0, 1.4]))
    write("Prefabs/Level/Column", node(
        "Column", tag="Obstacle", layer="Obstacle",
        components=[box([2.3, 3.2, 1.5], center=[0, 1.6, 0], trigger=True),
                    {"type": "RoleTarget", "TextMesh": "Label", "PlayerPoint": "PlayerPoint",
                     "rigidbodys": names}],
        children=[node("Pieces", children=pieces), node("PlayerPoint"),
                  node("Label", position=[0, 3.8, 0],
                       components=[{"type": "TextMesh", "text": "0", "color": "#FFFFFF",
                                    "characterSize": 1.2, "anchor": "MiddleCenter"}])]))


def write_small_objects():
    write("Prefabs/Level/Cube", node(
        "Cube", tag="Cube", layer="Obstacle",
        components=[{"type": "CubeUnit"}, box([1.1, 1.1, 1.1]), {"type": "Rigidbody", "mass": 1},
                    mesh("Box", "#F2A33A")], position=[0, 0.55, 0], scale=[1, 1, 1]))
    write("Prefabs/Level/Obstacle", node(
        "Obstacle", tag="Obstacle", layer="Obstacle",
        components=[box([1, 1.2, 0.6], center=[0, 0.6, 0], trigger=True)],
        children=[part("Bar", "Box", "#E53935", [0, 0.6, 0], [1, 1.2, 0.6]),
                  part("Stripe", "Box", "#FFFFFF", [0, 0.75, -0.31], [1, 0.2, 0.02])]))
    write("Prefabs/Level/Coin", node(
        "Coin", tag="Money", layer="Money",
        components=[{"type": "SphereCollider", "isTrigger": True, "radius": 0.5, "center": [0, 0.6, 0]}],
        children=[part("Mesh", "Cylinder", "#FFD23A", [0, 0.6, 0], [0.7, 0.06, 0.7], rotation=[90, 0, 0])]))
    write("Prefabs/Level/SkillZone", node(
        "SkillZone", components=[box([11, 3, 1], center=[0, 1.5, 0], trigger=True),
                                 {"type": "SkillTrigger", "mSkiiID": [1, 2, 3, 4]}],
        children=[part("Glow", "Box", "#B05CFF88", [0, 0.03, 0], [11, 0.05, 2]),
                  part("ArchL", "Box", "#B05CFF", [-5.4, 1.5, 0], [0.2, 3, 0.2]),
                  part("ArchR", "Box", "#B05CFF", [5.4, 1.5, 0], [0.2, 3, 0.2]),
                  part("ArchTop", "Box", "#B05CFF", [0, 3, 0], [11, 0.2, 0.2])]))
    # A soldier figure standing in a good gate; it hides when the squad gets there.
    write("Prefabs/Level/GateRole", node(
        "GateRole", components=[box([1, 2, 1], center=[0, 1, 0], trigger=True), {"type": "GateRole"}],
        children=[part("Body", "Capsule", "#4A90E2", [0, 0.8, 0], [0.5, 0.5, 0.5]),
                  part("Head", "Sphere", "#F1C27D", [0, 1.5, 0], [0.35, 0.35, 0.35])]))


GOOD = "#3FA9F566"
BAD = "#F5503F66"


def gate(name, x):
    return node(name, position=[x, 0, 0],
                components=[{"type": "Gate", "GateInfo": {"CalculateType": "Addition", "Number": 1},
                             "mTextMesh": "Label", "EnterSound": ""},
                            box([5.4, 3, 0.4], center=[0, 1.5, 0], trigger=True)],
                children=[part("Panel", "Box", GOOD, [0, 1.5, 0], [5.2, 3, 0.08]),
                          part("Post", "Box", "#FFFFFF", [2.7, 1.5, 0], [0.16, 3.1, 0.16]),
                          node("Label", position=[0, 2.2, -0.1],
                               components=[{"type": "TextMesh", "text": "", "color": "#FFFFFF",
                                            "characterSize": 1.1, "anchor": "MiddleCenter"}])])


def write_gates():
    write("Prefabs/Level/GateGroup", node(
        "GateGroup", components=[{"type": "GateGroup", "Gates": ["GateL", "GateR"]}],
        children=[gate("GateL", -2.75), gate("GateR", 2.75),
                  part("PostEdge", "Box", "#FFFFFF", [-5.45, 1.5, 0], [0.16, 3.1, 0.16])]))


# ---- effects --------------------------------------------------------------------------------

def burst(color, count=10, speed=3, lifetime=0.4, size=0.15, gravity=6, play=True):
    return {"type": "ParticleBurst", "count": count, "speed": speed, "lifetime": lifetime, "size": size,
            "color": color, "gravity": gravity, "playOnEnable": play}


# Lightning skills: name, distance ahead of the squad, seconds, struck area (x, z), bolt width and
# the bolts' spots in the area. Every strike flashes the whole "Bolts" group at once.
LIGHTNINGS = [
    ("Skill_Lightning", 22, 1.5, (10, 16), 0.3, [(-2.5, -4), (2, 0), (-1, 4), (3, 6)]),
    ("Skill_Thunder", 20, 4, (12, 24), 0.45, [(-4, -8), (3, -5), (-1, -1), (4, 3), (-3, 6), (1, 9)]),
]
BOLT_TILTS = (-6, 0, 6)


def write_effects():
    write("Prefabs/Effect/Hit_RoleTarget", node("Hit_RoleTarget", components=[
        burst("#BFE9FF"), {"type": "AutoDespawn", "delaytime": 0.6}]))
    write("Prefabs/Effect/Hit_Cube", node("Hit_Cube", components=[
        burst("#F2A33A", count=8), {"type": "AutoDespawn", "delaytime": 0.6}]))
    write("Prefabs/Effect/Hit_Zombie", node("Hit_Zombie", components=[
        burst("#6BAA3A", count=6, speed=2), {"type": "AutoDespawn", "delaytime": 0.5}]))
    write("Prefabs/Effect/Hit_Shit", node("Hit_Shit", components=[
        burst("#7A8F2A", count=28, speed=3.5, lifetime=0.9, size=0.35, gravity=-1),
        {"type": "AutoDespawn", "delaytime": 1.6}],
        children=[part("Cloud", "Sphere", "#8FA33A88", [0, 0.3, 0], [4.2, 0.6, 4.2])]))

    write("Prefabs/Effect/Skill_Instigate", node("Skill_Instigate", components=[
        {"type": "InstigateSkillUnit", "mOffset": [0, 0.05, 0], "mDuration": 5, "mFireRate": 2.5},
        burst("#FFE066", count=48, speed=5, lifetime=1.2, size=0.18, gravity=-3)],
        children=[part("Ring", "Cylinder", "#FFE066AA", [0, 0, 0], [5.5, 0.02, 5.5])]))
    for name, ahead, duration, (area_x, area_z), width, spots in LIGHTNINGS:
        bolts = []
        for i, (x, z) in enumerate(spots):
            tilt = [0, 0, BOLT_TILTS[i % len(BOLT_TILTS)]]
            bolts.append(part("Bolt%d" % i, "Box", "#E8FDFF", [x, 6, z], [width, 12, width], rotation=tilt))
            bolts.append(part("Glow%d" % i, "Box", "#7FE8FF55", [x, 6, z], [width * 3, 12, width * 3],
                              rotation=tilt))
        write("Prefabs/Effect/" + name, node(name, components=[
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "LightningSkillUnit", "mOffset": [0, 0, ahead], "mDuration": duration, "mDamage": 200,
             "mStrikeInterval": 0.5, "mFlashTime": 0.15, "mBolt": "Bolts", "mSparks": ""},
            box([area_x, 6, area_z], center=[0, 3, 0], trigger=True),
            burst("#9FF3FF", count=30, speed=6, lifetime=0.6, gravity=0, play=False)],
            children=[node("Bolts", children=bolts),
                      part("Scorch", "Cylinder", "#30303055", [0, 0.02, 0],
                           [area_x * 0.8 * 0.6, 0.02, area_z * 0.8 * 0.6])]))
    for name, count, interval in (("Skill_Shit", 5, 0.3), ("Skill_ShitRain", 12, 0.15)):
        write("Prefabs/Effect/" + name, node(name, components=[
            {"type": "ShitSkillUnit", "mOffset": [0, 2, 1], "mBullet": "Prefabs/Effect/ShitBullet",
             "mCount": count, "mIntervalTime": interval, "mDelayTime": 0.2}]))
    # The stink bomb arcs under gravity and bursts on a zombie, column or cube it touches or on the
    # road, hurting every fighting zombie within mRadius; Hit_Shit is the cloud it leaves.
    write("Prefabs/Effect/ShitBullet", node("ShitBullet", layer="Bullet", components=[
        {"type": "Rigidbody", "mass": 0.5, "useGravity": True},
        {"type": "SphereCollider", "radius": 0.25, "isTrigger": True},
        {"type": "TrailRenderer", "time": 0.4, "width": 0.2, "color": "#7A5230"},
        {"type": "ShitBullet", "Speed": 16, "duration": 2.5, "mDamage": 60, "mTrailRenderer": "",
         "_rigidbody": "", "mLift": 5, "mRadius": 2.5, "mBurstEffect": "Prefabs/Effect/Hit_Shit"}],
        children=[part("Mesh", "Sphere", "#7A5230", [0, 0, 0], [0.5, 0.5, 0.5])]))
    for name, speed, duration, color, bulk in (("Skill_Truck", 25, 3, "#E0533A", 1.0),
                                               ("Skill_Tank", 15, 4, "#5E7A3A", 1.3)):
        wheels = [part("Wheel%d" % i, "Cylinder", "#222222", [x * bulk, 0.45, z * bulk],
                       [0.9, 0.2, 0.9], rotation=[0, 0, 90])
                  for i, (x, z) in enumerate(((-1.1, 1.2), (1.1, 1.2), (-1.1, -1.2), (1.1, -1.2)))]
        write("Prefabs/Effect/" + name, node(name, layer="Bullet", components=[
            {"type": "Rigidbody", "useGravity": False, "mass": 5},
            box([2.6 * bulk, 2.4, 4.5 * bulk], center=[0, 1.2, 0], trigger=True),
            {"type": "TruckSkillTrigger", "mOffset": [0, 0, 2], "mSpeed": speed, "mDuration": duration,
             "mDamage": 500, "_rigidbody": "", "mThrowSpeed": 8}],
            children=[part("Cargo", "Box", color, [0, 1.3, -0.6 * bulk], [2.4 * bulk, 1.8, 3 * bulk]),
                      part("Cab", "Box", "#DDDDDD", [0, 1.1, 1.5 * bulk], [2.2 * bulk, 1.4, 1.2 * bulk])]
            + wheels))


def write_hp_item():
    rise = [track("Text", "LocalPositionY", [key(0, 0), key(0.7, 120)]),
            track("Text", "LocalScaleX", [key(0, 1.4), key(0.15, 1), key(0.7, 0.8)]),
            track("Text", "LocalScaleY", [key(0, 1.4), key(0.15, 1), key(0.7, 0.8)])]
    write("Prefabs/UI/Item/HPItem", node(
        "HPItem", active=False,
        components=[{"type": "RectTransform", "sizeDelta": [240, 70]}, {"type": "HPItem", "Txt_hp": "Text"},
                    {"type": "Animator", "defaultState": "Float",
                     "states": [{"name": "Float", "clip": {"loop": False, "length": 0.7, "tracks": rise,
                                                           "events": [{"time": 0.7,
                                                                       "function": "OnStopAnimation"}]}}]}],
        children=[node("Text", components=[
            {"type": "RectTransform", "sizeDelta": [240, 70]},
            {"type": "UIText", "fontSize": 48, "alignment": "MiddleCenter", "color": "#FF4A3AFF",
             "raycastTarget": False, "richText": False}])]))


# ---- road segments --------------------------------------------------------------------------
# Each row is (kind, z, ...) with z in 0..50 along the segment. Kinds:
#   column x              a health column with its captive
#   obstacle x width      a blocking barrier, `width` units wide
#   cubes gapX gapWidth   a row of cubes across the road, open over [gapX +- gapWidth/2]
#   gates left right      a gate pair; each side is (type, number), good ones are + and x
#   coins x count         a line of coins along the road
#   skill                 a skill zone across the road

SEGMENTS = {
    "Easy": {
        # Easy roads grow the squad: two or three captives each, one thing to steer round.
        1: [("coins", 6, 0, 4), ("column", 16, -3), ("gates", 30, ("+", 5), ("-", 3)), ("column", 42, 3)],
        2: [("column", 10, 3), ("coins", 20, -3, 5), ("obstacle", 30, 2.5, 3), ("column", 42, -2.5)],
        3: [("gates", 10, ("-", 2), ("x", 2)), ("column", 24, 2.5), ("coins", 32, -3, 4), ("column", 44, -2.5)],
        4: [("coins", 6, -2, 4), ("skill", 18), ("column", 30, 3), ("column", 44, -3)],
        5: [("column", 10, 2.5), ("column", 24, -3), ("gates", 38, ("+", 8), ("÷", 2))],
        6: [("column", 8, -3), ("column", 22, 3), ("coins", 34, 0, 5), ("obstacle", 44, 0, 2.5)],
        7: [("obstacle", 10, -2.5, 3), ("coins", 18, 3, 4), ("column", 30, -3), ("column", 44, 3)],
        8: [("coins", 6, 0, 3), ("column", 18, -2.5), ("column", 32, 2.5), ("coins", 44, -3, 3)],
    },
    "Medium": {
        1: [("column", 8, -3), ("obstacle", 16, 2.5, 3), ("column", 26, 3), ("gates", 38, ("+", 10), ("-", 6)),
            ("obstacle", 46, -3, 2.5)],
        2: [("cubes", 8, -3, 3), ("column", 18, 3), ("obstacle", 28, -2, 4), ("column", 38, -3), ("coins", 46, 3, 3)],
        3: [("skill", 6), ("column", 16, 0), ("obstacle", 24, -3.5, 3), ("obstacle", 24, 3.5, 3),
            ("gates", 36, ("÷", 2), ("+", 12)), ("column", 46, 3)],
        4: [("column", 8, 3), ("cubes", 18, 3, 3), ("column", 28, -3), ("obstacle", 38, 2.5, 4), ("coins", 46, -3, 3)],
        5: [("obstacle", 6, 0, 3), ("column", 16, -3), ("column", 16, 3), ("gates", 30, ("-", 8), ("x", 2)),
            ("cubes", 42, -2.5, 3)],
        6: [("column", 8, -2.5), ("obstacle", 16, 2, 5), ("coins", 24, -3, 4), ("column", 34, 3),
            ("obstacle", 44, -3, 3)],
        7: [("cubes", 8, 0, 3), ("skill", 18), ("column", 28, -3), ("obstacle", 36, -3, 3), ("column", 44, 3)],
        8: [("gates", 8, ("+", 15), ("-", 10)), ("column", 20, 3), ("obstacle", 28, 3, 3), ("obstacle", 34, -3, 3),
            ("column", 44, -3)],
    },
    "Hard": {
        1: [("column", 6, -3), ("obstacle", 12, 2.5, 5), ("column", 20, 3), ("obstacle", 28, -2.5, 5),
            ("cubes", 36, 3.5, 2.5), ("column", 46, 0)],
        2: [("skill", 4), ("obstacle", 12, -3.5, 3.5), ("obstacle", 12, 3.5, 3.5), ("column", 22, 0),
            ("gates", 32, ("x", 2), ("-", 20)), ("obstacle", 40, 0, 4), ("column", 46, -3)],
        3: [("cubes", 6, -3.5, 2.5), ("column", 14, 3), ("obstacle", 22, 2, 6), ("column", 30, -3),
            ("cubes", 38, 3.5, 2.5), ("column", 46, 3)],
        4: [("column", 6, 3), ("column", 6, -3), ("obstacle", 16, 0, 4), ("gates", 26, ("-", 15), ("+", 20)),
            ("obstacle", 34, -3, 4), ("obstacle", 42, 3, 4), ("column", 48, 0)],
        5: [("obstacle", 6, -2, 7), ("column", 14, 3.5), ("cubes", 22, -3.5, 2.5), ("column", 30, -3),
            ("obstacle", 38, 2.5, 5), ("column", 46, -3)],
        6: [("column", 6, 0), ("skill", 12), ("obstacle", 20, -3.5, 3.5), ("obstacle", 20, 3.5, 3.5),
            ("column", 28, -3), ("cubes", 36, -3.5, 2.5), ("gates", 44, ("÷", 3), ("x", 3))],
        7: [("cubes", 6, 0, 2.5), ("column", 14, -3), ("obstacle", 20, -1, 6), ("column", 28, 3),
            ("obstacle", 36, 1, 6), ("column", 44, -3)],
        8: [("column", 6, -3), ("column", 6, 3), ("obstacle", 14, 0, 3), ("cubes", 22, 3.5, 2.5),
            ("column", 30, 0), ("obstacle", 38, -3.5, 3.5), ("obstacle", 38, 3.5, 3.5), ("column", 46, 3)],
    },
}

GATE_TYPES = {"+": ("Addition", True), "-": ("Subtraction", False), "x": ("Multiplication", True),
              "÷": ("Division", False)}


def gate_side(side, gate_spec):
    name, good = GATE_TYPES[gate_spec[0]]
    return {"components": {"Gate": {"GateInfo": {"CalculateType": name, "Number": gate_spec[1]}}}}, \
        {"components": {"MeshRenderer": {"color": GOOD if good else BAD}}}, good


def road_items(rows):
    items = []
    count = {}

    def name(kind):
        count[kind] = count.get(kind, 0) + 1
        return "%s%d" % (kind.capitalize(), count[kind])

    for row in rows:
        kind, z = row[0], row[1]
        if kind == "column":
            items.append(instance("Prefabs/Level/Column", name(kind), [row[2], 0, z]))
        elif kind == "obstacle":
            items.append(instance("Prefabs/Level/Obstacle", name(kind), [row[2], 0, z], scale=[row[3], 1, 1]))
        elif kind == "coins":
            for i in range(row[3]):
                items.append(instance("Prefabs/Level/Coin", name("coin"), [row[2], 0, z + 1.5 * i]))
        elif kind == "skill":
            items.append(instance("Prefabs/Level/SkillZone", name(kind), [0, 0, z]))
        elif kind == "cubes":
            gap_x, gap_w = row[2], row[3]
            x = -ROAD_HALF_WIDTH + 0.6
            while x <= ROAD_HALF_WIDTH - 0.6:
                if abs(x - gap_x) > gap_w / 2:
                    items.append(instance("Prefabs/Level/Cube", name("cube"), [round(x, 2), 0.55, z]))
                x += 1.2
        elif kind == "gates":
            overrides = {}
            children = []
            for side, gate_spec in (("GateL", row[2]), ("GateR", row[3])):
                gate_override, panel_override, good = gate_side(side, gate_spec)
                overrides[side] = gate_override
                overrides[side + "/Panel"] = panel_override
                if good:
                    children.append(instance("Prefabs/Level/GateRole", name("gaterole"),
                                             [-2.75 if side == "GateL" else 2.75, 0, z + 0.6]))
            items.append(instance("Prefabs/Level/GateGroup", name("gates"), [0, 0, z], overrides=overrides))
            items += children
        else:
            sys.exit("unknown row kind %r" % kind)
    return items


ROAD_COLOR = "#7D7F86"
LEAD_IN = 20.0  # the start's floor reaches back under the follow camera


def road_floor(back=0.0):
    # Markings stand 0.03 above the floor and sink into it, and stop short of the segment ends,
    # so no marking face shares a plane with the floor or with the next segment's pieces.
    start = -back
    length = SEGMENT_LENGTH + back
    mid = (start + SEGMENT_LENGTH) / 2
    inset = 0.02
    mark = length - 2 * inset
    pieces = [node("Ground", layer="Ground", position=[0, -0.5, mid], scale=[2 * ROAD_HALF_WIDTH, 1, length],
                   components=[box([1, 1, 1])]),
              part("Floor", "Box", ROAD_COLOR, [0, -0.05, mid], [2 * ROAD_HALF_WIDTH, 0.1, length]),
              part("EdgeL", "Box", "#F4F4F4", [-ROAD_HALF_WIDTH, 0.0, mid], [0.2, 0.06, mark]),
              part("EdgeR", "Box", "#F4F4F4", [ROAD_HALF_WIDTH, 0.0, mid], [0.2, 0.06, mark])]
    # A dashed centre line: the dashes passing under the squad show its speed.
    dash, pitch = 3.0, 6.0
    count = int(length // pitch)
    first = start + (length - count * pitch) / 2 + pitch / 2
    for i in range(count):
        pieces.append(part("Lane%d" % i, "Box", "#B4B7BE", [0, 0.0, first + i * pitch], [0.15, 0.06, dash]))
    return pieces


def write_segments():
    write("Prefabs/Level/Empty", node("Empty", children=road_floor(LEAD_IN)))
    for difficulty, table in SEGMENTS.items():
        for number, rows in table.items():
            for row in rows:
                assert 0 <= row[1] <= SEGMENT_LENGTH, (difficulty, number, row)
            name = "%s%d" % (difficulty, number)
            write("Prefabs/Level/" + name, node(name, children=road_floor() + [node("Items", children=road_items(rows))]))


def main():
    write_zombies()
    write_column()
    write_small_objects()
    write_gates()
    write_effects()
    write_hp_item()
    write_segments()


if __name__ == "__main__":
    main()
