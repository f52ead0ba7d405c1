#!/usr/bin/env python3
"""Draws the trainer's pictures into data/images/ (or into OUTPUT_FOLDER).

Usage: gen_pictures.py [OUTPUT_FOLDER]

  club-logo.png       41 x 80   the TOVIK club badge of the main window
  about-left.png     130 x 140  About window, left: a straight key sending
  about-right.png    130 x 140  About window, right: a headset and an antenna
  tovik-morse.png    256 x 256  application icon
  tovik-morse-48.png  48 x 48   application icon, small

Standard library only: a small scene rasteriser (shapes tested at several
sample points per pixel for smooth edges) and a PNG writer built on zlib and
struct. The hand-written tovik-morse.svg beside the PNGs is not made here.
"""

import os
import struct
import sys
import zlib


# --------------------------------------------------------------------------
# PNG
# --------------------------------------------------------------------------

def write_png(path, width, height, rgba_rows):
    """Writes 8-bit RGBA rows (each a bytes object of 4 * width) as a PNG file."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rgba_rows)  # filter type 0 on every row
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9))
           + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


# --------------------------------------------------------------------------
# Shapes: each knows its bounding box and whether it contains a point.
# Coordinates are in design units; the canvas scales them to pixels.
# --------------------------------------------------------------------------

class Circle:
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r
        self.box = (cx - r, cy - r, cx + r, cy + r)

    def contains(self, x, y):
        return (x - self.cx) ** 2 + (y - self.cy) ** 2 <= self.r * self.r


class Ellipse:
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.box = (cx - rx, cy - ry, cx + rx, cy + ry)

    def contains(self, x, y):
        return ((x - self.cx) / self.rx) ** 2 + ((y - self.cy) / self.ry) ** 2 <= 1.0


class RoundRect:
    def __init__(self, x0, y0, x1, y1, r=0.0):
        self.x0, self.y0, self.x1, self.y1, self.r = x0, y0, x1, y1, r
        self.box = (x0, y0, x1, y1)

    def contains(self, x, y):
        if not (self.x0 <= x <= self.x1 and self.y0 <= y <= self.y1):
            return False
        r = self.r
        cx = min(max(x, self.x0 + r), self.x1 - r)
        cy = min(max(y, self.y0 + r), self.y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


class Capsule:
    """A thick line with round ends: every point within r of the segment."""

    def __init__(self, x0, y0, x1, y1, r):
        self.x0, self.y0, self.x1, self.y1, self.r = x0, y0, x1, y1, r
        self.box = (min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r)
        self.dx, self.dy = x1 - x0, y1 - y0
        self.len2 = self.dx * self.dx + self.dy * self.dy or 1e-12

    def contains(self, x, y):
        t = ((x - self.x0) * self.dx + (y - self.y0) * self.dy) / self.len2
        t = min(1.0, max(0.0, t))
        px, py = self.x0 + t * self.dx - x, self.y0 + t * self.dy - y
        return px * px + py * py <= self.r * self.r


class Polygon:
    def __init__(self, points):
        self.points = points
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.box = (min(xs), min(ys), max(xs), max(ys))

    def contains(self, x, y):
        inside = False
        pts = self.points
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return inside


class Arc:
    """Part of a ring between radii r0 and r1, for the angles where the test holds."""

    def __init__(self, cx, cy, r0, r1, side):
        self.cx, self.cy, self.r0, self.r1, self.side = cx, cy, r0, r1, side
        self.box = (cx - r1, cy - r1, cx + r1, cy + r1)

    def contains(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        d2 = dx * dx + dy * dy
        return self.r0 * self.r0 <= d2 <= self.r1 * self.r1 and self.side(dx, dy)


def right_wedge(dx, dy):
    return dx > 0 and abs(dy) < dx * 0.9


def left_wedge(dx, dy):
    return dx < 0 and abs(dy) < -dx * 0.9


def upper_half(dx, dy):
    return dy <= 0


# --------------------------------------------------------------------------
# Paints: a fixed colour or a vertical/diagonal gradient.
# --------------------------------------------------------------------------

def hexcolor(h, alpha=255):
    h = h.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), alpha)


class Gradient:
    """Linear gradient from colour a at point p0 to colour b at point p1."""

    def __init__(self, p0, a, p1, b):
        self.p0, self.a, self.b = p0, hexcolor(a) if isinstance(a, str) else a, hexcolor(b) if isinstance(b, str) else b
        self.dx, self.dy = p1[0] - p0[0], p1[1] - p0[1]
        self.len2 = self.dx * self.dx + self.dy * self.dy

    def __call__(self, x, y):
        t = ((x - self.p0[0]) * self.dx + (y - self.p0[1]) * self.dy) / self.len2
        t = min(1.0, max(0.0, t))
        return tuple(self.a[i] + (self.b[i] - self.a[i]) * t for i in range(4))


class Canvas:
    """Collects shapes in painting order and renders them with supersampling."""

    def __init__(self, width, height, design_w, design_h, samples=4):
        self.width, self.height = width, height
        self.sx, self.sy = width / design_w, height / design_h
        self.samples = samples
        self.items = []

    def add(self, shape, paint):
        if isinstance(paint, str):
            paint = hexcolor(paint)
        self.items.append((shape, paint))

    def render(self):
        n = self.samples
        sw, sh = self.width * n, self.height * n
        # Premultiplied RGBA per sample point.
        buf = [[0.0, 0.0, 0.0, 0.0] for _ in range(sw * sh)]
        for shape, paint in self.items:
            x0, y0, x1, y1 = shape.box
            i0 = max(0, int(x0 * self.sx * n) - 1)
            i1 = min(sw, int(x1 * self.sx * n) + 2)
            j0 = max(0, int(y0 * self.sy * n) - 1)
            j1 = min(sh, int(y1 * self.sy * n) + 2)
            for j in range(j0, j1):
                y = (j + 0.5) / (self.sy * n)
                row = j * sw
                for i in range(i0, i1):
                    x = (i + 0.5) / (self.sx * n)
                    if not shape.contains(x, y):
                        continue
                    c = paint(x, y) if callable(paint) else paint
                    a = c[3] / 255.0
                    px = buf[row + i]
                    k = 1.0 - a
                    px[0] = c[0] * a + px[0] * k
                    px[1] = c[1] * a + px[1] * k
                    px[2] = c[2] * a + px[2] * k
                    px[3] = a + px[3] * k
        rows = []
        area = n * n
        for y in range(self.height):
            out = bytearray()
            for x in range(self.width):
                r = g = b = a = 0.0
                for j in range(n):
                    base = (y * n + j) * sw + x * n
                    for i in range(n):
                        px = buf[base + i]
                        r += px[0]
                        g += px[1]
                        b += px[2]
                        a += px[3]
                if a > 0:
                    out += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / area)))
                else:
                    out += b"\x00\x00\x00\x00"
            rows.append(bytes(out))
        return rows

    def save(self, path):
        write_png(path, self.width, self.height, self.render())


# --------------------------------------------------------------------------
# A 5 x 7 pixel font, only for the letters the pictures need.
# --------------------------------------------------------------------------

FONT = {
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
}


def draw_text(canvas, text, x, y, cell, paint):
    for ch in text:
        for r, line in enumerate(FONT[ch]):
            for c, bit in enumerate(line):
                if bit == "1":
                    canvas.add(RoundRect(x + c * cell, y + r * cell, x + (c + 1) * cell, y + (r + 1) * cell), paint)
        x += 6 * cell


MORSE = {"T": "-", "O": "---", "V": "...-", "I": "..", "K": "-.-", "M": "--"}


def draw_morse(canvas, pattern, x, y, dit, paint, gap=None):
    """Draws dits and dahs as round dots and capsules; returns the end x."""
    gap = dit if gap is None else gap
    r = dit / 2
    for mark in pattern:
        if mark == ".":
            canvas.add(Circle(x + r, y, r), paint)
            x += dit + gap
        elif mark == "-":
            canvas.add(Capsule(x + r, y, x + 3 * dit - r, y, r), paint)
            x += 3 * dit + gap
        else:
            x += 2 * dit
    return x


def morse_width(pattern, dit, gap=None):
    gap = dit if gap is None else gap
    return sum(dit if m == "." else 3 * dit for m in pattern) + gap * (len(pattern) - 1)


# --------------------------------------------------------------------------
# Colours
# --------------------------------------------------------------------------

NAVY = "#143a6b"
DEEP = "#0b2547"
GOLD = "#f2c245"
BRASS = "#d8a73a"
BRASS_DARK = "#96701f"
BRASS_LIGHT = "#f6dc8a"
WOOD = "#8a5526"
WOOD_DARK = "#5e3714"
WOOD_LIGHT = "#b47a40"
KNOB = "#1d1d22"
WHITE = "#ffffff"


def straight_key(c, x, y, s):
    """A brass straight key on a wooden base; (x, y) is the base's top left, s the scale."""
    # Base with a darker edge below for depth.
    c.add(RoundRect(x, y + 6 * s, x + 100 * s, y + 22 * s, 5 * s), WOOD_DARK)
    c.add(RoundRect(x, y, x + 100 * s, y + 17 * s, 5 * s), Gradient((0, y), WOOD_LIGHT, (0, y + 17 * s), WOOD))
    c.add(Capsule(x + 8 * s, y + 5 * s, x + 92 * s, y + 5 * s, 1.2 * s), (255, 255, 255, 40))
    # Pivot posts and the trunnion.
    c.add(RoundRect(x + 18 * s, y - 16 * s, x + 30 * s, y + 2 * s, 2 * s), BRASS_DARK)
    c.add(RoundRect(x + 20 * s, y - 16 * s, x + 28 * s, y + 2 * s, 2 * s), BRASS)
    c.add(Circle(x + 24 * s, y - 12 * s, 5 * s), BRASS_DARK)
    c.add(Circle(x + 24 * s, y - 12 * s, 2.5 * s), BRASS_LIGHT)
    # The contact post under the knob end.
    c.add(RoundRect(x + 66 * s, y - 8 * s, x + 74 * s, y + 2 * s, 1.5 * s), BRASS_DARK)
    c.add(Circle(x + 70 * s, y - 8 * s, 3 * s), (230, 230, 235, 255))
    # Lever, slightly raised at the knob end.
    c.add(Capsule(x + 8 * s, y - 10 * s, x + 84 * s, y - 15 * s, 3.6 * s), BRASS_DARK)
    c.add(Capsule(x + 8 * s, y - 11 * s, x + 84 * s, y - 16 * s, 2.6 * s), Gradient((0, y - 18 * s), BRASS_LIGHT, (0, y - 9 * s), BRASS))
    # Skirt and knob.
    c.add(Ellipse(x + 84 * s, y - 18 * s, 13 * s, 3.5 * s), "#3a3a42")
    c.add(RoundRect(x + 73 * s, y - 30 * s, x + 95 * s, y - 18 * s, 6 * s), Gradient((0, y - 30 * s), "#4a4a55", (0, y - 18 * s), KNOB))
    c.add(Ellipse(x + 84 * s, y - 29 * s, 10 * s, 3 * s), "#5c5c68")


