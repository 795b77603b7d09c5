#!/usr/bin/env python3
"""Draws the client's icons as PNG files.

The tray and window icon is a rounded tile with a ring and a tail; the toolbar and screenshot
tool icons are flat glyphs built from a few shape primitives (rounded rect, circle/ring, ellipse
outline, capsule, polygon, arc). Every icon is rasterised with supersampling and written as an RGBA PNG with zlib.

Usage: draw-icons.py OUTPUT_DIR
"""
import math
import os
import struct
import sys
import zlib

INK = (0x4A, 0x4F, 0x5A)      # dark grey strokes
ACCENT = (0x42, 0x81, 0xF4)   # accent blue
DANGER = (0xD9, 0x53, 0x4F)   # red for "stop"
PAPER = (0xFF, 0xFF, 0xFF)    # light page fill
MUTED = (0x6B, 0x72, 0x80)    # small, quiet controls
SUCCESS = (0x2E, 0x9E, 0x5B)  # green for "done"

STROKE = 3.0                  # stroke width for 32 px glyphs
STROKE_48 = 4.0               # stroke width for 48 px glyphs (shown at 24 px)


# ---------------------------------------------------------------------------
# Shape primitives. A shape is a function (x, y) -> bool telling whether a point,
# in pixel units of the icon (y pointing down), lies inside it.
# ---------------------------------------------------------------------------

