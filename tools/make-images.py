#!/usr/bin/env python3
# Draws every picture the game loads from "Image/<name>" into Resources/Image/<name>.png:
# shop, skill and reward icons, coins, boxes, score sprites, loading icons and the panel
# frames and buttons. Standard library only; the same bytes on every run.

import math
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT_DIR = os.path.join(ROOT, "Resources", "Image")


def C(hexstr, a=255):
    return (int(hexstr[0:2], 16), int(hexstr[2:4], 16), int(hexstr[4:6], 16), a)


# One palette for everything, so icons and frames sit together on screen.
INK = C("2B2D42")
WHITE = C("FFFFFF")
GOLD = C("FFC93C")
GOLD_DARK = C("E09F1F")
GOLD_LIGHT = C("FFE58A")
GREEN = C("4CC36B")
GREEN_DARK = C("2E9E4F")
RED = C("EF476F")
RED_DARK = C("C9304F")
BLUE = C("3A86FF")
BLUE_DARK = C("2563C9")
SKY = C("8ECDF7")
PURPLE = C("8E5CF7")
PURPLE_DARK = C("6A3CD0")
ORANGE = C("FF8C42")
CYAN = C("3DDCE8")
GREY = C("9AA5B1")
GREY_DARK = C("5C6773")
GREY_LIGHT = C("D9DEE3")
BROWN = C("8D5A3B")
BROWN_DARK = C("5E3A24")
SKIN = C("FFD3A5")
CREAM = C("FFF4DE")


# ---------------------------------------------------------------- canvas and PNG