def headset(c, cx, cy, s):
    """Headphones: a band over the top and two ear cups; (cx, cy) is the centre of the band's circle."""
    c.add(Arc(cx, cy, 26 * s, 32 * s, upper_half), "#2c2f36")
    c.add(Arc(cx, cy, 27.5 * s, 30.5 * s, upper_half), "#4b505b")
    for side in (-1, 1):
        ex = cx + side * 29 * s
        c.add(RoundRect(ex - 4 * s, cy - 4 * s, ex + 4 * s, cy + 8 * s, 2 * s), "#2c2f36")
        c.add(Ellipse(ex, cy + 12 * s, 10 * s, 14 * s), "#202228")
        c.add(Ellipse(ex - side * 3 * s, cy + 12 * s, 6 * s, 10 * s), "#575d6a")
        c.add(Ellipse(ex - side * 4 * s, cy + 10 * s, 2.5 * s, 4 * s), (255, 255, 255, 70))
    # The cord down to the plug.
    c.add(Capsule(cx + 29 * s, cy + 25 * s, cx + 18 * s, cy + 40 * s, 1.4 * s), "#202228")
    c.add(Capsule(cx + 18 * s, cy + 40 * s, cx + 4 * s, cy + 44 * s, 1.4 * s), "#202228")


def radio_waves(c, cx, cy, s, paint, count=3, wedge=right_wedge):
    for k in range(count):
        r = (7 + 7 * k) * s
        c.add(Arc(cx, cy, r, r + 2.6 * s, wedge), paint)


