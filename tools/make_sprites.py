#!/usr/bin/python3
"""Draws the game's sprite sheets: the four players, the rocket, the orbs,
the effects (explosion, smoke, splash, stars), the score counters, the tile
set and the lone wall picture. Writes them under assets/graphics/.

    /usr/bin/python3 tools/make_sprites.py
"""
import math
import random

from PIL import Image

import pixelart as px
from pixelart import CLEAR, PAL, PLAYERS, SHAPES

# ---------------------------------------------------------------- players
# A figure is a head, a body and legs; the helmet on top is the player's own
# shape (a dome, a pointed hat, a square helmet, a dome with antennae). The
# outline is added around the finished silhouette.

EMPTY = "................"

HELMETS = [
    # dome
    [EMPTY,
     "......PPPP......",
     "....PpPPPPPP....",
     "...PpPPPPPPPQ...",
     "...QQQQQQQQQQ..."],
    # pointed hat with a wide brim
    [".......pP.......",
     "......pPPQ......",
     ".....pPPPPQ.....",
     "....pPPPPPPQ....",
     "..QQQQQQQQQQQQ.."],
    # square helmet with a visor
    [EMPTY,
     "...QPPPPPPPPQ...",
     "...PpPPPPPPPP...",
     "...PpPPPPPPPP...",
     "...QkkkkkkkkQ..."],
    # dome with two antennae
    ["....y......y....",
     ".....Q....Q.....",
     "....PpPPPPPP....",
     "...PpPPPPPPPQ...",
     "...QQQQQQQQQQ..."],
]

FACES = {
    "front": ["....ssssssss....",
              "....ssksskss....",
              "....SssssssS...."],
    "back": ["....QQQQQQQQ....",
             "....kkkkkkkk....",
             "....SSSSSSSS...."],
    "left": ["....ssssssQQ....",
             "...sksssssQQ....",
             "....SsssssQ....."],
}

BODIES = {
    "front": ["...QPPPPPPPPQ...",
              "...sPPpPPPPPs...",
              "...SPPPPPPPPS...",
              "....kkkkkkkk...."],
    "back": ["...QPPPPPPPPQ...",
             "...sPPPPPPPPs...",
             "...SPPPPPPPPS...",
             "....kkkkkkkk...."],
    "left": ["....QPPPPPPQ....",
             "....PPpPPPPP....",
             "....PPsPPPPP....",
             "....kkkkkkkk...."],
}

LEGS = {
    "front": {
        "stand": ["....PPP..PPP....", "....QQQ..QQQ....", "....kkk..kkk...."],
        "a": ["....PPP..PPP....", "....kkk..QQQ....", ".........kkk...."],
        "b": ["....PPP..PPP....", "....QQQ..kkk....", "....kkk........."],
    },
    "left": {
        "stand": ["......PPPP......", "......QQQQ......", ".....kkkkk......"],
        "a": [".....PP..PP.....", "....QQ....QQ....", "...kk......kk..."],
        "b": ["......PPPP......", ".....QQ.QQ......", "....kk...kk....."],
    },
}


def figure(player_index, view, phase):
    """One 16x16 frame: view is front, back, left or right."""
    mirror = view == "right"
    base_view = "left" if mirror else view
    legs = LEGS["left" if base_view == "left" else "front"][phase]
    if base_view == "back" and phase != "stand":
        legs = LEGS["front"]["b" if phase == "a" else "a"]
    helmet = HELMETS[player_index]
    rows = list(helmet) + FACES[base_view] + BODIES[base_view] + legs + [EMPTY]
    im = px.sprite(rows, PLAYERS[player_index])
    if mirror:
        im = im.transpose(Image.FLIP_LEFT_RIGHT)
    return px.outline(im)


def player_sheet(i):
    # Frames: 0 front, 1 right, 2 back, 3 left (standing); 4-5 front walk,
    # 6-7 back walk, 8-9 left walk, 10-11 right walk.
    order = [("front", "stand"), ("right", "stand"), ("back", "stand"), ("left", "stand"),
             ("front", "a"), ("front", "b"), ("back", "a"), ("back", "b"),
             ("left", "a"), ("left", "b"), ("right", "a"), ("right", "b")]
    return px.strip([figure(i, v, p) for v, p in order])


