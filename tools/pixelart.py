"""Shared helpers of the picture generators: the game's one palette, sprites
drawn as rows of palette letters, automatic outlines and pixel text.

Needs python3-pil and python3-numpy (see tools/install-tools.sh).
"""
import os

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
FONT_FILE = os.path.join(ASSETS, "font", "04B_03__.ttf")


def rgb(h):
    return ((h >> 16) & 255, (h >> 8) & 255, h & 255, 255)


# The palette: every picture of the game takes its colours from here.
PAL = {
    "outline": rgb(0x1A1424),
    "ink": rgb(0x2B2235),
    "night": rgb(0x231D33),
    "floor0": rgb(0x2E2A40),
    "floor1": rgb(0x38334D),
    "floor2": rgb(0x453F5C),
    "stone0": rgb(0x3F3D58),
    "stone1": rgb(0x5E5C7C),
    "stone2": rgb(0x8D8BAB),
    "stone3": rgb(0xB9B7D0),
    "water0": rgb(0x183766),
    "water1": rgb(0x2A62A8),
    "water2": rgb(0x5FA8E0),
    "foam": rgb(0xBFE6FA),
    "skin": rgb(0xF0C48C),
    "skin_dark": rgb(0xC48A5C),
    "white": rgb(0xF4F1E8),
    "grey": rgb(0x9C9AB0),
    "yellow": rgb(0xFFD34D),
    "gold": rgb(0xFFBD3A),
    "amber": rgb(0xF59A23),
    "red": rgb(0xE0503A),
    "red_dark": rgb(0x8F2A28),
    "smoke": rgb(0xC9C6D8),
}

# Okabe-Ito colours, one per player, each with a light and a dark tone.
PLAYERS = [
    {"name": "blue", "main": rgb(0x0072B2), "light": rgb(0x56B4E9), "dark": rgb(0x004470)},
    {"name": "orange", "main": rgb(0xE69F00), "light": rgb(0xFFCB57), "dark": rgb(0x8F5F00)},
    {"name": "green", "main": rgb(0x009E73), "light": rgb(0x5FD6AE), "dark": rgb(0x005C43)},
    {"name": "pink", "main": rgb(0xCC79A7), "light": rgb(0xF0B3D5), "dark": rgb(0x7E4467)},
]

# The shape that marks each player besides the colour: a circle, a triangle,
# a square and a diamond (on the orbs, goals, score counters, win pictures
# and the instructions), matching the helmet shapes of the figures.
SHAPES = ["circle", "triangle", "square", "diamond"]

CLEAR = (0, 0, 0, 0)


def letters(player=None):
    """Palette letters of the ASCII sprites."""
    table = {
        ".": CLEAR,
        "O": PAL["outline"],
        "k": PAL["ink"],
        "s": PAL["skin"],
        "S": PAL["skin_dark"],
        "w": PAL["white"],
        "g": PAL["grey"],
        "G": PAL["stone1"],
        "l": PAL["smoke"],
        "y": PAL["yellow"],
        "a": PAL["amber"],
        "r": PAL["red"],
        "R": PAL["red_dark"],
        "b": PAL["water1"],
        "B": PAL["water2"],
        "f": PAL["foam"],
    }
    if player is not None:
        table["P"] = player["main"]
        table["p"] = player["light"]
        table["Q"] = player["dark"]
    return table


def sprite(rows, player=None):
    """An image of rows of palette letters (all rows the same length)."""
    width = len(rows[0])
    for r in rows:
        assert len(r) == width, (r, len(r), width)
    table = letters(player)
    im = Image.new("RGBA", (width, len(rows)), CLEAR)
    px = im.load()
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            px[x, y] = table[c]
    return im


def outline(im, color=None):
    """Adds a 1-pixel outline around every opaque shape (4-neighbourhood)."""
    color = color or PAL["outline"]
    src = im.load()
    out = im.copy()
    dst = out.load()
    w, h = im.size
    for y in range(h):
        for x in range(w):
            if src[x, y][3] != 0:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < w and 0 <= ny < h and src[nx, ny][3] == 255 and src[nx, ny] != color:
                    dst[x, y] = color
                    break
    return out


def overlay(base, top):
    out = base.copy()
    out.alpha_composite(top)
    return out


def font(size=8):
    return ImageFont.truetype(FONT_FILE, size)


def text_width(s, size=8):
    return int(font(size).getlength(s))


def draw_text(im, xy, s, color, size=8, shadow=None, outline_color=None):
    """Pixel text (no smoothing) with an optional drop shadow or outline."""
    layer = Image.new("RGBA", im.size, CLEAR)
    d = ImageDraw.Draw(layer)
    d.fontmode = "1"
    f = font(size)
    x, y = xy
    if outline_color is not None:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (-1, -1), (1, -1), (-1, 1)):
            d.text((x + dx, y + dy), s, font=f, fill=outline_color)
    if shadow is not None:
        d.text((x + 1, y + 1), s, font=f, fill=shadow)
    d.text((x, y), s, font=f, fill=color)
    im.alpha_composite(layer)


def draw_text_centered(im, cx, y, s, color, size=8, **kw):
    draw_text(im, (cx - text_width(s, size) // 2, y), s, color, size, **kw)


def shape_mask(shape, size):
    """A filled player shape as rows of booleans, size by size pixels."""
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            if shape == "circle":
                inside = dx * dx + dy * dy <= (size / 2.0) ** 2 - 0.5
            elif shape == "square":
                inside = True
            elif shape == "diamond":
                inside = abs(dx) + abs(dy) <= size / 2.0
            else:  # triangle, pointing up
                top = 0
                t = (y - top) / max(1.0, size - 1.0)
                inside = abs(dx) <= t * (size / 2.0) + 0.01
            row.append(inside)
        rows.append(row)
    return rows


def draw_shape(im, x0, y0, shape, size, color, border=None):
    px = im.load()
    mask = shape_mask(shape, size)
    for y in range(size):
        for x in range(size):
            if mask[y][x]:
                px[x0 + x, y0 + y] = color
    if border is not None:
        for y in range(-1, size + 1):
            for x in range(-1, size + 1):
                inside = 0 <= x < size and 0 <= y < size and mask[y][x]
                if inside:
                    continue
                near = any(
                    0 <= x + dx < size and 0 <= y + dy < size and mask[y + dy][x + dx]
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
                )
                if near:
                    px[x0 + x, y0 + y] = border


def strip(frames):
    """Frames side by side in one row."""
    w = sum(f.size[0] for f in frames)
    h = max(f.size[1] for f in frames)
    out = Image.new("RGBA", (w, h), CLEAR)
    x = 0
    for f in frames:
        out.paste(f, (x, 0))
        x += f.size[0]
    return out


def save(im, rel):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    im.save(path, optimize=True)
    return path