# --------------------------------------------------------------------------
# The pictures
# --------------------------------------------------------------------------

def club_logo(path):
    """A vertical pennant: the club name, a mast sending, and TOVIK in Morse."""
    w, h = 41, 80
    c = Canvas(w, h, w, h, samples=4)
    outline = [(0.5, 4), (4.5, 0.5), (36.5, 0.5), (40.5, 4), (40.5, 66), (20.5, 79.5), (0.5, 66)]
    inner = [(2.5, 5), (5.5, 2.5), (35.5, 2.5), (38.5, 5), (38.5, 65), (20.5, 77), (2.5, 65)]
    c.add(Polygon(outline), GOLD)
    c.add(Polygon(inner), Gradient((0, 0), "#1d4f8f", (0, 80), DEEP))
    draw_text(c, "TOVIK", 6, 6, 1, GOLD)
    # Mast with waves on both sides.
    c.add(Capsule(20.5, 22, 20.5, 37, 0.8), WHITE)
    c.add(Capsule(20.5, 30, 16.5, 37, 0.6), WHITE)
    c.add(Capsule(20.5, 30, 24.5, 37, 0.6), WHITE)
    c.add(Circle(20.5, 21.5, 1.4), GOLD)
    radio_waves(c, 20.5, 22, 0.55, GOLD, count=2)
    radio_waves(c, 20.5, 22, 0.55, GOLD, count=2, wedge=left_wedge)
    # TOVIK in Morse, one letter a row.
    y = 42.5
    for letter in "TOVIK":
        pattern = MORSE[letter]
        width = morse_width(pattern, 2.2, 1.6)
        draw_morse(c, pattern, 20.5 - width / 2, y, 2.2, WHITE, gap=1.6)
        y += 4.6
    c.save(path)