def rounded_rect(x0, y0, x1, y1, radius):
    """A filled rectangle with rounded corners."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hw, hh = (x1 - x0) / 2, (y1 - y0) / 2

    def inside(x, y):
        qx = abs(x - cx) - (hw - radius)
        qy = abs(y - cy) - (hh - radius)
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) <= radius
    return inside


def circle(cx, cy, radius):
    """A filled disc."""
    return lambda x, y: math.hypot(x - cx, y - cy) <= radius


def ring(cx, cy, radius, width):
    """A circle outline of the given stroke width, centred on the radius."""
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) <= width / 2


def capsule(ax, ay, bx, by, width):
    """A thick line segment with round caps."""
    dx, dy = bx - ax, by - ay
    length_sq = dx * dx + dy * dy

    def inside(x, y):
        t = ((x - ax) * dx + (y - ay) * dy) / length_sq if length_sq else 0.0
        t = min(max(t, 0.0), 1.0)
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2
    return inside


def polygon(points):
    """A filled polygon (even-odd rule)."""
    edges = list(zip(points, points[1:] + points[:1]))

    def inside(x, y):
        hit = False
        for (x0, y0), (x1, y1) in edges:
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    return inside


def arc(cx, cy, radius, width, start, sweep):
    """A stroked circular arc with round caps.

    Angles are in degrees from the positive x axis; with y pointing down a positive sweep
    runs clockwise on screen.
    """
    end = start + sweep
    caps = [circle(*point_on_circle(cx, cy, radius, a), width / 2) for a in (start, end)]
    band = ring(cx, cy, radius, width)

    def inside(x, y):
        if any(cap(x, y) for cap in caps):
            return True
        if not band(x, y):
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx))
        return (angle - start) % 360 <= sweep
    return inside


def ellipse_outline(cx, cy, rx, ry, width):
    """An axis-aligned ellipse outline of the given stroke width, centred on the radii.

    The distance to the ellipse is estimated from its implicit function divided by the
    gradient length, which is accurate near the curve for moderate eccentricities.
    """
    def inside(x, y):
        u, v = (x - cx) / rx, (y - cy) / ry
        f = u * u + v * v - 1
        gradient = 2 * math.hypot(u / rx, v / ry)
        if gradient == 0:
            return False
        return abs(f) / gradient <= width / 2
    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def difference(shape, cut):
    """The points of shape that are not in cut."""
    return lambda x, y: shape(x, y) and not cut(x, y)


def polyline(points, width, closed=False):
    """Capsules along consecutive points: a stroked path with round joins."""
    pairs = list(zip(points, points[1:] + (points[:1] if closed else [])))
    return union(*(capsule(ax, ay, bx, by, width) for (ax, ay), (bx, by) in pairs))


def point_on_circle(cx, cy, radius, degrees):
    a = math.radians(degrees)
    return cx + radius * math.cos(a), cy + radius * math.sin(a)


# ---------------------------------------------------------------------------
# Rasterising and PNG output.
# ---------------------------------------------------------------------------

def render(size, supersample, paint):
    """Rasterises paint(x, y) -> rgb or None over a size x size canvas into PNG bytes.

    Each pixel's colour is the mean colour of its covered samples and its alpha the covered
    fraction, so edges are anti-aliased without darkening.
    """
    rows = []
    n = supersample * supersample
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(supersample):
                for sx in range(supersample):
                    rgb = paint(px + (sx + 0.5) / supersample, py + (sy + 0.5) / supersample)
                    if rgb is None:
                        continue
                    for i in range(3):
                        acc[i] += rgb[i]
                    acc[3] += 1
            if acc[3]:
                row += bytes(int(acc[i] / acc[3]) for i in range(3))
            else:
                row += b"\0\0\0"
            row.append(int(round(acc[3] / n * 255)))
        rows.append(bytes(row))
    return png(size, b"".join(rows))


def png(size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def layered(layers):
    """A paint function from (colour, shape) layers; later layers cover earlier ones."""
    def paint(x, y):
        for rgb, shape in reversed(layers):
            if shape(x, y):
                return rgb
        return None
    return paint


# ---------------------------------------------------------------------------
# Tray and window icon: 64 px, drawn in [-1, 1] coordinates.
# ---------------------------------------------------------------------------

TRAY_SIZE = 64
TRAY_SUPERSAMPLE = 4


def rounded_square_distance(x, y, half, radius):
    qx = abs(x) - (half - radius)
    qy = abs(y) - (half - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def tray_mark(x, y):
    """The ring with its tail, in [-1, 1] coordinates."""
    ring_hit = abs(math.hypot(x + 0.04, y + 0.04) - 0.42) <= 0.11
    # The tail of the mark: a short stroke towards the lower right.
    tx, ty = x - 0.38, y - 0.38
    along = (tx + ty) / math.sqrt(2)
    across = (tx - ty) / math.sqrt(2)
    return ring_hit or (abs(across) <= 0.1 and -0.2 <= along <= 0.18)


def tray_icon(tile_rgb, mark_rgb, outline_rgb):
    def paint(px, py):
        x = (px / TRAY_SIZE) * 2 - 1
        y = (py / TRAY_SIZE) * 2 - 1
        distance = rounded_square_distance(x, y, 0.94, 0.3)
        if distance > 0:
            return None
        if tray_mark(x, y):
            return mark_rgb
        return outline_rgb if distance > -0.07 else tile_rgb
    return render(TRAY_SIZE, TRAY_SUPERSAMPLE, paint)


# ---------------------------------------------------------------------------
# Toolbar glyphs: 32 px canvas unless noted. Horizontal and vertical strokes of width 3
# sit on half-pixel centres so that they cover whole pixel rows.
# ---------------------------------------------------------------------------

GLYPH_SUPERSAMPLE = 8


def arrow(direction):
    """A horizontal arrow, shaft plus open head; direction is -1 (left) or +1 (right)."""
    mid, y = 16.0, 16.5
    tip = mid + 9 * direction
    tail = mid - 9 * direction
    back = tip - 7 * direction
    return [(INK, union(capsule(tail, y, tip, y, STROKE),
                        polyline([(back, y - 7), (tip, y), (back, y + 7)], STROKE)))]


def cross(centre, reach, width, rgb):
    """An X whose arms reach `reach` pixels from the centre along both axes."""
    c = centre
    return [(rgb, union(capsule(c - reach, c - reach, c + reach, c + reach, width),
                        capsule(c - reach, c + reach, c + reach, c - reach, width)))]


def refresh():
    """A clockwise circular arrow with a gap at the upper right."""
    cx = cy = 16.0
    radius, start, sweep = 9.0, 20.0, 300.0
    end = start + sweep
    ex, ey = point_on_circle(cx, cy, radius, end)
    a = math.radians(end)
    tangent = (-math.sin(a), math.cos(a))       # direction of travel at the end of the arc
    normal = (math.cos(a), math.sin(a))         # outwards from the centre
    half, length = 5.5, 6.5
    head = polygon([
        (ex + normal[0] * half, ey + normal[1] * half),
        (ex + tangent[0] * length, ey + tangent[1] * length),
        (ex - normal[0] * half, ey - normal[1] * half),
    ])
    return [(ACCENT, union(arc(cx, cy, radius, STROKE, start, sweep - 8), head))]


def menu_bars():
    return [(INK, union(*(capsule(8, y, 24, y, STROKE) for y in (9.5, 16.5, 23.5))))]


def page():
    """A document sheet with a folded top-right corner."""
    left, top, right, bottom, fold = 7.5, 4.5, 24.5, 27.5, 9.0
    outline = [(left, top), (right - fold, top), (right, top + fold), (right, bottom), (left, bottom)]
    corner = [(right - fold, top), (right - fold, top + fold), (right, top + fold)]
    width = 2.5
    return [
        (PAPER, polygon(outline)),
        (INK, union(polyline(outline, width, closed=True), polyline(corner, width))),
    ]


def sign_out():
    """An open door frame on the left with an arrow leaving it to the right."""
    frame = polyline([(16.5, 6.5), (7.5, 6.5), (7.5, 25.5), (16.5, 25.5)], STROKE)
    y = 16.0
    shaft = capsule(12.5, y, 26.0, y, STROKE)
    head = polyline([(20.5, y - 5.5), (26.0, y), (20.5, y + 5.5)], STROKE)
    return [(INK, union(frame, shaft, head))]


# ---------------------------------------------------------------------------
# Screenshot tool icons: 48 px canvas, shown at 24 px on white buttons. Strokes are 4 px
# wide; horizontal and vertical ones sit on whole-pixel centres so they cover whole rows.
# ---------------------------------------------------------------------------

def stroked_rectangle():
    """The outline of a landscape rectangle with softly rounded corners."""
    return [(INK, polyline([(8, 12), (40, 12), (40, 36), (8, 36)], STROKE_48, closed=True))]


def stroked_ellipse():
    """The outline of a landscape ellipse."""
    return [(INK, ellipse_outline(24, 24, 16, 12, STROKE_48))]


def diagonal_line():
    """A straight stroke from the lower left to the upper right."""
    return [(ACCENT, capsule(10, 38, 38, 10, STROKE_48))]


def save_disk():
    """A diskette: a body with a clipped top-right corner, a shutter and a label."""
    body = [(9, 9), (32, 9), (39, 16), (39, 39), (9, 39)]
    shutter = polyline([(16, 9), (16, 19), (29, 19), (29, 9)], STROKE_48)
    label = rounded_rect(15, 27, 33, 39, 1.5)
    return [(INK, union(polyline(body, STROKE_48, closed=True), shutter, label))]


def check_mark():
    """A tick: a short stroke down to the right, then a long one up to the right."""
    return [(SUCCESS, polyline([(11, 25), (20, 34), (37, 15)], STROKE_48))]


def chevron_down():
    """A small downward chevron, as on a drop-down button."""
    return [(INK, polyline([(15, 19), (24, 28), (33, 19)], STROKE_48))]


GLYPHS = {
    "toolbar/go-previous.png": (32, arrow(-1)),
    "toolbar/go-next.png": (32, arrow(+1)),
    "toolbar/process-stop.png": (32, cross(16.0, 7.0, STROKE, DANGER)),
    "toolbar/view-refresh.png": (32, refresh()),
    "toolbar/navigation-supermenu.png": (32, menu_bars()),
    "toolbar/defaulticon.png": (32, page()),
    "file_48px.png": (32, page()),
    "toolbar/closetab.png": (16, cross(8.0, 3.5, 1.5, MUTED)),
    "singout.png": (32, sign_out()),
    "screenshot/rectangle_stroked_48px.png": (48, stroked_rectangle()),
    "screenshot/ellipse_stroked_48px.png": (48, stroked_ellipse()),
    "screenshot/line_blue_48px.png": (48, diagonal_line()),
    "screenshot/save_48px.png": (48, save_disk()),
    "screenshot/delete_sign_48px.png": (48, cross(24.0, 11.0, STROKE_48, DANGER)),
    "screenshot/checkmark_48px.png": (48, check_mark()),
    "screenshot/expand_arrow_48px.png": (48, chevron_down()),
}

TRAY_ICONS = {
    "windowstrayicon/windowsWhite.png": ((255, 255, 255), (52, 58, 70), (120, 128, 140)),
    "windowstrayicon/windowsBlue.png": ((66, 129, 244), (255, 255, 255), (40, 96, 200)),
}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    out = sys.argv[1]
    for name, colours in TRAY_ICONS.items():
        write(os.path.join(out, name), tray_icon(*colours))
    for name, (size, layers) in GLYPHS.items():
        write(os.path.join(out, name), render(size, GLYPH_SUPERSAMPLE, layered(layers)))


if __name__ == "__main__":
    main()
