#!/usr/bin/python3
"""Draws the game's larger pictures: the title screen's background, logo,
credit lines and blinking call to press Enter or Start, the instructions,
the four win pictures, and the engine's embedded pictures (console buttons
and logo, preloader, the default font's glyph sheet). Writes them under
assets/.

    /usr/bin/python3 tools/make_screens.py
"""
import math

from PIL import Image, ImageDraw

import pixelart as px
from make_sprites import figure, orb_frame, tileset
from pixelart import CLEAR, PAL, PLAYERS, SHAPES

TITLE_COLOR = PAL["yellow"]


def title_bg():
    # A 32x32 tile of the arena's floor with a faint diamond lattice; the
    # backdrop repeats it and drifts it to the right.
    im = Image.new("RGBA", (32, 32), PAL["night"])
    d = im.load()
    for y in range(32):
        for x in range(32):
            if (x + y) % 16 == 0 or (x - y) % 16 == 0:
                d[x, y] = PAL["floor1"]
    for x, y in ((8, 8), (24, 24), (8, 24), (24, 8)):
        d[x, y] = PAL["floor2"]
    d[0, 0] = PAL["stone1"]
    d[16, 16] = PAL["stone1"]
    return im


def big_letters(text, scale, color, shade):
    """Text of the pixel font blown up, with a shade below and an outline."""
    w = px.text_width(text, 8) + 2
    small = Image.new("RGBA", (w, 9), CLEAR)
    px.draw_text(small, (0, 0), text, color)
    big = small.resize((w * scale, 9 * scale), Image.NEAREST)
    # Lower half of every letter in the shade tone: light from above.
    b = big.load()
    for y in range(big.size[1]):
        for x in range(big.size[0]):
            if b[x, y][3] and (y // scale) >= 4 and (y % scale) >= scale // 2:
                b[x, y] = shade
    return px.outline(px.outline(big), PAL["outline"])


def title_logo():
    im = Image.new("RGBA", (344, 116), CLEAR)
    word = big_letters("ZELVANE", 8, TITLE_COLOR, PAL["amber"])
    im.alpha_composite(word, ((344 - word.size[0]) // 2, 4))
    # The four players below the name, each with its orb.
    y = 84
    for i in range(4):
        x = 52 + i * 64
        im.alpha_composite(figure(i, "front", "stand").resize((32, 32), Image.NEAREST), (x, y - 4))
        im.alpha_composite(orb_frame(i, False), (x + 32, y + 12))
    return im


def credit(text_lines, width, color):
    im = Image.new("RGBA", (width, 40), CLEAR)
    y = 6
    for line, size, col in text_lines:
        px.draw_text_centered(im, width // 2, y, line, col, size, outline_color=PAL["outline"])
        y += size + 6
    return im


def press_start():
    # "PRESS ENTER" large, what the pads press below it; the second frame is
    # empty (the blink).
    frames = []
    for lit in (True, False):
        im = Image.new("RGBA", (155, 32), CLEAR)
        if lit:
            word = big_letters("PRESS ENTER", 2, PAL["white"], PAL["grey"])
            im.alpha_composite(word, ((155 - word.size[0]) // 2, 3))
            px.draw_text_centered(im, 155 // 2, 20, "OR START ON A PAD", PAL["white"], 8,
                                  outline_color=PAL["outline"])
        frames.append(im)
    return px.strip(frames)


CONTROLS = [
    ("ARROW KEYS", "SPACE"),
    ("W A S D", "Q"),
    ("T F G H", "Y"),
    ("I J K L", "U"),
]


def instructions():
    # It waits above the screen (at y = -256) until it drops in, so it is at
    # most 256 pixels tall; the press-start prompt then blinks below it.
    w, h = 336, 256
    im = Image.new("RGBA", (w, h), PAL["night"])
    d = ImageDraw.Draw(im)
    d.rectangle((0, 0, w - 1, h - 1), outline=PAL["outline"])
    d.rectangle((1, 1, w - 2, h - 2), outline=PAL["stone1"])
    px.draw_text_centered(im, w // 2, 5, "HOW TO PLAY", TITLE_COLOR, 16, outline_color=PAL["outline"])
    lines = [
        "Shoot your orb onto any goal: first to 3 points wins!",
        "Your own goal pulls your orb in, water sends orbs home,",
        "rockets stun players. Hold fire to strafe, let go to shoot.",
    ]
    y = 26
    for line in lines:
        px.draw_text_centered(im, w // 2, y, line, PAL["white"], 8)
        y += 10
    y = 60
    for i, (move, fire) in enumerate(CONTROLS):
        p = PLAYERS[i]
        d.rectangle((6, y, w - 7, y + 40), fill=p["dark"], outline=PAL["outline"])
        d.rectangle((7, y + 1, w - 8, y + 1), fill=p["main"])
        im.alpha_composite(figure(i, "front", "stand").resize((32, 32), Image.NEAREST), (10, y + 5))
        im.alpha_composite(orb_frame(i, False), (46, y + 12))
        px.draw_shape(im, 66, y + 16, SHAPES[i], 7, p["light"], border=PAL["outline"])
        px.draw_text(im, (82, y + 4), "PLAYER %d" % (i + 1), PAL["white"], 16, outline_color=PAL["outline"])
        px.draw_text(im, (82, y + 21), "MOVE  " + move, PAL["white"], 8)
        px.draw_text(im, (82, y + 30), "FIRE  " + fire, PAL["white"], 8)
        px.draw_text(im, (228, y + 21), "OR PAD %d:" % (i + 1), p["light"], 8)
        px.draw_text(im, (228, y + 30), "STICK, A", p["light"], 8)
        y += 45
    px.draw_text_centered(im, w // 2, 243, "ENTER OR START ON A PAD: PLAY", PAL["grey"], 8)
    return im


def win_picture(i):
    # The player's colour in a frame round a dark middle, where the text
    # stands out from its fill.
    p = PLAYERS[i]
    w, h = 224, 96
    im = Image.new("RGBA", (w, h), CLEAR)
    d = ImageDraw.Draw(im)
    d.rectangle((0, 0, w - 1, h - 1), fill=PAL["outline"])
    d.rectangle((2, 2, w - 3, h - 3), fill=p["main"])
    d.rectangle((2, 2, w - 3, 3), fill=p["light"])
    d.rectangle((6, 6, w - 7, h - 7), fill=PAL["outline"])
    d.rectangle((7, 7, w - 8, h - 8), fill=p["dark"])
    word = big_letters("PLAYER %d" % (i + 1), 3, PAL["white"], PAL["smoke"])
    im.alpha_composite(word, ((w - word.size[0]) // 2, 10))
    wins = big_letters("WINS!", 3, PAL["yellow"], PAL["gold"])
    im.alpha_composite(wins, ((w - wins.size[0]) // 2, 42))
    im.alpha_composite(figure(i, "front", "stand").resize((32, 32), Image.NEAREST), (12, 38))
    px.draw_shape(im, w - 36, 46, SHAPES[i], 20, p["light"], border=PAL["outline"])
    px.draw_text_centered(im, w // 2, 78, "ENTER OR START: PLAY AGAIN", PAL["white"], 8)
    return im


# ---------------------------------------------------------- engine pictures

def icon(rows):
    # 20x20 console buttons: a light glyph on a transparent ground, outlined.
    im = px.sprite(rows)
    return px.outline(im)


ICON_ROWS = {
    "play": ["....................", "....................", "....................", "......ww............",
             "......wwww..........", "......wwwwww........", "......wwwwwwww......", "......wwwwwwwwww....",
             "......wwwwwwwwwww...", "......wwwwwwwwwwww..", "......wwwwwwwwwwww..", "......wwwwwwwwwww...",
             "......wwwwwwwwww....", "......wwwwwwww......", "......wwwwww........", "......wwww..........",
             "......ww............", "....................", "....................", "...................."],
    "pause": ["....................", "....................", "....................", "....wwww....wwww....",
              "....wwww....wwww....", "....wwww....wwww....", "....wwww....wwww....", "....wwww....wwww....",
              "....wwww....wwww....", "....wwww....wwww....", "....wwww....wwww....", "....wwww....wwww....",
              "....wwww....wwww....", "....wwww....wwww....", "....wwww....wwww....", "....wwww....wwww....",
              "....wwww....wwww....", "....................", "....................", "...................."],
    "step": ["....................", "....................", "....................", "...ww........ww.....",
             "...wwww......ww.....", "...wwwwww....ww.....", "...wwwwwwww..ww.....", "...wwwwwwwww.ww.....",
             "...wwwwwwwwwwww.....", "...wwwwwwwwwwww.....", "...wwwwwwwwwwww.....", "...wwwwwwwwwwww.....",
             "...wwwwwwwww.ww.....", "...wwwwwwww..ww.....", "...wwwwww....ww.....", "...wwww......ww.....",
             "...ww........ww.....", "....................", "....................", "...................."],
    "output": ["....................", "....................", "...wwwwwwwwwwwwww...", "...wkkkkkkkkkkkkw...",
               "...wkwwwwwkkkkkkw...", "...wkkkkkkkkkkkkw...", "...wkwwwwwwwwkkkw...", "...wkkkkkkkkkkkkw...",
               "...wkwwwwkkkkkkkw...", "...wkkkkkkkkkkkkw...", "...wkwwwwwwwkkkkw...", "...wkkkkkkkkkkkkw...",
               "...wkwwwwwwwwwwkw...", "...wkkkkkkkkkkkkw...", "...wkwwkkkkkkkkkw...", "...wkkkkkkkkkkkkw...",
               "...wwwwwwwwwwwwww...", "....................", "....................", "...................."],
    "debug": ["....................", "....................", "......w......w......", ".......w....w.......",
              "........wwww........", ".......wwwwww.......", "...w..wwwwwwww..w...", "....wwwwwwwwwwww....",
              "......wwwwwwww......", "...wwwwwkkkkwwwww...", "......wwwwwwww......", "....wwwwwwwwwwww....",
              "...w..wwwkkwww..w...", "......wwwwwwww......", "....wwwwwwwwwwww....", "...w...wwwwww...w...",
              "........wwww........", "....................", "....................", "...................."],
    "visible": ["....................", "....................", "....................", "....................",
                "....................", "......wwwwwwww......", "....ww........ww....", "...w....bbbb....w...",
                "..w....bBBbbb....w..", ".w.....bBkkbb.....w.", ".w.....bbkkbb.....w.", "..w....bbbbbb....w..",
                "...w....bbbb....w...", "....ww........ww....", "......wwwwwwww......", "....................",
                "....................", "....................", "....................", "...................."],
    "hidden": ["....................", "....................", "....................", "....................",
               "....................", "....................", "....................", "....................",
               ".w................w.", "..w..............w..", "...ww..........ww...", ".....wwwwwwwwww.....",
               "...w...w....w...w...", "..w....w....w....w..", "......w......w......", "....................",
               "....................", "....................", "....................", "...................."],
}


def engine_logo(size):
    """The engine's emblem: a stone diamond with a V, its name below."""
    im = Image.new("RGBA", (size, size), CLEAR)
    d = ImageDraw.Draw(im)
    c = size / 2
    r = size * 0.36
    top = size * 0.08
    pts = [(c, top), (c + r, top + r), (c, top + 2 * r), (c - r, top + r)]
    d.polygon(pts, fill=PAL["outline"])
    inset = size * 0.03
    pts2 = [(c, top + inset), (c + r - inset, top + r), (c, top + 2 * r - inset), (c - r + inset, top + r)]
    d.polygon(pts2, fill=PAL["stone1"])
    d.polygon([(c, top + inset), (c + r - inset, top + r), (c, top + r), (c - r + inset, top + r)],
              fill=PAL["stone2"])
    s = size / 256.0
    v = [(c - 40 * s, top + r - 42 * s), (c - 18 * s, top + r - 42 * s), (c, top + r + 12 * s),
         (c + 18 * s, top + r - 42 * s), (c + 40 * s, top + r - 42 * s), (c + 8 * s, top + r + 48 * s),
         (c - 8 * s, top + r + 48 * s)]
    d.polygon(v, fill=PAL["yellow"], outline=PAL["outline"])
    scale = max(1, int(size / 64))
    word = big_letters("VORNIK", scale, PAL["white"], PAL["smoke"])
    im.alpha_composite(word, (int((size - word.size[0]) / 2), int(size - word.size[1] - size * 0.02)))
    return im


def preloader():
    w, h = 274, 362
    im = Image.new("RGBA", (w, h), PAL["night"])
    logo = engine_logo(256)
    im.alpha_composite(logo, ((w - 256) // 2, 24))
    px.draw_text_centered(im, w // 2, 300, "a 2D game engine", PAL["grey"], 8)
    d = ImageDraw.Draw(im)
    d.rectangle((37, 326, w - 38, 336), outline=PAL["stone2"])
    return im


def font_sheet():
    # The printable characters of the default font in one strip, 314x25.
    im = Image.new("RGBA", (314, 25), CLEAR)
    chars = "".join(chr(c) for c in range(32, 127))
    px.draw_text(im, (1, 2), chars[:64], PAL["white"], 8)
    px.draw_text(im, (1, 14), chars[64:], PAL["white"], 8)
    return im


def main():
    px.save(title_bg(), "graphics/titleBg.png")
    px.save(title_logo(), "graphics/titleLogo.png")
    px.save(credit([("MADE WITH", 8, PAL["grey"]), ("VORNIK", 16, PAL["white"])], 118, None),
            "graphics/titleJam.png")
    px.save(credit([("A GAME BY", 8, PAL["grey"]), ("THE ZELVANE TEAM", 16, PAL["white"])], 210, None),
            "graphics/titleAuthors.png")
    px.save(press_start(), "graphics/pressStart.png")
    px.save(instructions(), "graphics/instructions.png")
    for i in range(4):
        px.save(win_picture(i), "graphics/p%dWins.png" % i)
    for name, rows in ICON_ROWS.items():
        px.save(icon(rows), "graphics/debug/console_%s.png" % name)
    px.save(engine_logo(256), "graphics/debug/console_logo.png")
    px.save(preloader(), "graphics/preloader/vornik.png")
    px.save(font_sheet(), "font/04B_03__.ttf.png")


if __name__ == "__main__":
    main()
