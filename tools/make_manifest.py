#!/usr/bin/python3
"""Writes assets/manifest: the serialized list of every asset the program
does not carry itself, each record holding its id, its path (the same) and
its kind. Field names and kinds that repeat are written as references to
the strings already written.

    /usr/bin/python3 tools/make_manifest.py
"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

ASSETS = [("audio/amok.ogg", "MUSIC")]
ASSETS += [("audio/%s.ogg" % n, "SOUND") for n in ("fire", "hitwall", "push", "score", "select", "splash")]
ASSETS += [("graphics/%s.png" % n, "IMAGE") for n in (
    "Explosion", "instructions", "p0Orb", "p0Wins", "p1Orb", "p1Wins", "p2Orb", "p2Wins", "p3Orb", "p3Wins",
    "player0", "player0Score", "player1", "player1Score", "player2", "player2Score", "player3", "player3Score",
    "pressStart", "rocket", "smoke", "Splash", "stars", "Tileset", "titleAuthors", "titleBg", "titleJam",
    "titleLogo", "wall")]
ASSETS += [("levels/level1.tmx", "TEXT"), ("levels/level2.tmx", "TEXT")]


class Writer:
    def __init__(self):
        self.strings = {}
        self.out = []

    def string(self, s):
        if s in self.strings:
            self.out.append("R%d" % self.strings[s])
            return
        self.strings[s] = len(self.strings)
        encoded = "".join(c if c.isalnum() or c in "._-/" else "%%%02X" % ord(c) for c in s)
        self.out.append("y%d:%s" % (len(encoded), encoded))


def manifest():
    w = Writer()
    w.out.append("a")
    for asset_id, kind in ASSETS:
        w.out.append("o")
        for key, value in (("id", asset_id), ("path", asset_id), ("type", kind)):
            w.string(key)
            w.string(value)
        w.out.append("g")
    w.out.append("h")
    return "".join(w.out)


def main():
    assert len(ASSETS) == 38
    with open(os.path.join(ROOT, "assets", "manifest"), "w") as f:
        f.write(manifest())


if __name__ == "__main__":
    main()
