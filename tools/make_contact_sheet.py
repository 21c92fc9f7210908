#!/usr/bin/python3
"""Composes every sprite sheet (at 4x), the tile set and both levels (drawn
from their tile-map files, at 2x) into docs/contact-sheet.png, so the art
can be looked at in one place.

    /usr/bin/python3 tools/make_contact_sheet.py
"""
import os
import xml.etree.ElementTree as ET

from PIL import Image

import pixelart as px
from pixelart import CLEAR, PAL

SHEETS = [
    "player0", "player1", "player2", "player3", "p0Orb", "p1Orb", "p2Orb", "p3Orb", "rocket",
    "player0Score", "player1Score", "player2Score", "player3Score", "Explosion", "smoke", "Splash", "stars",
    "Tileset", "wall", "pressStart",
]
LEVELS = ["level1", "level2"]
MARGIN = 12


def graphic(name):
    return Image.open(os.path.join(px.ASSETS, "graphics", name + ".png")).convert("RGBA")


def render_level(name):
    root = ET.parse(os.path.join(px.ASSETS, "levels", name + ".tmx")).getroot()
    w, h = int(root.get("width")), int(root.get("height"))
    tw, th = int(root.get("tilewidth")), int(root.get("tileheight"))
    tileset = root.find("tileset")
    image = tileset.find("image").get("source")
    tiles = Image.open(os.path.normpath(os.path.join(px.ASSETS, "levels", image))).convert("RGBA")
    columns = tiles.size[0] // tw
    first = int(tileset.get("firstgid"))
    out = Image.new("RGBA", (w * tw, h * th), PAL["night"])
    for layer in root.findall("layer"):
        if layer.get("name") not in ("Floor", "Walls"):
            continue
        cells = [int(v) for v in layer.find("data").text.replace("\n", "").split(",")]
        for i, gid in enumerate(cells):
            if gid == 0:
                continue
            index = gid - first
            tile = tiles.crop(((index % columns) * tw, (index // columns) * th,
                               (index % columns + 1) * tw, (index // columns + 1) * th))
            out.alpha_composite(tile, ((i % w) * tw, (i // w) * th))
    # The players, orbs and goals where the level puts them.
    props = {p.get("name"): p.get("value") for p in root.find("properties")}
    for i in range(4):
        for key, sheet in (("p%dOrb" % i, "p%dOrb" % i), ("p%d" % i, "player%d" % i)):
            c, r = (int(v) for v in props[key].split(",")[-2:])
            out.alpha_composite(graphic(sheet).crop((0, 0, 16, 16)), (c * tw, r * th))
    return out


def main():
    items = []
    for name in SHEETS:
        im = graphic(name)
        items.append((name, im.resize((im.size[0] * 4, im.size[1] * 4), Image.NEAREST)))
    for name in LEVELS:
        im = render_level(name)
        items.append((name, im.resize((im.size[0] * 2, im.size[1] * 2), Image.NEAREST)))
    # Two columns: the sheets on the left, the levels on the right.
    sheets, levels = items[:len(SHEETS)], items[len(SHEETS):]
    left_w = max(im.size[0] for _, im in sheets) + 2 * MARGIN
    left_h = sum(im.size[1] + MARGIN + 12 for _, im in sheets) + MARGIN
    right_w = max(im.size[0] for _, im in levels) + 2 * MARGIN
    right_h = sum(im.size[1] + MARGIN + 12 for _, im in levels) + MARGIN
    out = Image.new("RGBA", (left_w + right_w, max(left_h, right_h)), PAL["floor0"])
    for x0, column in ((0, sheets), (left_w, levels)):
        y = MARGIN
        for name, im in column:
            px.draw_text(out, (x0 + MARGIN, y), name, PAL["white"], 8)
            y += 12
            out.alpha_composite(im, (x0 + MARGIN, y))
            y += im.size[1] + MARGIN
    os.makedirs(os.path.join(px.ROOT, "docs"), exist_ok=True)
    out.save(os.path.join(px.ROOT, "docs", "contact-sheet.png"), optimize=True)


if __name__ == "__main__":
    main()