# ----------------------------------------------------------------- rocket

ROCKET = [
    # frame 0: short flame, frame 1: long flame
    [EMPTY, EMPTY, EMPTY, EMPTY,
     ".....gg.........",
     "....gwwwwwwr....",
     "..yawwwwwwwrr...",
     "..yawwwwwwwrr...",
     "....gwwwwwwr....",
     ".....gg.........",
     EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY],
    [EMPTY, EMPTY, EMPTY, EMPTY,
     ".....gg.........",
     "...agwwwwwwr....",
     "yyaawwwwwwwrr...",
     ".yaawwwwwwwrr...",
     "...agwwwwwwr....",
     ".....gg.........",
     EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY],
]


def rocket_sheet():
    frames = []
    for rows in ROCKET:
        im = px.sprite(rows)
        # The flame is light, not a solid: it gets no outline.
        body = im.copy()
        b = body.load()
        for y in range(16):
            for x in range(16):
                if b[x, y] in (PAL["yellow"], PAL["amber"]):
                    b[x, y] = CLEAR
        shaped = px.outline(body)
        frames.append(px.overlay(shaped, im))
    return px.strip(frames)


# ------------------------------------------------------------------- orbs

def orb_frame(i, flash):
    p = PLAYERS[i]
    im = Image.new("RGBA", (16, 16), CLEAR)
    d = im.load()
    c = 7.5
    for y in range(16):
        for x in range(16):
            dist = math.hypot(x - c, y - c)
            if dist <= 5.6:
                # Lit from the top left.
                lit = ((x - c) * -0.7 + (y - c) * -0.7) / 5.6
                if flash:
                    col = PAL["white"] if lit > -0.2 else p["light"]
                else:
                    col = p["light"] if lit > 0.45 else p["main"] if lit > -0.45 else p["dark"]
                d[x, y] = col
    mark = p["dark"] if flash else PAL["white"]
    px.draw_shape(im, 6, 6, SHAPES[i], 4, mark)
    if not flash:
        d[5, 4] = PAL["white"]
    im = px.outline(im, PAL["white"] if flash else None)
    if flash:
        im = px.outline(im)
    return im


def orb_sheet(i):
    return px.strip([orb_frame(i, False), orb_frame(i, True)])


# ---------------------------------------------------------------- effects

def radial(size, frames, paint):
    out = []
    for f in range(frames):
        im = Image.new("RGBA", (size, size), CLEAR)
        paint(im, f)
        out.append(im)
    return px.strip(out)


def explosion_sheet():
    rng = random.Random(7)
    sparks = [(rng.uniform(0, 2 * math.pi), rng.uniform(0.6, 1.0)) for _ in range(10)]

    def paint(im, f):
        d = im.load()
        c = 11.5
        radius = [3.5, 6.5, 8.5, 9.5, 10.5, 11.0][f]
        hole = [0, 0, 2.5, 5.0, 7.5, 9.5][f]
        for y in range(24):
            for x in range(24):
                r = math.hypot(x - c, y - c)
                wobble = 0.8 * math.sin(5 * math.atan2(y - c, x - c) + f)
                if hole <= r <= radius + wobble:
                    t = (r - hole) / max(1.0, radius - hole)
                    if f <= 1:
                        col = PAL["white"] if t < 0.4 else PAL["yellow"] if t < 0.8 else PAL["amber"]
                    elif f <= 3:
                        col = PAL["yellow"] if t < 0.3 else PAL["amber"] if t < 0.6 else PAL["red"]
                    else:
                        col = PAL["smoke"] if t < 0.5 else PAL["grey"]
                        if (x + y + f) % 3 == 0:
                            continue  # the smoke thins out
                    d[x, y] = col
        if 1 <= f <= 3:
            for a, s in sparks:
                rr = (radius + 2) * s + f
                x, y = int(c + math.cos(a) * rr), int(c + math.sin(a) * rr)
                if 0 <= x < 24 and 0 <= y < 24:
                    d[x, y] = PAL["yellow"]

    return radial(24, 6, paint)