class Canvas:
    """Premultiplied RGBA drawn at `ss` samples per pixel each way, box-filtered on output."""

    def __init__(self, w, h, ss=4):
        self.w, self.h, self.ss = w, h, ss
        self.W, self.H = w * ss, h * ss
        self.rows = [bytearray(self.W * 4) for _ in range(self.H)]

    def fill(self, contours, color, keep_orientation=False):
        """Fills the union of the contours (nonzero winding). With keep_orientation the caller
        orients them itself, so a reversed contour cuts a hole."""
        s = self.ss
        edges = []
        for c in contours:
            if len(c) < 3:
                continue
            if not keep_orientation and signed_area(c) < 0:
                c = c[::-1]
            n = len(c)
            for i in range(n):
                x0, y0 = c[i]
                x1, y1 = c[(i + 1) % n]
                if y0 == y1:
                    continue
                d = 1 if y1 > y0 else -1
                if y0 > y1:
                    x0, y0, x1, y1 = x1, y1, x0, y0
                edges.append((y0 * s, y1 * s, x0 * s, (x1 - x0) / (y1 - y0), d))
        if not edges:
            return
        edges.sort(key=lambda e: e[0])
        r, g, b, a = color
        pre = bytes(((r * a + 127) // 255, (g * a + 127) // 255, (b * a + 127) // 255, a))
        j0 = max(0, int(math.floor(edges[0][0])))
        j1 = min(self.H, int(math.ceil(max(e[1] for e in edges))) + 1)
        active = []
        k = 0
        for j in range(j0, j1):
            yc = j + 0.5
            while k < len(edges) and edges[k][0] <= yc:
                active.append(edges[k])
                k += 1
            active = [e for e in active if e[1] > yc]
            if not active:
                continue
            xs = sorted((e[2] + (yc - e[0]) * e[3], e[4]) for e in active if e[0] <= yc)
            wind = 0
            start = 0.0
            row = self.rows[j]
            for x, d in xs:
                prev = wind
                wind += d
                if prev == 0 and wind != 0:
                    start = x
                elif prev != 0 and wind == 0:
                    i0 = max(0, int(math.ceil(start - 0.5)))
                    i1 = min(self.W, int(math.ceil(x - 0.5)))
                    if i1 > i0:
                        self._span(row, i0, i1, pre, a)

    @staticmethod
    def _span(row, i0, i1, pre, a):
        if a == 255:
            row[i0 * 4 : i1 * 4] = pre * (i1 - i0)
            return
        inv = 255 - a
        for o in range(i0 * 4, i1 * 4, 4):
            for c in range(4):
                row[o + c] = pre[c] + (row[o + c] * inv + 127) // 255

    def encode(self):
        s, n = self.ss, self.ss * self.ss
        lines = []
        for y in range(self.h):
            block = self.rows[y * s : (y + 1) * s]
            col = [sum(t) for t in zip(*block)]
            chans = []
            for c in range(4):
                ch = col[c::4]
                chans.append([sum(ch[i : i + s]) for i in range(0, self.W, s)])
            line = bytearray(self.w * 4)
            for x in range(self.w):
                pa = chans[3][x]
                if pa == 0:
                    continue
                o = x * 4
                for c in range(3):
                    line[o + c] = min(255, (chans[c][x] * 255 + pa // 2) // pa)
                line[o + 3] = (pa + n // 2) // n
            lines.append(line)
        return png_bytes(self.w, self.h, lines)


def png_bytes(w, h, lines):
    raw = bytearray()
    prev = bytes(w * 4)
    for line in lines:
        raw.append(2)  # "Up" filter: flat art compresses far better
        raw += bytes((a - b) & 255 for a, b in zip(line, prev))
        prev = line

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        + chunk(b"IEND", b"")
    )


# ---------------------------------------------------------------- geometry


def signed_area(c):
    a = 0.0
    for i in range(len(c)):
        x0, y0 = c[i]
        x1, y1 = c[(i + 1) % len(c)]
        a += x0 * y1 - x1 * y0
    return a / 2


def ellipse(cx, cy, rx, ry, rot=0.0, a0=0.0, a1=2 * math.pi, n=None):
    if n is None:
        n = max(24, min(160, int(max(rx, ry) * 1.5) + 24))
    full = abs(a1 - a0) >= 2 * math.pi - 1e-9
    steps = n if full else max(2, int(n * abs(a1 - a0) / (2 * math.pi)) + 1)
    cr, sr = math.cos(rot), math.sin(rot)
    pts = []
    for i in range(steps if full else steps + 1):
        t = a0 + (a1 - a0) * i / steps
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return pts


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def ring(cx, cy, r_out, r_in):
    outer = circle(cx, cy, r_out)
    if signed_area(outer) < 0:
        outer = outer[::-1]
    return [outer, circle_cw(cx, cy, r_in, outer)]


def circle_cw(cx, cy, r, outer):
    inner = circle(cx, cy, r)
    return inner[::-1] if signed_area(inner) > 0 else inner


def rrect(x0, y0, x1, y1, r):
    r = max(0.0, min(r, (x1 - x0) / 2, (y1 - y0) / 2))
    if r == 0:
        return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    pts = []
    for cx, cy, a in ((x1 - r, y0 + r, -math.pi / 2), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, math.pi / 2),
                      (x0 + r, y0 + r, math.pi)):
        pts += ellipse(cx, cy, r, r, a0=a, a1=a + math.pi / 2, n=max(16, int(r * 3)))
    return pts


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def segment(p, q, w):
    (x0, y0), (x1, y1) = p, q
    dx, dy = x1 - x0, y1 - y0
    L = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / L * w / 2, dx / L * w / 2
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


def stroke(points, w, closed=False, caps=True):
    """Contours of a round-jointed thick line through the points."""
    out = []
    n = len(points)
    m = n if closed else n - 1
    for i in range(m):
        out.append(segment(points[i], points[(i + 1) % n], w))
    for i in range(n):
        if not closed and not caps and i in (0, n - 1):
            continue
        if closed or 0 < i < n - 1:
            a, b, c = points[i - 1], points[i], points[(i + 1) % n]
            t = math.atan2(c[1] - b[1], c[0] - b[0]) - math.atan2(b[1] - a[1], b[0] - a[0])
            t = (t + math.pi) % (2 * math.pi) - math.pi
            if abs(t) < 0.17:  # gentle bends need no joint disc
                continue
        out.append(circle(points[i][0], points[i][1], w / 2))
    return out


def outline_of(contours, w):
    out = []
    for c in contours:
        out += stroke(c, w, closed=True)
    return out


def xform(contours, dx=0.0, dy=0.0, sx=1.0, sy=None, rot=0.0, ox=0.0, oy=0.0):
    """Scales and rotates about (ox, oy), then moves by (dx, dy)."""
    sy = sx if sy is None else sy
    cr, sr = math.cos(rot), math.sin(rot)
    out = []
    for c in contours:
        pts = []
        for x, y in c:
            x, y = (x - ox) * sx, (y - oy) * sy
            pts.append((ox + x * cr - y * sr + dx, oy + x * sr + y * cr + dy))
        out.append(pts)
    return out


def star(cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        t = rot + math.pi * i / points
        pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return pts


def draw(cv, contours, color, ow=4.0, outline=INK):
    """Cartoon style: a dark rim of width `ow` around the filled shape."""
    if ow > 0:
        cv.fill(outline_of(contours, ow * 2), outline)
    cv.fill(contours, color)


# ---------------------------------------------------------------- digits

_DIGITS = {
    "0": [[(0.3, 0), (0.7, 0), (1, 0.35), (1, 1.65), (0.7, 2), (0.3, 2), (0, 1.65), (0, 0.35), (0.3, 0)]],
    "1": [[(0.15, 0.4), (0.55, 0), (0.55, 2)]],
    "2": [[(0, 0.4), (0.3, 0), (0.7, 0), (1, 0.35), (1, 0.75), (0, 2), (1, 2)]],
    "3": [[(0, 0.25), (0.3, 0), (0.7, 0), (1, 0.3), (1, 0.7), (0.7, 1), (0.35, 1)],
          [(0.7, 1), (1, 1.3), (1, 1.7), (0.7, 2), (0.3, 2), (0, 1.75)]],
    "4": [[(0.75, 2), (0.75, 0), (0, 1.4), (1.05, 1.4)]],
    "5": [[(1, 0), (0.1, 0), (0.02, 0.95), (0.6, 0.85), (1, 1.2), (1, 1.65), (0.7, 2), (0.3, 2), (0, 1.8)]],
    "6": [[(0.9, 0.1), (0.5, 0), (0.2, 0.15), (0, 0.6), (0, 1.65), (0.3, 2), (0.7, 2), (1, 1.65), (1, 1.25),
           (0.7, 0.95), (0.3, 0.95), (0, 1.2)]],
    "7": [[(0, 0), (1, 0), (0.4, 2)]],
    "8": [[(0.5, 0), (0.85, 0.1), (0.95, 0.45), (0.5, 0.95), (0.05, 0.45), (0.15, 0.1), (0.5, 0)],
          [(0.5, 0.95), (1, 1.4), (0.9, 1.85), (0.5, 2), (0.1, 1.85), (0, 1.4), (0.5, 0.95)]],
}
_DIGITS["9"] = [[(1 - x, 2 - y) for x, y in line] for line in _DIGITS["6"]]


def text_width(text, h):
    cw, gap = h * 0.45, h * 0.2
    return len(text) * cw + (len(text) - 1) * gap


def number(cv, text, cx, cy, h, color=WHITE, outline=INK):
    """Digits centred on (cx, cy), `h` tall, drawn as thick strokes with a dark rim."""
    cw, gap, w = h * 0.45, h * 0.2, h * 0.17
    x = cx - text_width(text, h) / 2
    top = cy - h / 2
    rims, cores = [], []
    for ch in text:
        for line in _DIGITS[ch]:
            pts = [(x + px * cw, top + py * h / 2) for px, py in line]
            rims += stroke(pts, w + h * 0.16)
            cores += stroke(pts, w)
        x += cw + gap
    cv.fill(rims, outline)
    cv.fill(cores, color)


def number_pill(cv, text, cx, cy, h=22, color=GOLD):
    """Soldier number on a rounded tag."""
    w = text_width(text, h * 0.62) + h * 0.9
    draw(cv, [rrect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, h / 2)], color, ow=3)
    number(cv, text, cx, cy, h * 0.62, WHITE, INK)


# ---------------------------------------------------------------- weapons

TIER = {101: GREY, 102: GREY, 103: GREEN, 104: GREEN, 105: BLUE, 106: BLUE, 107: PURPLE, 108: PURPLE,
        109: ORANGE, 110: CYAN, 111: GOLD}


def pistol(metal):
    return [
        (rrect(30, 44, 98, 62, 4), metal),
        (rect(96, 48, 104, 56), GREY_DARK),
        ([(36, 60), (60, 60), (54, 96), (30, 96)], BROWN),
        (stroke([(60, 62), (64, 74), (72, 74), (74, 62)], 4, caps=False), INK),
    ]


def gun_parts(item, metal):
    if item == 101:
        return pistol(metal)
    if item == 102:
        back = [(xform(as_contours(c), dx=-14, dy=-12, sx=0.85, ox=64, oy=64), col) for c, col in pistol(GREY_DARK)]
        front = [(xform(as_contours(c), dx=8, dy=12, sx=0.85, ox=64, oy=64), col) for c, col in pistol(metal)]
        return back + front
    if item == 103:  # compact sub-machine gun
        return [
            (rect(8, 50, 26, 56), GREY_DARK),
            (rrect(24, 42, 92, 62, 4), metal),
            (rect(90, 47, 108, 55), GREY_DARK),
            ([(50, 60), (62, 60), (60, 82), (48, 82)], INK),
            ([(50, 80), (60, 80), (62, 108), (52, 108)], GREY_DARK),
            ([(76, 60), (86, 60), (82, 76), (74, 76)], BROWN),
        ]
    if item == 104:  # pump shotgun
        return [
            ([(4, 50), (32, 46), (32, 62), (8, 76)], BROWN),
            (rrect(30, 44, 62, 62, 3), metal),
            (rrect(60, 46, 122, 54, 2), GREY_DARK),
            (rrect(66, 54, 98, 64, 3), BROWN),
            ([(40, 60), (52, 60), (48, 80), (38, 80)], BROWN_DARK),
        ]
    if item == 105:  # assault rifle
        return [
            ([(4, 44), (30, 46), (30, 60), (10, 70)], BROWN_DARK),
            (rrect(28, 42, 86, 60, 3), metal),
            (rect(84, 46, 118, 52), GREY_DARK),
            (rect(108, 40, 112, 46), GREY_DARK),
            (rect(44, 36, 60, 42), GREY_DARK),
            ([(56, 58), (68, 58), (76, 84), (64, 88)], GREY_DARK),
            ([(34, 58), (44, 58), (40, 78), (30, 78)], BROWN_DARK),
        ]
    if item == 106:  # sniper rifle
        return [
            ([(2, 48), (30, 48), (30, 62), (6, 72)], BROWN),
            (rrect(28, 46, 78, 62, 3), metal),
            (rect(76, 50, 124, 55), GREY_DARK),
            (rect(44, 40, 50, 46), INK),
            (rect(62, 40, 68, 46), INK),
            (rrect(34, 28, 82, 40, 5), GREY_DARK),
            (circle(82, 34, 5), SKY),
            ([(36, 60), (46, 60), (42, 78), (32, 78)], BROWN_DARK),
            (stroke([(96, 56), (88, 80)], 4), INK),
            (stroke([(96, 56), (104, 80)], 4), INK),
        ]
    if item == 107:  # grenade launcher
        return [
            ([(8, 52), (30, 48), (30, 66), (12, 78)], BROWN_DARK),
            (rrect(28, 44, 58, 70, 6), metal),
            (circle(52, 58, 16), PURPLE_DARK),
            (circle(52, 58, 7), GREY_DARK),
            (rrect(64, 40, 112, 66, 6), metal),
            (rrect(108, 38, 118, 68, 3), GREY_DARK),
            ([(40, 68), (52, 68), (48, 88), (36, 88)], BROWN_DARK),
        ]
    if item == 108:  # rotary gun
        parts = [
            (rrect(16, 36, 62, 84, 10), metal),
            (stroke([(26, 36), (32, 24), (50, 24), (54, 36)], 5, caps=False), INK),
            (rrect(58, 44, 68, 76, 3), GREY_DARK),
        ]
        for y in (46, 56, 66):
            parts.append((rrect(66, y, 120, y + 8, 3), GREY_DARK))
        parts.append((rrect(104, 42, 110, 78, 2), metal))
        return parts
    if item == 109:  # flamethrower
        return [
            (rrect(10, 60, 38, 92, 12), RED),
            (stroke([(24, 62), (40, 54)], 5), INK),
            (rrect(34, 46, 80, 62, 4), metal),
            (rect(78, 50, 100, 58), GREY_DARK),
            ([(100, 42), (124, 54), (100, 66), (106, 54)], GOLD),
            ([(100, 48), (116, 54), (100, 60)], C("FFF3B0")),
            ([(46, 60), (58, 60), (54, 80), (44, 80)], INK),
        ]
    if item == 110:  # laser cannon
        return [
            ([(10, 48), (34, 44), (34, 68), (14, 76)], GREY_DARK),
            (rrect(32, 40, 96, 68, 10), metal),
            (rrect(40, 50, 88, 56, 3), WHITE),
            (rrect(94, 46, 108, 62, 4), GREY_DARK),
            (circle(112, 54, 8), CYAN),
            (circle(112, 54, 4), WHITE),
            ([(46, 66), (58, 66), (54, 88), (42, 88)], GREY_DARK),
        ]
    if item == 111:  # rail gun
        return [
            ([(6, 50), (30, 46), (30, 68), (10, 78)], GREY_DARK),
            (rrect(28, 42, 70, 72, 8), metal),
            (rrect(66, 40, 122, 48, 3), GREY_DARK),
            (rrect(66, 66, 122, 74, 3), GREY_DARK),
            (stroke([(72, 57), (82, 50), (92, 64), (102, 50), (112, 64), (120, 57)], 4), CYAN),
            (circle(46, 57, 8), CYAN),
            ([(40, 70), (52, 70), (48, 92), (36, 92)], GREY_DARK),
        ]
    raise ValueError(item)


def weapon_icon(item):
    cv = Canvas(128, 128)
    draw_weapon(cv, item)
    return cv


def draw_weapon(cv, item):
    parts = fit(gun_parts(item, TIER[item]), 8, 120)
    rims = []
    for shape, _ in parts:
        rims += outline_of(as_contours(shape), 8)
    cv.fill(rims, INK)  # one rim around the whole silhouette
    for shape, col in parts:
        cv.fill(as_contours(shape), col)


def fit(parts, lo, hi):
    """Scales a silhouette up to fill the square between lo and hi, centred."""
    pts = [p for shape, _ in parts for c in as_contours(shape) for p in c]
    x0, x1 = min(p[0] for p in pts), max(p[0] for p in pts)
    y0, y1 = min(p[1] for p in pts), max(p[1] for p in pts)
    k = min((hi - lo) / (x1 - x0), (hi - lo) / (y1 - y0), 1.6)
    dx, dy = (lo + hi) / 2 - (x0 + x1) / 2, (lo + hi) / 2 - (y0 + y1) / 2
    ox, oy = (x0 + x1) / 2, (y0 + y1) / 2
    return [(xform(as_contours(shape), dx=dx, dy=dy, sx=k, ox=ox, oy=oy), col) for shape, col in parts]


def as_contours(shape):
    """A part is one contour or a list of them (strokes)."""
    return [shape] if isinstance(shape[0], tuple) else shape


# ---------------------------------------------------------------- soldiers


def figure(cv, shirt, pants, face=SKIN, hands=None, dx=0.0):
    hands = face if hands is None else hands
    x = lambda v: v + dx  # noqa: E731
    draw(cv, [rrect(x(48), 86, x(62), 114, 5), rrect(x(66), 86, x(80), 114, 5)], pants)
    draw(cv, [rrect(x(32), 58, x(46), 88, 7), rrect(x(82), 58, x(96), 88, 7)], shirt)
    draw(cv, [circle(x(39), 90, 7), circle(x(89), 90, 7)], hands)
    draw(cv, [rrect(x(42), 54, x(86), 94, 12)], shirt)
    draw(cv, [circle(x(64), 36, 20)], face)


def eyes(cv, y=38, color=INK, dx=0.0):
    cv.fill([ellipse(57 + dx, y, 3, 4), ellipse(71 + dx, y, 3, 4)], color)


def helmet(cv, color, dx=0.0):
    draw(cv, [ellipse(64 + dx, 28, 23, 15, a0=math.pi, a1=2 * math.pi) + [(87 + dx, 30), (41 + dx, 30)]],
         color)


def skin_icon(item):
    cv = Canvas(128, 128)
    paint_skin = SKINS[item]
    paint_skin(cv)
    number_pill(cv, str(NUMBERS[item]), 64, 112)
    return cv


def _recruit(cv):
    figure(cv, C("6A994E"), C("4A5A3A"))
    eyes(cv)
    helmet(cv, C("587C3F"))


def _sign(cv):
    figure(cv, GOLD, CREAM)
    eyes(cv)
    draw(cv, [star(64, 74, 12, 5)], WHITE, ow=3)
    draw(cv, [[(42, 26), (86, 26), (86, 18), (75, 24), (64, 10), (53, 24), (42, 18)]], GOLD, ow=3)


def _camo(base, spot):
    def f(c):
        figure(c, base, spot)
        for sx, sy, r in ((52, 66, 5), (74, 76, 6), (60, 86, 4), (80, 62, 4)):
            c.fill([circle(sx, sy, r)], spot)
        eyes(c)
        helmet(c, spot)
    return f


def _police(cv):
    figure(cv, C("1D3557"), C("14213D"))
    draw(cv, [star(64, 70, 8, 3.5)], GOLD, ow=2)
    eyes(cv)
    helmet(cv, INK)
    cv.fill([rrect(46, 30, 82, 36, 3)], SKY)


def _ninja(cv):
    figure(cv, INK, INK, face=INK, hands=INK)
    cv.fill([rrect(50, 32, 78, 44, 6)], SKIN)
    eyes(cv)
    draw(cv, [rrect(43, 22, 85, 29, 3)], RED, ow=2)
    draw(cv, [[(84, 24), (100, 16), (98, 28)]], RED, ow=2)


def _pirate(cv):
    figure(cv, WHITE, C("3D405B"))
    for y in (62, 72, 82):
        cv.fill([rect(44, y, 84, y + 5)], RED)
    cv.fill([ellipse(57, 38, 3, 4)], INK)
    draw(cv, [circle(71, 38, 5)], INK, ow=0)
    cv.fill(stroke([(50, 30), (84, 40)], 2), INK)
    draw(cv, [[(36, 24), (64, 6), (92, 24), (64, 20)]], INK, ow=3)
    draw(cv, [star(64, 16, 4, 2)], WHITE, ow=0)


def _astronaut(cv):
    figure(cv, WHITE, GREY_LIGHT, hands=GREY_LIGHT)
    draw(cv, [rrect(56, 62, 72, 74, 3)], RED, ow=2)
    draw(cv, [circle(64, 36, 24)], WHITE)
    draw(cv, [rrect(48, 26, 80, 46, 9)], C("274690"), ow=3)
    cv.fill([ellipse(56, 32, 5, 3)], C("FFFFFF", 170))


def _knight(cv):
    figure(cv, GREY_LIGHT, GREY, hands=GREY)
    draw(cv, [[(64, 58), (76, 62), (74, 80), (64, 88), (54, 80), (52, 62)]], RED, ow=2)
    draw(cv, [rrect(42, 14, 86, 56, 14)], GREY_LIGHT)
    cv.fill([rrect(48, 32, 80, 38, 2)], INK)
    draw(cv, [ellipse(64, 10, 8, 10)], RED, ow=3)


def _robot(cv):
    figure(cv, GREY, GREY_DARK, face=GREY, hands=GREY_DARK)
    draw(cv, [rrect(42, 18, 86, 56, 8)], GREY_LIGHT)
    cv.fill([circle(56, 36, 5), circle(72, 36, 5)], CYAN)
    cv.fill([rect(54, 46, 74, 49)], INK)
    draw(cv, [rect(62, 6, 66, 18)], GREY_DARK, ow=2)
    draw(cv, [circle(64, 6, 4)], RED, ow=2)
    draw(cv, [rrect(54, 64, 74, 78, 3)], CYAN, ow=2)


def _dragon(cv):
    draw(cv, [[(40, 60), (8, 44), (14, 62), (6, 76), (40, 80)], [(88, 60), (120, 44), (114, 62), (122, 76),
                                                                     (88, 80)]], PURPLE_DARK)
    figure(cv, C("C1121F"), C("6A040F"))
    draw(cv, [[(46, 26), (38, 6), (56, 20)], [(82, 26), (90, 6), (72, 20)]], GOLD_LIGHT, ow=3)
    eyes(cv, color=C("C1121F"))
    helmet(cv, C("6A040F"))


def _king(cv):
    draw(cv, [[(44, 56), (84, 56), (98, 110), (30, 110)]], RED)
    figure(cv, PURPLE, PURPLE_DARK)
    cv.fill([rect(60, 54, 68, 94)], GOLD)
    eyes(cv)
    draw(cv, [[(42, 24), (86, 24), (90, 6), (76, 16), (64, 2), (52, 16), (38, 6)]], GOLD, ow=3)
    cv.fill([circle(64, 16, 3)], RED)


def _santa(cv):
    figure(cv, RED, RED_DARK)
    cv.fill([rect(43, 78, 85, 84)], INK)
    draw(cv, [ellipse(64, 53, 16, 10)], WHITE, ow=3)
    eyes(cv, y=36)
    draw(cv, [[(42, 24), (86, 24), (96, 10), (64, 2)]], RED, ow=3)
    draw(cv, [rrect(40, 20, 88, 28, 4)], WHITE, ow=3)
    draw(cv, [circle(98, 10, 6)], WHITE, ow=3)
    draw(cv, stroke([(100, 100), (100, 64), (106, 58), (112, 64)], 6), WHITE, ow=2)


def _summer(cv):
    figure(cv, SKIN, C("06D6A0"))
    cv.fill([rect(43, 82, 85, 94)], C("06D6A0"))
    draw(cv, [rrect(48, 32, 62, 42, 4), rrect(66, 32, 80, 42, 4)], INK, ow=0)
    cv.fill(stroke([(62, 36), (66, 36)], 2), INK)
    draw(cv, [rrect(88, 76, 120, 86, 4), rrect(90, 84, 100, 100, 3)], BLUE, ow=3)
    draw(cv, [rrect(96, 68, 110, 78, 4)], ORANGE, ow=3)


def _skeleton(cv):
    figure(cv, INK, INK, face=CREAM, hands=CREAM)
    for y in (62, 70, 78):
        cv.fill([rrect(50, y, 78, y + 4, 2)], CREAM)
    cv.fill([rect(62, 58, 66, 90)], CREAM)
    cv.fill([circle(57, 36, 5), circle(71, 36, 5)], INK)
    cv.fill([[(64, 42), (61, 47), (67, 47)]], INK)
    for x in (56, 62, 68):
        cv.fill([rect(x, 50, x + 4, 54)], INK)


def _mech(cv):
    draw(cv, [rrect(44, 84, 60, 114, 4), rrect(68, 84, 84, 114, 4)], GREY_DARK)
    draw(cv, [rrect(18, 44, 36, 62, 4), rrect(92, 44, 110, 62, 4)], GREY_DARK)
    draw(cv, [rect(10, 48, 20, 56), rect(108, 48, 118, 56)], INK, ow=2)
    draw(cv, [rrect(30, 40, 98, 90, 12)], GREY)
    draw(cv, [rrect(46, 14, 82, 42, 8)], GREY_LIGHT)
    cv.fill([rrect(52, 24, 76, 32, 3)], RED)
    draw(cv, [circle(64, 64, 10)], CYAN, ow=3)


def _hero(cv):
    draw(cv, [[(44, 56), (84, 56), (100, 108), (28, 108)]], RED)
    figure(cv, BLUE, BLUE_DARK)
    draw(cv, [star(64, 72, 11, 5)], GOLD, ow=3)
    cv.fill([rrect(48, 32, 80, 42, 5)], INK)
    cv.fill([ellipse(57, 37, 3, 2.5), ellipse(71, 37, 3, 2.5)], WHITE)
    cv.fill([ellipse(64, 20, 20, 6, a0=math.pi, a1=2 * math.pi)], INK)


SKINS = {
    201: _recruit, 202: _sign, 203: _camo(C("5B8E3E"), C("2F4F1F")), 204: _camo(C("D4A373"), C("8B6B3D")),
    205: _police, 206: _ninja, 207: _pirate, 208: _astronaut, 209: _knight, 210: _robot, 211: _dragon,
    212: _king, 301: _santa, 302: _summer, 303: _skeleton, 304: _mech, 305: _hero,
}
NUMBERS = {}


def load_shop_numbers():
    import csv
    with open(os.path.join(ROOT, "data", "tables", "ShopData.csv"), encoding="utf-8", newline="") as f:
        for row in csv.DictReader(f):
            NUMBERS[int(row["ID"])] = int(row["Number"])


# ---------------------------------------------------------------- skills


def badge(cv, color, dark, cx=64, cy=64, r=58):
    draw(cv, [circle(cx, cy, r)], dark, ow=4)
    cv.fill([circle(cx, cy - 3, r - 7)], color)


BOLT = [(70, 14), (36, 70), (60, 70), (50, 114), (92, 52), (67, 52), (80, 14)]


def bolt(cv, s=1.0, dx=0.0, dy=0.0, color=GOLD):
    draw(cv, xform([BOLT], dx=dx, dy=dy, sx=s, ox=64, oy=64), color, ow=3)


def cloud(cv, cx, cy, s=1.0, color=WHITE):
    parts = [circle(cx - 22 * s, cy + 4 * s, 14 * s), circle(cx, cy - 6 * s, 20 * s),
             circle(cx + 22 * s, cy + 4 * s, 14 * s), rrect(cx - 34 * s, cy, cx + 34 * s, cy + 18 * s, 9 * s)]
    draw(cv, parts, color, ow=3)


def stink_bomb(cv, cx, cy, s=1.0):
    parts = [ellipse(cx, cy + 14 * s, 24 * s, 10 * s), ellipse(cx, cy + 2 * s, 18 * s, 9 * s),
             ellipse(cx, cy - 9 * s, 12 * s, 7 * s), [(cx - 4 * s, cy - 14 * s), (cx + 6 * s, cy - 26 * s),
                                                      (cx + 6 * s, cy - 12 * s)]]
    draw(cv, parts, BROWN, ow=3)
    cv.fill([ellipse(cx - 8 * s, cy + 10 * s, 5 * s, 3 * s)], C("B07A54"))
    cv.fill([circle(cx - 6 * s, cy + 2 * s, 3 * s), circle(cx + 6 * s, cy + 2 * s, 3 * s)], WHITE)


def skill_instigate(cv):
    badge(cv, ORANGE, C("D9652B"))
    for dy in (-18, 10):
        draw(cv, stroke([(36, 74 + dy), (64, 46 + dy), (92, 74 + dy)], 14), WHITE, ow=3)


def skill_lightning(cv):
    badge(cv, BLUE, BLUE_DARK)
    bolt(cv, 0.78, dy=-2)


def skill_shit(cv):
    badge(cv, C("7BC950"), C("4E9A2E"))
    stink_bomb(cv, 64, 70, 1.2)
    for x in (40, 64, 88):
        cv.fill(stroke([(x, 34), (x - 5, 26), (x + 3, 18), (x - 2, 10)], 4), C("FFFFFF", 200))


def skill_truck(cv):
    badge(cv, C("F4A261"), C("D17A34"))
    draw(cv, [rrect(18, 46, 76, 84, 4)], RED)
    draw(cv, [[(74, 56), (98, 56), (110, 70), (110, 84), (74, 84)]], RED)
    cv.fill([[(80, 60), (96, 60), (104, 72), (80, 72)]], SKY)
    draw(cv, [circle(36, 88, 10), circle(94, 88, 10)], INK, ow=2)
    cv.fill([circle(36, 88, 4), circle(94, 88, 4)], GREY_LIGHT)


def skill_thunder(cv):
    badge(cv, PURPLE, PURPLE_DARK)
    bolt(cv, 0.5, dx=-16, dy=22)
    bolt(cv, 0.5, dx=16, dy=26)
    cloud(cv, 64, 44, 1.1, GREY_LIGHT)


def skill_shitrain(cv):
    badge(cv, C("5BAA8E"), C("3B7F67"))
    for x, y in ((42, 82), (64, 94), (86, 80)):
        stink_bomb(cv, x, y, 0.55)
    cloud(cv, 64, 42, 1.1, GREY_LIGHT)


def skill_tank(cv):
    badge(cv, C("6A994E"), C("466B32"))
    draw(cv, [rrect(58, 46, 116, 54, 3)], C("4A6B36"))
    draw(cv, [rrect(38, 40, 80, 62, 10)], C("4A6B36"))
    draw(cv, [rrect(16, 58, 112, 76, 6)], C("587C3F"))
    draw(cv, [rrect(14, 74, 114, 96, 11)], INK, ow=0)
    cv.fill([circle(x, 85, 6) for x in (28, 46, 64, 82, 100)], GREY)


SKILLS = {
    "Icon_Skill_Instigate": skill_instigate, "Icon_Skill_Lightning": skill_lightning,
    "Icon_Skill_Shit": skill_shit, "Icon_Skill_Truck": skill_truck, "Icon_Skill_Thunder": skill_thunder,
    "Icon_Skill_ShitRain": skill_shitrain, "Icon_Skill_Tank": skill_tank,
}


# ---------------------------------------------------------------- coins, boxes, score


def coin(cv, cx, cy, r, ow=4):
    draw(cv, [circle(cx, cy, r)], GOLD_DARK, ow=ow)
    cv.fill([circle(cx, cy - r * 0.06, r * 0.86)], GOLD)
    cv.fill(ring(cx, cy - r * 0.06, r * 0.7, r * 0.6), GOLD_DARK, keep_orientation=True)
    cv.fill([star(cx, cy - r * 0.06, r * 0.42, r * 0.18)], GOLD_DARK)
    cv.fill([ellipse(cx - r * 0.42, cy - r * 0.45, r * 0.16, r * 0.1, rot=-0.7)], C("FFFFFF", 200))


def coin_side(cv, cx, cy, rx, ry, h):
    """A coin lying flat, seen from the front: for stacks and piles."""
    draw(cv, [ellipse(cx, cy + h, rx, ry), rect(cx - rx, cy, cx + rx, cy + h)], GOLD_DARK, ow=3)
    draw(cv, [ellipse(cx, cy, rx, ry)], GOLD, ow=3)
    cv.fill([ellipse(cx, cy, rx * 0.6, ry * 0.55)], GOLD_LIGHT)


def coin_small(cv):
    for i in range(3):
        coin_side(cv, 64, 92 - i * 16, 40, 14, 12)
    coin(cv, 88, 44, 26)


def coin_big(cv):
    for row, (count, y) in enumerate(((5, 104), (4, 86), (3, 68), (2, 50))):
        for i in range(count):
            coin_side(cv, 64 + (i - (count - 1) / 2) * 25, y, 15, 6, 9)
    coin(cv, 64, 38, 24)


def red_package(cv):
    draw(cv, [rrect(26, 14, 102, 116, 10)], RED)
    draw(cv, [[(26, 22), (26, 52), (64, 66), (102, 52), (102, 22)]], RED_DARK, ow=3)
    draw(cv, [circle(64, 62, 13)], GOLD, ow=3)
    cv.fill([rrect(59, 57, 69, 67, 2)], GOLD_DARK)


def open_package(cv):
    draw(cv, [rrect(26, 40, 102, 116, 10)], RED)
    draw(cv, [[(26, 52), (64, 10), (102, 52)]], RED_DARK, ow=3)
    coin(cv, 64, 48, 22)
    draw(cv, [[(26, 60), (64, 82), (102, 60), (102, 108), (26, 108)]], RED, ow=0)
    cv.fill(stroke([(26, 60), (64, 82), (102, 60)], 4), INK)


def score_y(cv):
    draw(cv, [[(64, 8), (112, 64), (64, 120), (16, 64)]], GOLD, ow=5)
    cv.fill([[(64, 22), (88, 50), (64, 50)]], GOLD_LIGHT)
    cv.fill([[(64, 106), (96, 64), (64, 64)]], GOLD_DARK)


def arrow(cv, up, color):
    if up:
        pts = [(64, 10), (116, 62), (84, 62), (84, 116), (44, 116), (44, 62), (12, 62)]
    else:
        pts = [(64, 118), (116, 66), (84, 66), (84, 12), (44, 12), (44, 66), (12, 66)]
    draw(cv, [pts], color, ow=5)


# ---------------------------------------------------------------- interface


def button(cv, color, dark, w, h):
    """Wide button: a darker lip at the bottom reads as a press-able slab."""
    r = h * 0.32
    draw(cv, [rrect(4, 4, w - 4, h - 4, r)], dark, ow=4)
    cv.fill([rrect(6, 6, w - 6, h - 14, r - 2)], color)
    cv.fill([rrect(16, 10, w - 16, h * 0.36, r * 0.5)], C("FFFFFF", 70))


def frame(cv, fill_col, border, size, r=20, ow=6):
    draw(cv, [rrect(ow, ow, size - ow, size - ow, r)], border, ow=ow)
    cv.fill([rrect(ow * 2.2, ow * 2.2, size - ow * 2.2, size - ow * 2.2, r - ow)], fill_col)


def padlock(cv, cx, cy, s=1.0, color=GREY_LIGHT):
    draw(cv, stroke(ellipse(cx, cy - 8 * s, 14 * s, 16 * s, a0=math.pi, a1=2 * math.pi), 7 * s), GREY_DARK,
         ow=3)
    draw(cv, [rrect(cx - 22 * s, cy - 8 * s, cx + 22 * s, cy + 26 * s, 6 * s)], color, ow=3)
    cv.fill([circle(cx, cy + 6 * s, 5 * s), rect(cx - 2 * s, cy + 6 * s, cx + 2 * s, cy + 16 * s)], INK)


def check(cv, cx, cy, s=1.0, color=WHITE):
    draw(cv, stroke([(cx - 22 * s, cy), (cx - 6 * s, cy + 16 * s), (cx + 24 * s, cy - 16 * s)], 12 * s),
         color, ow=3)


def ui_frame_lock(cv):
    frame(cv, C("C5CCD4"), GREY_DARK, 160)


def ui_frame_unlock(cv):
    frame(cv, C("EAF3FF"), BLUE, 160)


def ui_frame_equip(cv):
    frame(cv, C("E7F8EC"), GREEN, 160)
    draw(cv, [circle(134, 26, 18)], GREEN, ow=3)
    check(cv, 134, 26, 0.55)


def ui_panel(cv):
    draw(cv, [rrect(8, 8, 248, 248, 36)], BLUE_DARK, ow=6)
    cv.fill([rrect(20, 20, 236, 236, 26)], CREAM)


def ui_title_bar(cv):
    draw(cv, [rrect(6, 6, 378, 90, 30)], ORANGE, ow=5)
    cv.fill([rrect(16, 12, 368, 40, 14)], C("FFFFFF", 60))


def ui_close(cv):
    draw(cv, [circle(48, 48, 40)], RED_DARK, ow=4)
    cv.fill([circle(48, 45, 34)], RED)
    draw(cv, stroke([(34, 31), (62, 59)], 10) + stroke([(62, 31), (34, 59)], 10), WHITE, ow=3)


def ui_sign_day(fill_col, border):
    def f(cv):
        draw(cv, [rrect(6, 6, 154, 186, 18)], border, ow=5)
        cv.fill([rrect(14, 14, 146, 178, 12)], fill_col)
    return f


def ui_pill_dark(cv):
    # Translucent dark pill for counters and tracks over the road; nine-patch border 30.
    cv.fill([rrect(2, 2, 126, 62, 30)], C("FFFFFF", 70))
    cv.fill([rrect(5, 5, 123, 59, 27)], C("1E2233", 190))


def ui_bar_fill(cv):
    # White pill (tinted in use) with a soft top light; nine-patch border 16.
    cv.fill([rrect(1, 1, 63, 31, 15)], WHITE)
    cv.fill([rrect(8, 4, 56, 12, 4)], C("FFFFFF", 120))


def ui_card(cv):
    # White card with the dark rim, tinted in use (the rim stays dark); nine-patch border 40.
    draw(cv, [rrect(5, 5, 155, 155, 30)], WHITE, ow=5)
    cv.fill([rrect(12, 12, 148, 50, 18)], C("FFFFFF", 90))


def ui_frame_select(cv):
    # Rounded band for a chosen card, tinted in use, with dark edges; hollow inside (nine-patch
    # border 40), so the card under it shows whole.
    outer, inner = rrect(2, 2, 158, 158, 33), rrect(21, 21, 139, 139, 15)
    cv.fill([outer, inner[::-1] if signed_area(inner) * signed_area(outer) > 0 else inner], INK,
            keep_orientation=True)
    outer, inner = rrect(5, 5, 155, 155, 30), rrect(18, 18, 142, 142, 18)
    cv.fill([outer, inner[::-1] if signed_area(inner) * signed_area(outer) > 0 else inner], WHITE,
            keep_orientation=True)


def ui_disc(cv):
    # White disc with the dark rim, tinted in use: level badges, counters, dots.
    draw(cv, [circle(64, 64, 57)], WHITE, ow=5)
    cv.fill([ellipse(64, 40, 36, 16)], C("FFFFFF", 90))


def ui_restart(cv):
    # A circular arrow: most of a ring with an arrow head at its open end.
    arc = ellipse(64, 66, 38, 38, a0=-0.9, a1=4.0, n=60)
    draw(cv, stroke(arc, 14), WHITE, ow=4)
    ex, ey = 64 + 38 * math.cos(-0.9), 66 + 38 * math.sin(-0.9)
    draw(cv, [[(ex - 24, ey - 6), (ex + 18, ey - 20), (ex + 10, ey + 24)]], WHITE, ow=4)


def ui_squad(cv):
    # Three soldiers' heads and shoulders, the middle one in front.
    for cx, col in ((36, SKY), (92, SKY), (64, BLUE)):
        s = 1.0 if cx == 64 else 0.82
        cy = 74 if cx == 64 else 66
        draw(cv, [rrect(cx - 26 * s, cy + 6 * s, cx + 26 * s, cy + 46 * s, 18 * s)], col, ow=4)
        draw(cv, [circle(cx, cy - 10 * s, 20 * s)], SKIN, ow=4)
        cv.fill([rrect(cx - 22 * s, cy - 34 * s, cx + 22 * s, cy - 16 * s, 8 * s)], GREEN_DARK)


def ui_circle(cv):
    cv.fill([circle(128, 128, 126)], WHITE)


def ui_needle(cv):
    draw(cv, [[(32, 4), (50, 150), (32, 170), (14, 150)]], RED)
    draw(cv, [circle(32, 150, 12)], GOLD, ow=3)


def ui_glow(cv):
    for i in range(24):
        r = 126 * (1 - i / 24)
        cv.fill([circle(128, 128, r)], C("FFF3B0", 14))


def ui_cup(cv):
    draw(cv, stroke(ellipse(40, 52, 18, 20, a0=math.pi / 2, a1=3 * math.pi / 2), 8) +
         stroke(ellipse(88, 52, 18, 20, a0=-math.pi / 2, a1=math.pi / 2), 8), GOLD_DARK, ow=3)
    draw(cv, [rrect(50, 92, 78, 100, 2), rrect(36, 100, 92, 118, 5)], GOLD_DARK, ow=3)
    draw(cv, [[(32, 20), (96, 20), (92, 60), (76, 84), (70, 94), (58, 94), (52, 84), (36, 60)]], GOLD, ow=4)
    cv.fill([star(64, 50, 14, 6)], GOLD_LIGHT)


def ui_ad(cv):
    draw(cv, [rrect(12, 30, 88, 98, 12)], WHITE, ow=4)
    draw(cv, [[(88, 54), (118, 36), (118, 92), (88, 74)]], WHITE, ow=4)
    cv.fill([[(40, 48), (66, 64), (40, 80)]], RED)


def ui_gear(cv):
    pts = []
    for i in range(48):
        t = 2 * math.pi * i / 48
        r = 52 if (i // 3) % 2 == 0 else 40
        pts.append((64 + r * math.cos(t + 0.2), 64 + r * math.sin(t + 0.2)))
    draw(cv, [pts], GREY_LIGHT, ow=4)
    draw(cv, [circle(64, 64, 16)], GREY_DARK, ow=3)


def ui_wheel(cv):
    cols = [RED, GOLD, BLUE, GREEN, PURPLE, ORANGE]
    draw(cv, [circle(64, 64, 56)], WHITE, ow=5)
    for i, col in enumerate(cols):
        a0 = -math.pi / 2 + i * math.pi / 3
        cv.fill([[(64, 64)] + ellipse(64, 64, 50, 50, a0=a0, a1=a0 + math.pi / 3)], col)
    draw(cv, [circle(64, 64, 10)], WHITE, ow=3)
    draw(cv, [[(54, 0), (74, 0), (64, 20)]], RED, ow=3)


def ui_calendar(cv):
    draw(cv, [rrect(14, 22, 114, 116, 12)], WHITE, ow=4)
    cv.fill([rrect(18, 26, 110, 50, 8)], RED)
    draw(cv, [rrect(34, 10, 42, 34, 4), rrect(86, 10, 94, 34, 4)], GREY_DARK, ow=3)
    number(cv, "7", 64, 82, 38, RED, INK)


def ui_cart(cv):
    draw(cv, stroke([(8, 24), (26, 24), (40, 84), (102, 84)], 8), GREY_DARK, ow=3)
    draw(cv, [[(30, 34), (118, 34), (106, 72), (40, 72)]], ORANGE, ow=4)
    draw(cv, [circle(48, 102, 10), circle(96, 102, 10)], GREY_DARK, ow=3)


def ui_sound(on):
    def f(cv):
        draw(cv, [[(14, 48), (38, 48), (70, 18), (70, 110), (38, 80), (14, 80)]], WHITE, ow=4)
        if on:
            for r in (18, 32):
                draw(cv, stroke(ellipse(76, 64, r, r, a0=-0.9, a1=0.9), 8), WHITE, ow=3)
        else:
            draw(cv, stroke([(84, 44), (116, 84)], 9) + stroke([(116, 44), (84, 84)], 9), RED, ow=3)
    return f


def ui_vibrate(cv):
    draw(cv, [rrect(40, 14, 88, 114, 10)], WHITE, ow=4)
    cv.fill([rrect(47, 24, 81, 96, 4)], SKY)
    for side in (-1, 1):
        x = 64 + side * 36
        draw(cv, stroke([(x, 40), (x + side * 10, 52), (x, 64), (x + side * 10, 76), (x, 88)], 5), WHITE,
             ow=2)


def ui_heart(cv):
    pts = []
    for i in range(96):
        t = 2 * math.pi * i / 96
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((64 + x * 3.3, 60 + y * 3.3))
    draw(cv, [pts], RED, ow=4)


def ui_shield(cv):
    pts = [(64, 10), (110, 26), (104, 74), (64, 118), (24, 74), (18, 26)]
    draw(cv, [pts], BLUE, ow=5)
    draw(cv, [star(64, 60, 22, 9)], WHITE, ow=3)


# ---------------------------------------------------------------- loading icons


def loading(draw_icon, bg, dark):
    def f(cv):
        badge(cv, bg, dark, 128, 128, 122)
        inner = Canvas(128, 128, cv.ss)
        # The icon is drawn on its own 128 canvas and pasted at twice the size: one set of shapes.
        draw_icon(inner)
        paste_scaled(cv, inner, 2)
    return f


def paste_scaled(dst, src, k):
    """Nearest-sample upscale of a supersampled canvas by an integer factor, composited over."""
    for j in range(dst.H):
        srow = src.rows[min(src.H - 1, j // k)]
        drow = dst.rows[j]
        for i in range(dst.W):
            so = (min(src.W - 1, i // k)) * 4
            a = srow[so + 3]
            if a == 0:
                continue
            do = i * 4
            if a == 255:
                drow[do : do + 4] = srow[so : so + 4]
            else:
                inv = 255 - a
                for c in range(4):
                    drow[do + c] = srow[so + c] + (drow[do + c] * inv + 127) // 255


LOADING = [
    (lambda cv: (_recruit(cv), number_pill(cv, "2", 64, 112)), GREEN, GREEN_DARK),
    (lambda cv: coin(cv, 64, 64, 44), ORANGE, C("D9652B")),
    (lambda cv: draw_weapon(cv, 105), BLUE, BLUE_DARK),
    (lambda cv: draw(cv, [star(64, 66, 46, 20)], GOLD, ow=5), PURPLE, PURPLE_DARK),
    (ui_shield, C("7BC950"), C("4E9A2E")),
    (lambda cv: bolt(cv, 0.8), C("3D405B"), INK),
    (red_package, GOLD, GOLD_DARK),
    (ui_heart, C("FFB5C2"), RED),
    (ui_cup, RED, RED_DARK),
]


# ---------------------------------------------------------------- catalogue


def simple(fn, w=128, h=128):
    def make():
        cv = Canvas(w, h)
        fn(cv)
        return cv
    return make


def catalogue():
    items = {}
    for item in range(101, 112):
        items["Icon_Weapon_%d" % item] = (lambda i: lambda: weapon_icon(i))(item)
    for item in list(range(201, 213)):
        items["Icon_Skin_%d" % item] = (lambda i: lambda: skin_icon(i))(item)
    for item in range(301, 306):
        items["Icon_Special_%d" % item] = (lambda i: lambda: special_icon(i))(item)
    for name, fn in SKILLS.items():
        items[name] = simple(fn)
    items["t_qian_1"] = simple(lambda cv: coin(cv, 64, 64, 56, ow=5))
    items["coin_small"] = simple(coin_small)
    items["coin_big"] = simple(coin_big)
    items["box_red_package"] = simple(red_package)
    items["box_open"] = simple(open_package)
    items["y"] = simple(score_y)
    items["y_l"] = simple(lambda cv: arrow(cv, True, GREEN))
    items["y_h"] = simple(lambda cv: arrow(cv, False, RED))
    for k, (fn, bg, dark) in enumerate(LOADING, 1):
        items["load_%d" % k] = simple(loading(fn, bg, dark), 256, 256)
    for name, color, dark in (("btn_green", GREEN, GREEN_DARK), ("btn_yellow", GOLD, GOLD_DARK),
                              ("btn_blue", BLUE, BLUE_DARK), ("btn_red", RED, RED_DARK),
                              ("btn_purple", PURPLE, PURPLE_DARK), ("btn_grey", GREY, GREY_DARK)):
        items[name] = simple((lambda c, d: lambda cv: button(cv, c, d, 320, 112))(color, dark), 320, 112)
    items["btn_close"] = simple(ui_close, 96, 96)
    items["frame_lock"] = simple(ui_frame_lock, 160, 160)
    items["frame_unlock"] = simple(ui_frame_unlock, 160, 160)
    items["frame_equip"] = simple(ui_frame_equip, 160, 160)
    items["panel_bg"] = simple(ui_panel, 256, 256)
    items["title_bar"] = simple(ui_title_bar, 384, 96)
    items["sign_day_true"] = simple(ui_sign_day(GOLD_LIGHT, ORANGE), 160, 192)
    items["sign_day_false"] = simple(ui_sign_day(CREAM, GREY), 160, 192)
    items["circle"] = simple(ui_circle, 256, 256)
    items["pill_dark"] = simple(ui_pill_dark, 128, 64)
    items["bar_fill"] = simple(ui_bar_fill, 64, 32)
    items["card"] = simple(ui_card, 160, 160)
    items["frame_select"] = simple(ui_frame_select, 160, 160)
    items["disc"] = simple(ui_disc, 128, 128)
    items["icon_restart"] = simple(ui_restart)
    items["icon_squad"] = simple(ui_squad)
    items["needle"] = simple(ui_needle, 64, 176)
    items["glow"] = simple(ui_glow, 256, 256)
    items["cup"] = simple(ui_cup)
    items["icon_lock"] = simple(lambda cv: padlock(cv, 64, 64, 1.6))
    items["icon_check"] = simple(lambda cv: check(cv, 64, 64, 1.9, GREEN))
    items["icon_ad"] = simple(ui_ad)
    items["icon_settings"] = simple(ui_gear)
    items["icon_roulette"] = simple(ui_wheel)
    items["icon_signin"] = simple(ui_calendar)
    items["icon_shop"] = simple(ui_cart)
    items["icon_sound_on"] = simple(ui_sound(True))
    items["icon_sound_off"] = simple(ui_sound(False))
    items["icon_vibrate"] = simple(ui_vibrate)
    return items


def special_icon(item):
    cv = Canvas(128, 128)
    SKINS[item](cv)
    number_pill(cv, str(NUMBERS[item]), 64, 112, color=PURPLE)
    return cv


def main(argv):
    load_shop_numbers()
    os.makedirs(OUT_DIR, exist_ok=True)
    wanted = set(argv)
    items = catalogue()
    unknown = wanted - set(items)
    if unknown:
        print("unknown picture(s): " + ", ".join(sorted(unknown)), file=sys.stderr)
        return 1
    for name in sorted(items):
        if wanted and name not in wanted:
            continue
        data = items[name]().encode()
        with open(os.path.join(OUT_DIR, name + ".png"), "wb") as f:
            f.write(data)
        print("Image/%s (%d bytes)" % (name, len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
