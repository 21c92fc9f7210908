#!/usr/bin/python3
"""Makes the tile-map editor files the reader's tests load, and the editor's
own renderings of them that the map entity's drawings are compared with.

Copies example maps of the Debian package tiled (GPL-2+ and CC-BY-3.0, see
tests/vornik/tmx/editor/COPYING), writes their layers again in csv and in
plain base64, cuts a small map of our own out of one of them (with
properties, a collision layer and objects), lets the editor save each file
as it writes maps, and renders the maps with the editor's rasterizer.

Writes tests/vornik/tmx/editor/. Needs the package tiled:
    apt-get install tiled
    /usr/bin/python3 tools/make_tmx_fixtures.py
"""
import base64
import os
import re
import shutil
import struct
import subprocess
import zlib

EXAMPLES = "/usr/share/doc/tiled/examples"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "vornik", "tmx", "editor")
ENV = dict(os.environ, QT_QPA_PLATFORM="offscreen")


def layers_of(tmx):
    """The gid patterns of each <data> of a document of base64+zlib layers."""
    return [list(struct.unpack("<%dI" % (len(b) // 4), b))
            for b in (zlib.decompress(base64.b64decode(m.strip()))
                      for m in re.findall(r'<data encoding="base64" compression="zlib">([^<]*)</data>', tmx))]


def with_data(tmx, encode):
    """The document with each zlib layer's data written by encode(gids, width)."""
    width = int(re.search(r'<map [^>]*width="(\d+)"', tmx).group(1))
    cells = iter(layers_of(tmx))
    return re.sub(r'<data encoding="base64" compression="zlib">[^<]*</data>',
                  lambda m: encode(next(cells), width), tmx)


def csv(gids, width):
    rows = [",".join(str(g) for g in gids[i:i + width]) for i in range(0, len(gids), width)]
    return '<data encoding="csv">\n' + ",\n".join(rows) + "\n</data>"


def plain_base64(gids, width):
    return '<data encoding="base64">\n   %s\n  </data>' % base64.b64encode(
        b"".join(struct.pack("<I", g) for g in gids)).decode()


def editor_save(source, target, embed=False):
    """The editor reads source and writes target as it writes maps."""
    args = ["tiled", "--export-map", "tmx"] + (["--embed-tilesets"] if embed else []) + [source, target]
    subprocess.run(args, check=True, env=ENV, stderr=subprocess.DEVNULL)


def rasterize(source, target, hidden):
    args = ["tmxrasterizer", "--no-smoothing"] + [a for h in hidden for a in ("--hide-layer", h)] + [source, target]
    subprocess.run(args, check=True, env=ENV, stderr=subprocess.DEVNULL)


def arena(desert):
    """A 12 × 10 map of our own cut from the desert example: its tile set
    embedded (margin and spacing 1), a ground layer, a decor layer over it,
    a hidden collision layer, properties and objects."""
    cells = layers_of(desert)[0]
    window = [[cells[r * 40 + c] for c in range(3, 15)] for r in range(5, 15)]
    plants, sand = {38, 39, 40, 48}, 30
    ground = [[sand if g in plants else g for g in row] for row in window]
    decor = [[g if g in plants else 0 for g in row] for row in window]
    collide = [[g if g not in plants and g != sand else 0 for g in row] for row in window]

    def layer(name, rows, extra=""):
        text = ",\n".join(",".join(str(g) for g in row) for row in rows)
        return ' <layer name="%s" width="12" height="10"%s>\n  <data encoding="csv">\n%s\n</data>\n </layer>\n' % (
            name, extra, text)

    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.8" orientation="orthogonal" renderorder="right-down" width="12" height="10" '
            'tilewidth="32" tileheight="32" infinite="0">\n'
            ' <properties>\n  <property name="name" value="Desert arena"/>\n'
            '  <property name="p1x" type="int" value="48"/>\n </properties>\n'
            ' <tileset firstgid="1" name="Desert" tilewidth="32" tileheight="32" spacing="1" margin="1" '
            'tilecount="48" columns="8">\n  <image source="tmw_desert_spacing.png" width="265" height="199"/>\n'
            '  <tile id="24"><properties><property name="tileType" value="AboveSlope"/>'
            '<property name="slope" type="float" value="0.5"/></properties></tile>\n'
            '  <tile id="32"><properties><property name="tileType" value="Solid"/></properties></tile>\n'
            '  <tile id="38"><properties><property name="pickup" type="bool" value="true"/></properties></tile>\n'
            ' </tileset>\n'
            + layer("ground", ground, "").replace('height="10">', 'height="10">\n  <properties>\n'
                                                  '   <property name="speed" type="float" value="1.5"/>\n'
                                                  '  </properties>', 1)
            + layer("decor", decor)
            + layer("collide", collide, ' visible="0"')
            + ' <objectgroup name="objects">\n'
              '  <object name="spawn" type="start" x="40.5" y="32" width="64" height="48">\n'
              '   <properties><property name="team" type="int" value="1"/></properties>\n  </object>\n'
              '  <object name="pool" x="200" y="100" width="30" height="20"><ellipse/></object>\n'
              '  <object gid="39" x="100" y="300" width="32" height="32"/>\n'
              '  <object name="mark" x="300" y="200"><point/></object>\n'
              ' </objectgroup>\n</map>\n')


NOTICE = """The tile-map files and pictures of this folder come from the examples of
the Debian package tiled (a map editor), /usr/share/doc/tiled/examples:
island.tmx, beach_tileset.tsx and beach_tileset.png (examples/rpg), desert.tmx,
desert.tsx and tmw_desert_spacing.png. island-csv.tmx, island-base64.tmx and
arena.tmx were derived from them and saved by the editor; island.png and
arena.png are the editor's renderings (tmxrasterizer). All were made by
tools/make_tmx_fixtures.py. They are distributed under the terms below, the
package's copyright file, followed by the beach tile set's own notice.

"""


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "COPYING"), "w") as notice:
        notice.write(NOTICE)
        notice.write(open("/usr/share/doc/tiled/copyright").read())
        notice.write("\n\n---- examples/rpg/readme.txt ----\n\n")
        notice.write(open(os.path.join(EXAMPLES, "rpg", "readme.txt")).read())
    for name in ["rpg/island.tmx", "rpg/beach_tileset.tsx", "rpg/beach_tileset.png", "desert.tmx", "desert.tsx",
                 "tmw_desert_spacing.png"]:
        shutil.copy(os.path.join(EXAMPLES, name), OUT)
    island = open(os.path.join(OUT, "island.tmx")).read()
    desert = open(os.path.join(OUT, "desert.tmx")).read()
    drafts = {"island-csv.tmx": (with_data(island, csv), True),
              "island-base64.tmx": (with_data(island, plain_base64), False),
              "arena.tmx": (arena(desert), False)}
    for name, (text, embed) in drafts.items():
        # Beside the pictures, so that the editor keeps their paths as they are.
        draft = os.path.join(OUT, "draft-" + name)
        open(draft, "w").write(text)
        editor_save(draft, os.path.join(OUT, name), embed)
        os.remove(draft)
    rasterize(os.path.join(OUT, "island.tmx"), os.path.join(OUT, "island.png"), ["Objects"])
    rasterize(os.path.join(OUT, "arena.tmx"), os.path.join(OUT, "arena.png"), ["objects"])


if __name__ == "__main__":
    main()