def smoke_sheet():
    # A launch puff, drawn for a rocket leaving to the right: it swells and
    # drifts back a little while it fades.
    def paint(im, f):
        d = im.load()
        puffs = [(5.5, 7.5), (8.5, 6.0), (8.0, 9.5), (11.0, 8.0)]
        grow = [1.4, 2.4, 3.0, 3.4, 3.6, 3.6][f]
        drift = -0.7 * f
        for y in range(16):
            for x in range(16):
                best = 99
                for cx, cy in puffs:
                    best = min(best, math.hypot(x - cx - drift, y - cy) / grow)
                if best <= 1.0:
                    if f >= 3 and (x * 3 + y * 5 + f) % (8 - f) == 0:
                        continue
                    if f >= 4 and (x + y) % 2 == 0:
                        continue
                    col = PAL["white"] if best < 0.45 and f < 3 else PAL["smoke"] if best < 0.8 else PAL["grey"]
                    a = 255 if f < 4 else 200
                    d[x, y] = col[:3] + (a,)

    return radial(16, 6, paint)


def splash_sheet():
    # Water thrown up in a crown, falling back.
    def paint(im, f):
        d = im.load()
        c = 7.5
        ring = [2.5, 4.5, 6.0, 7.0][f]
        for y in range(16):
            for x in range(16):
                r = math.hypot(x - c, (y - c) * 1.3)
                if abs(r - ring) < 1.0:
                    d[x, y] = PAL["foam"] if y < c else PAL["water2"]
                elif r < ring - 1.0 and f < 2:
                    d[x, y] = PAL["water1"]
        drops = [(7, 1), (3, 3), (12, 3), (1, 7), (14, 7)]
        for i, (x, y) in enumerate(drops):
            yy = y - 2 + f * 2 if f >= 2 else y - f
            if 0 <= yy < 16 and f >= 1:
                d[x, yy] = PAL["foam"]
                if yy + 1 < 16:
                    d[x, yy + 1] = PAL["water2"]

    return radial(16, 4, paint)


def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = rot + k * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def stars_sheet():
    from PIL import ImageDraw

    def paint(im, f):
        d = ImageDraw.Draw(im)
        t = f / 7.0
        burst = 3 + 11 * math.sin(min(1.0, t * 1.4) * math.pi / 2)
        for k in range(5):
            a = -math.pi / 2 + k * 2 * math.pi / 5 + t * 0.8
            cx, cy = 15.5 + math.cos(a) * burst, 15.5 + math.sin(a) * burst
            size = 3.2 if f < 6 else 2.2
            col = PAL["yellow"] if (k + f) % 2 == 0 else PAL["white"]
            if f == 7 and k % 2:
                continue
            d.polygon(star_points(cx, cy, size, size * 0.45), fill=col)
        if f < 3:
            r = 2 + f * 2
            d.polygon(star_points(15.5, 15.5, r + 2, r * 0.5, rot=-math.pi / 2 + f), fill=PAL["white"])

    out = []
    for f in range(8):
        im = Image.new("RGBA", (32, 32), CLEAR)
        paint(im, f)
        out.append(px.outline(im))
    return px.strip(out)


# --------------------------------------------------------- score counters

DIGITS = {
    "0": ["www", "w.w", "w.w", "w.w", "www"],
    "1": [".w.", "ww.", ".w.", ".w.", "www"],
    "2": ["www", "..w", "www", "w..", "www"],
    "3": ["www", "..w", "www", "..w", "www"],
}


