#!/usr/bin/python3
"""Writes the game's two levels as tile-map documents the map editor opens
(assets/levels/level1.tmx and level2.tmx): 22x22 tiles of 16 pixels over
graphics/Tileset.png, with the layers "Floor" and "Walls" (pictures) and
"WallSolids", "BoundarySolids" and "WaterObstacle" (collision, hidden in
the editor), and the map properties p0..p3, p0Dest..p3Dest, p0Orb..p3Orb
("column,row").

Each level is drawn for one player's quarter and completed by symmetry, so
all four players get the same arena: level 1 turns by quarter turns, level 2
mirrors left-right and top-bottom.

    /usr/bin/python3 tools/make_levels.py
"""
import os

from make_sprites import TILE

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "levels")
N = 22


def rot(c, r):
    """A quarter turn clockwise on the screen."""
    return (N - 1 - r, c)


def mirror_x(c, r):
    return (N - 1 - c, r)


def mirror_y(c, r):
    return (c, N - 1 - r)


class Level:
    def __init__(self):
        self.wall = set()
        self.water = set()
        self.rail = set()  # boundary cells that are not water
        self.players = [None] * 4
        self.orbs = [None] * 4
        self.goals = [None] * 4

    def complete(self, images, order):
        """Adds the images of every cell under the symmetry; images(cell) lists
        the images in the order of the players `order` gives (player 0 first)."""
        for name in ("wall", "water", "rail"):
            cells = getattr(self, name)
            for cell in list(cells):
                cells.update(images(*cell))
        for kind in ("players", "orbs", "goals"):
            spots = getattr(self, kind)
            for k, cell in enumerate(images(*spots[0])):
                spots[order[k]] = cell

    def border(self, gates):
        for i in range(N):
            for cell in ((i, 0), (i, N - 1), (0, i), (N - 1, i)):
                self.wall.add(cell)
        for cell in gates:
            self.wall.discard(cell)
            self.water.add(cell)


def rotations(c, r):
    out = [(c, r)]
    for _ in range(3):
        c, r = rot(c, r)
        out.append((c, r))
    return out


def mirrors(c, r):
    return [(c, r), mirror_x(c, r), mirror_y(c, r), mirror_x(*mirror_y(c, r))]


def level1():
    lv = Level()
    # Player 0's quarter (top left); the others are its quarter turns:
    # player 1 top right, player 3 bottom right, player 2 bottom left.
    # The orb lies off every line to a goal: a push down sinks it in the
    # pool, a push right runs it along to the wall above the goal, from
    # where a push down scores.
    lv.players[0] = (3, 3)
    lv.orbs[0] = (6, 6)
    lv.goals[0] = (9, 9)
    lv.wall |= {(10, 10), (10, 6), (8, 2), (8, 3), (4, 9), (4, 10)}
    lv.rail |= {(10, 9), (11, 9)}
    lv.water |= {(6, 8), (7, 8)}
    lv.complete(rotations, [0, 1, 3, 2])
    # Gates in the middle of every side: rockets fly through and come back on
    # the far side, orbs sink there, players stay in.
    lv.border(rotations(0, 10) + rotations(0, 11))
    return lv


def level2():
    lv = Level()
    # Player 0's quarter (top left), mirrored: player 1 top right, player 2
    # bottom left, player 3 bottom right. A lake fills the middle. The orb
    # lies off every line to a goal, between two gates and a pool: a push
    # down runs it to the wall beside the goal, from where a push right scores.
    lv.players[0] = (2, 2)
    lv.orbs[0] = (5, 5)
    lv.goals[0] = (8, 8)
    lv.wall |= {(5, 9), (10, 5), (3, 7), (4, 7), (2, 10)}
    lv.water |= {(9, 9), (10, 9), (9, 10), (10, 10), (7, 4), (7, 5)}
    lv.rail |= {(5, 10), (6, 10)}
    lv.complete(mirrors, [0, 1, 2, 3])
    lv.border(mirrors(0, 5) + mirrors(5, 0))
    return lv


def gid(index):
    return index + 1


def floor_gid(lv, c, r):
    if (c, r) in lv.water:
        return gid(TILE["water_lip"] if (c, r - 1) not in lv.water else TILE["water"])
    if (c, r) in lv.goals:
        return gid(TILE["goal"][lv.goals.index((c, r))])
    if (c, r) in lv.orbs:
        return gid(TILE["orb_mark"][lv.orbs.index((c, r))])
    # Flagstones vary by a fixed hash of the cell.
    h = (c * 7 + r * 13 + c * r) % 11
    return gid(TILE["floor"][0 if h < 6 else 1 if h < 9 else 2 if h < 10 else 3])


def walls_gid(lv, c, r):
    if (c, r) in lv.wall:
        return gid(TILE["wall_front"] if (c, r + 1) not in lv.wall else TILE["wall"])
    if (c, r) in lv.rail:
        return gid(TILE["rail"])
    return 0


def layer(name, cells_gid, visible=True):
    rows = []
    for r in range(N):
        rows.append(",".join(str(cells_gid(c, r)) for c in range(N)))
    data = ",\n".join(rows)
    vis = "" if visible else ' visible="0"'
    return ('  <layer name="%s" width="%d" height="%d"%s>\n   <data encoding="csv">\n%s\n</data>\n  </layer>\n'
            % (name, N, N, vis, data))


def document(lv):
    props = []
    for i in range(4):
        for suffix, spots in (("", lv.players), ("Dest", lv.goals), ("Orb", lv.orbs)):
            c, r = spots[i]
            props.append('  <property name="p%d%s" value="%d,%d"/>' % (i, suffix, c, r))
    solid = lambda c, r: gid(TILE["mark_solid"]) if (c, r) in lv.wall else 0
    boundary = lambda c, r: gid(TILE["mark_boundary"]) if (c, r) in lv.rail or (c, r) in lv.water else 0
    water = lambda c, r: gid(TILE["mark_water"]) if (c, r) in lv.water else 0
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.0" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
            'tilewidth="16" tileheight="16">\n'
            ' <properties>\n%s\n </properties>\n'
            ' <tileset firstgid="1" name="Tileset" tilewidth="16" tileheight="16" tilecount="24" columns="8">\n'
            '  <image source="../graphics/Tileset.png" width="128" height="48"/>\n'
            ' </tileset>\n'
            '%s%s%s%s%s'
            '</map>\n') % (N, N, "\n".join(props),
                           layer("Floor", lambda c, r: floor_gid(lv, c, r)),
                           layer("Walls", lambda c, r: walls_gid(lv, c, r)),
                           layer("WallSolids", solid, False),
                           layer("BoundarySolids", boundary, False),
                           layer("WaterObstacle", water, False))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in (("level1", level1), ("level2", level2)):
        with open(os.path.join(OUT, name + ".tmx"), "w") as f:
            f.write(document(make()))


if __name__ == "__main__":
    main()