def about_left(path):
    """A straight key, sending: dits and dahs rise from the knob."""
    w, h = 130, 140
    c = Canvas(w, h, w, h, samples=3)
    c.add(RoundRect(0, 0, w, h, 10), Gradient((0, 0), "#dcecfb", (0, h), "#9cc3e6"))
    c.add(Ellipse(65, 122, 56, 7), (20, 40, 70, 60))
    straight_key(c, 14, 98, 1.0)
    # The sent characters drift up and away: T O V I K.
    y = 18
    x = 12
    for letter, paint in zip("TOVIK", [NAVY, "#1d5fa6", NAVY, "#1d5fa6", NAVY]):
        x = draw_morse(c, MORSE[letter], x, y, 5, paint, gap=4)
        x += 8
        if x > 100:
            x = 30
            y += 14
    radio_waves(c, 102, 60, 1.1, (20, 58, 107, 200), count=3)
    c.save(path)


def about_right(path):
    """A headset in front of a mast that sends."""
    w, h = 130, 140
    c = Canvas(w, h, w, h, samples=3)
    c.add(RoundRect(0, 0, w, h, 10), Gradient((0, 0), "#fff3d6", (0, h), "#f1c978"))
    # Lattice mast.
    c.add(Polygon([(88, 20), (76, 126), (100, 126)]), (80, 60, 20, 40))
    c.add(Capsule(88, 22, 78, 124, 1.4), "#5c4a2a")
    c.add(Capsule(88, 22, 98, 124, 1.4), "#5c4a2a")
    ys = [40, 60, 80, 100, 120]
    for k in range(len(ys) - 1):
        ya, yb = ys[k], ys[k + 1]
        xa_l, xa_r = 88 - (ya - 22) / 102 * 10, 88 + (ya - 22) / 102 * 10
        xb_l, xb_r = 88 - (yb - 22) / 102 * 10, 88 + (yb - 22) / 102 * 10
        c.add(Capsule(xa_l, ya, xb_r, yb, 0.8), "#7a6538")
        c.add(Capsule(xa_r, ya, xb_l, yb, 0.8), "#7a6538")
        c.add(Capsule(xb_l, yb, xb_r, yb, 0.8), "#7a6538")
    c.add(Circle(88, 18, 4), "#c0392b")
    radio_waves(c, 88, 18, 1.2, (192, 57, 43, 220), count=3)
    radio_waves(c, 88, 18, 1.2, (192, 57, 43, 220), count=2, wedge=left_wedge)
    c.add(Ellipse(45, 126, 38, 5), (60, 40, 10, 50))
    headset(c, 45, 78, 1.05)
    c.save(path)


def icon(path, size):
    """The application icon: a brass key under a line of Morse on a blue tile."""
    d = 256
    c = Canvas(size, size, d, d, samples=3 if size > 100 else 5)
    c.add(RoundRect(8, 8, 248, 248, 48), Gradient((0, 8), "#2a6ab3", (0, 248), DEEP))
    c.add(RoundRect(8, 8, 248, 128, 48), (255, 255, 255, 18))
    # K in Morse, dah dit dah, large and white.
    width = morse_width("-.-", 26, 16)
    draw_morse(c, "-.-", 128 - width / 2, 64, 26, WHITE, gap=16)
    c.add(Ellipse(128, 210, 100, 12), (0, 0, 0, 70))
    straight_key(c, 28, 178, 2.0)
    c.save(path)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, os.pardir, "data", "images")
    os.makedirs(out, exist_ok=True)
    club_logo(os.path.join(out, "club-logo.png"))
    about_left(os.path.join(out, "about-left.png"))
    about_right(os.path.join(out, "about-right.png"))
    icon(os.path.join(out, "tovik-morse.png"), 256)
    icon(os.path.join(out, "tovik-morse-48.png"), 48)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