def score_frame(i, value):
    p = PLAYERS[i]
    im = Image.new("RGBA", (15, 23), CLEAR)
    d = im.load()
    for y in range(23):
        for x in range(15):
            edge = x in (0, 14) or y in (0, 22)
            d[x, y] = PAL["outline"] if edge else p["dark"] if y > 20 else p["main"]
    for y in range(1, 22):
        d[1, y] = p["light"] if y < 21 else d[1, y]
    px.draw_shape(im, 5, 2, SHAPES[i], 5, PAL["white"])
    rows = DIGITS[str(value)]
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c == "w":
                for sy in range(2):
                    for sx in range(2):
                        d[4 + x * 2 + sx, 9 + y * 2 + sy] = PAL["white"]
    if value == 3:
        # A full house: the border turns gold.
        for y in range(23):
            for x in range(15):
                if x in (0, 14) or y in (0, 22):
                    d[x, y] = PAL["yellow"]
    return im


def score_sheet(i):
    return px.strip([score_frame(i, v) for v in range(4)])


# --------------------------------------------------------------- tile set
# One row of 8 tiles per kind (16x16 each, 128 pixels wide):
#   row 0: floor 0-3, water 4 (open), 5 (lip under a bank), boundary rail 6, wall 7
#   row 1: wall with its front face 8, wall top 9, goal pads 10-13, orb marks 14, 15
#   row 2: orb marks 16, 17, the collision markers of the editor 18 (solid),
#          19 (boundary), 20 (water), floor crack 21, 22, 23 (spare floor)
TILE = {
    "floor": [0, 1, 2, 3],
    "water": 4,
    "water_lip": 5,
    "rail": 6,
    "wall": 7,
    "wall_front": 8,
    "wall_top": 9,
    "goal": [10, 11, 12, 13],
    "orb_mark": [14, 15, 16, 17],
    "mark_solid": 18,
    "mark_boundary": 19,
    "mark_water": 20,
}


def floor_tile(seed):
    rng = random.Random(seed)
    im = Image.new("RGBA", (16, 16), PAL["floor1"])
    d = im.load()
    # Flagstones: a 16x16 slab with a darker seam at its bottom and right.
    for i in range(16):
        d[15, i] = PAL["floor0"]
        d[i, 15] = PAL["floor0"]
        d[0, i] = PAL["floor2"] if i < 15 else d[0, i]
        d[i, 0] = PAL["floor2"] if i < 15 else d[i, 0]
    for _ in range(6 + seed):
        x, y = rng.randrange(2, 14), rng.randrange(2, 14)
        d[x, y] = PAL["floor2"] if rng.random() < 0.5 else PAL["floor0"]
    if seed == 3:
        for x, y in ((4, 6), (5, 7), (6, 7), (7, 8), (8, 8), (9, 9)):
            d[x, y] = PAL["floor0"]
    return im


def water_tile(lip):
    im = Image.new("RGBA", (16, 16), PAL["water1"])
    d = im.load()
    for y in range(16):
        for x in range(16):
            if (y in (4, 5) and 2 <= (x + 3) % 8 <= 5) or (y in (11, 12) and 2 <= (x + 7) % 8 <= 5):
                d[x, y] = PAL["water2"] if y in (4, 11) else PAL["water0"]
    if lip:
        for x in range(16):
            d[x, 0] = PAL["water0"]
            d[x, 1] = PAL["water0"]
            d[x, 2] = PAL["foam"] if x % 4 else PAL["water2"]
    return im


def rail_tile():
    # A low barrier of posts and a striped bar: it holds the players back,
    # the orbs and the rockets pass over it.
    im = Image.new("RGBA", (16, 16), CLEAR)
    d = im.load()
    for x in range(16):
        for y in range(6, 10):
            d[x, y] = PAL["yellow"] if ((x + y) // 3) % 2 == 0 else PAL["ink"]
        d[x, 5] = PAL["outline"]
        d[x, 10] = PAL["outline"]
    for x in (2, 3, 12, 13):
        for y in range(4, 13):
            d[x, y] = PAL["stone2"] if x in (2, 12) else PAL["stone1"]
        d[x, 3] = PAL["outline"]
        d[x, 13] = PAL["outline"]
    for x in (1, 4, 11, 14):
        for y in range(4, 13):
            d[x, y] = PAL["outline"]
    return im


def wall_tile(front, top_edge=True):
    im = Image.new("RGBA", (16, 16), PAL["stone1"])
    d = im.load()
    face = 11 if front else 16
    for y in range(16):
        for x in range(16):
            if y >= face:
                d[x, y] = PAL["stone0"] if y < 15 else PAL["outline"]
                if y == face and (x % 8) in (0,):
                    d[x, y] = PAL["outline"]
            else:
                if x == 0 or (top_edge and y == 0):
                    d[x, y] = PAL["stone2"]
                elif x == 15:
                    d[x, y] = PAL["stone0"]
    # Stone courses on the top face.
    for x in range(1, 15):
        if face > 6:
            d[x, 6] = PAL["stone0"]
    for y in range(1, min(face, 16)):
        if y < 6:
            d[8, y] = PAL["stone0"]
        elif y > 6:
            d[4, y] = PAL["stone0"]
            d[12, y] = PAL["stone0"]
    d[1, 1] = PAL["stone3"]
    d[2, 1] = PAL["stone3"]
    d[1, 2] = PAL["stone3"]
    if front:
        for x in range(16):
            d[x, face - 1] = PAL["stone2"] if x % 2 == 0 else d[x, face - 1]
    return im


def goal_tile(i):
    p = PLAYERS[i]
    im = floor_tile(0)
    d = im.load()
    c = 7.5
    for y in range(16):
        for x in range(16):
            r = math.hypot(x - c, y - c)
            if 5.2 <= r <= 7.2:
                d[x, y] = p["main"] if r < 6.4 else p["dark"]
            elif r < 5.2:
                d[x, y] = PAL["night"]
    px.draw_shape(im, 6, 6, SHAPES[i], 4, p["light"])
    return im


def orb_mark_tile(i):
    p = PLAYERS[i]
    im = floor_tile(1)
    d = im.load()
    for (x, y) in ((3, 3), (12, 3), (3, 12), (12, 12)):
        for dx, dy in ((0, 0), (1, 0), (0, 1)):
            xx = x + (dx if x < 8 else -dx)
            yy = y + (dy if y < 8 else -dy)
            d[xx, yy] = p["main"]
    return im


def marker_tile(color, pattern):
    im = Image.new("RGBA", (16, 16), color[:3] + (150,))
    d = im.load()
    for y in range(16):
        for x in range(16):
            if pattern(x, y):
                d[x, y] = PAL["white"][:3] + (200,)
    return im


def tileset():
    tiles = [floor_tile(s) for s in range(4)]
    tiles += [water_tile(False), water_tile(True), rail_tile(), wall_tile(False), wall_tile(True),
              wall_tile(False, top_edge=False)]
    tiles += [goal_tile(i) for i in range(4)]
    tiles += [orb_mark_tile(i) for i in range(4)]
    tiles += [marker_tile(PAL["red"], lambda x, y: x == y or x == 15 - y),
              marker_tile(PAL["yellow"], lambda x, y: (x + y) % 6 < 2),
              marker_tile(PAL["water1"], lambda x, y: y % 5 == 2 and x % 4 < 2)]
    tiles += [floor_tile(3), floor_tile(2), floor_tile(1)]
    assert len(tiles) == 24
    sheet = Image.new("RGBA", (128, 48), CLEAR)
    for n, t in enumerate(tiles):
        # Floor-layer tiles are opaque; the rail and the markers keep their transparency.
        sheet.paste(t, ((n % 8) * 16, (n // 8) * 16))
    return sheet


def main():
    for i in range(4):
        px.save(player_sheet(i), "graphics/player%d.png" % i)
        px.save(orb_sheet(i), "graphics/p%dOrb.png" % i)
        px.save(score_sheet(i), "graphics/player%dScore.png" % i)
    px.save(rocket_sheet(), "graphics/rocket.png")
    px.save(explosion_sheet(), "graphics/Explosion.png")
    px.save(smoke_sheet(), "graphics/smoke.png")
    px.save(splash_sheet(), "graphics/Splash.png")
    px.save(stars_sheet(), "graphics/stars.png")
    px.save(tileset(), "graphics/Tileset.png")
    px.save(wall_tile(True), "graphics/wall.png")


if __name__ == "__main__":
    main()
