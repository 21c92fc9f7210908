// The shipped levels: tile-map documents the game can load, fair for four
// players and playable (every start in the open, every orb off the lines to
// the goals yet with a way to its own, no rocket that flies for ever, no orb
// that can leave the screen).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Png.h"
#include "vornik/tmx/TmxMap.h"

namespace {

constexpr int kSize = 22;
constexpr int kTile = 16;
constexpr double kPullRadius = 15;  // a goal pulls orbs whose centres are closer

using Cell = std::pair<int, int>;  // column, row

struct Level {
    std::map<std::string, std::vector<std::vector<int>>> layers;
    std::map<std::string, std::string> properties;
    int tileCount = 0;
    std::string tilesetImage;

    bool has(const std::string& layer, Cell c) const {
        return layers.at(layer)[std::size_t(c.second)][std::size_t(c.first)] != 0;
    }
    bool solid(Cell c) const { return has("WallSolids", c); }
    bool water(Cell c) const { return has("WaterObstacle", c); }
    bool boundary(Cell c) const { return has("BoundarySolids", c); }
    /// Open for a player: no wall, no boundary, no water.
    bool walkable(Cell c) const { return !solid(c) && !boundary(c) && !water(c); }

    Cell point(const std::string& name) const {
        const std::string& v = properties.at(name);
        const auto comma = v.rfind(',');
        return {std::stoi(v.substr(0, comma)), std::stoi(v.substr(comma + 1))};
    }
    Cell player(int i) const { return point(std::string("p").append(std::to_string(i))); }
    Cell orb(int i) const { return point(std::string("p").append(std::to_string(i)).append("Orb")); }
    Cell goal(int i) const { return point(std::string("p").append(std::to_string(i)).append("Dest")); }
};

Level load(const std::string& name) {
    // Read through the engine's own tile-map reader, as the arena does.
    const std::string path = std::string(VORNIK_SOURCE_DIR) + "/assets/levels/" + name;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const vornik::tmx::TmxMap map(vornik::tmx::MapData::fromString(text, path));
    EXPECT_EQ(map.width, kSize);
    EXPECT_EQ(map.height, kSize);
    EXPECT_EQ(map.tileWidth, kTile);
    EXPECT_EQ(map.tileHeight, kTile);
    Level level;
    level.properties.insert(map.properties.keys.begin(), map.properties.keys.end());
    EXPECT_EQ(map.tilesets.size(), 1u);
    if (!map.tilesets.empty()) {
        vornik::tmx::TmxTileSet tileset = map.tilesets.front();
        EXPECT_EQ(tileset.firstGID, 1);
        level.tilesetImage = tileset.imageSource;
        // The tile count is the picture's: give the tile set its picture.
        tileset.set_image(platform::loadPng(std::string(VORNIK_SOURCE_DIR) + "/assets/graphics/Tileset.png"));
        level.tileCount = tileset.numTiles;
    }
    for (const std::string& layerName : map.layers.keys()) {
        const vornik::tmx::TmxLayer& layer = *map.getLayer(layerName);
        EXPECT_EQ(layer.width, kSize);
        EXPECT_EQ(layer.height, kSize);
        auto& rows = level.layers[layerName];
        rows = layer.tileGIDs;
        EXPECT_EQ(rows.size(), std::size_t(kSize)) << layerName;
        rows.resize(kSize);
        for (auto& row : rows) {
            // The editor ends every row but the last with a comma, which reads as one more empty cell.
            EXPECT_GE(row.size(), std::size_t(kSize)) << layerName;
            row.resize(kSize);
        }
    }
    return level;
}

/// The distance of the centres of two entities' boxes, each centred in its cell.
double centreDistance(Cell a, Cell b) {
    return std::hypot(double(a.first - b.first) * kTile, double(a.second - b.second) * kTile);
}

/// The cells a player can reach from a start.
std::set<Cell> reachable(const Level& level, Cell start) {
    std::set<Cell> seen{start};
    std::queue<Cell> todo;
    todo.push(start);
    while (!todo.empty()) {
        const Cell c = todo.front();
        todo.pop();
        for (const Cell& d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
            const Cell n{c.first + d.first, c.second + d.second};
            if (n.first < 0 || n.second < 0 || n.first >= kSize || n.second >= kSize) continue;
            if (level.walkable(n) && seen.insert(n).second) todo.push(n);
        }
    }
    return seen;
}

using Symmetry = std::function<Cell(Cell)>;

/// Whether the symmetries map every layer onto itself and every player's
/// start, orb and goal onto those of another player, reaching all four.
bool fairUnder(const Level& level, const std::vector<Symmetry>& group) {
    for (const Symmetry& g : group) {
        for (const auto& [name, rows] : level.layers) {
            if (name == "Floor") continue;  // the floor's stones may vary
            for (int r = 0; r < kSize; ++r)
                for (int c = 0; c < kSize; ++c) {
                    const Cell m = g({c, r});
                    if ((rows[r][c] != 0) != (rows[m.second][m.first] != 0)) return false;
                }
        }
    }
    std::set<int> reached;
    for (const Symmetry& g : group) {
        bool mapped = false;
        for (int j = 0; j < 4; ++j)
            if (g(level.player(0)) == level.player(j) && g(level.orb(0)) == level.orb(j) &&
                g(level.goal(0)) == level.goal(j)) {
                reached.insert(j);
                mapped = true;
            }
        if (!mapped) return false;
    }
    return reached.size() == 4;
}

class Levels : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(Levels, HaveTheLayersAndPropertiesTheArenaReads) {
    const Level level = load(GetParam());
    EXPECT_EQ(level.tilesetImage, "../graphics/Tileset.png");
    for (const char* name : {"Floor", "Walls", "WallSolids", "BoundarySolids", "WaterObstacle"})
        ASSERT_TRUE(level.layers.count(name)) << name;
    for (const auto& [name, rows] : level.layers)
        for (const auto& row : rows)
            for (int gid : row) EXPECT_TRUE(gid >= 0 && gid <= level.tileCount) << name << " " << gid;
    for (const auto& row : level.layers.at("Floor"))
        for (int gid : row) EXPECT_NE(gid, 0);  // the floor covers the whole screen
    for (int i = 0; i < 4; ++i)
        for (const std::string suffix : {"", "Dest", "Orb"}) {
            const std::string name = std::string("p").append(std::to_string(i)).append(suffix);
            ASSERT_TRUE(level.properties.count(name)) << name;
            const Cell c = level.point(name);
            EXPECT_TRUE(c.first >= 0 && c.first < kSize && c.second >= 0 && c.second < kSize) << name;
        }
}

TEST_P(Levels, EveryStartIsInTheOpen) {
    const Level level = load(GetParam());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("player " + std::to_string(i));
        EXPECT_TRUE(level.walkable(level.player(i)));
        EXPECT_FALSE(level.solid(level.orb(i)));
        EXPECT_FALSE(level.water(level.orb(i)));
        EXPECT_FALSE(level.solid(level.goal(i)));
        EXPECT_FALSE(level.water(level.goal(i)));
        for (int j = 0; j < 4; ++j) {
            // Out of every goal's pull and box: nothing scores or slides at the start.
            EXPECT_GE(centreDistance(level.orb(i), level.goal(j)), kPullRadius) << "goal " << j;
            EXPECT_GE(centreDistance(level.player(i), level.goal(j)), kPullRadius) << "goal " << j;
            if (j != i) {
                EXPECT_NE(level.player(i), level.player(j));
                EXPECT_NE(level.orb(i), level.orb(j));
                EXPECT_NE(level.goal(i), level.goal(j));
            }
            EXPECT_NE(level.player(i), level.orb(j));
        }
    }
}

TEST_P(Levels, EveryOrbStartsOffEveryLineToAGoalWithWallsOrWaterBetween) {
    const Level level = load(GetParam());
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            SCOPED_TRACE("orb " + std::to_string(i) + ", goal " + std::to_string(j));
            const Cell orb = level.orb(i), goal = level.goal(j);
            // More than a tile off the goal's row and column: a push along
            // either axis passes the goal beyond its box and its pull.
            EXPECT_GE(std::abs(orb.first - goal.first), 2);
            EXPECT_GE(std::abs(orb.second - goal.second), 2);
            bool obstacle = false;
            for (int c = std::min(orb.first, goal.first); c <= std::max(orb.first, goal.first); ++c)
                for (int r = std::min(orb.second, goal.second); r <= std::max(orb.second, goal.second); ++r)
                    obstacle = obstacle || level.solid({c, r}) || level.water({c, r});
            EXPECT_TRUE(obstacle);
        }
}

TEST_P(Levels, EveryOrbHasAWayToItsGoalThatItsPlayerCanPushItAlong) {
    // Two pushes: along a clear lane to a wall that stops the orb in line
    // with its goal, then along a clear lane into the goal; the player can
    // reach the cell behind the orb for each push.
    const Level level = load(GetParam());
    const auto openForOrbs = [&](Cell c) { return !level.solid(c) && !level.water(c); };
    const auto lane = [&](Cell from, Cell to) {
        const int dc = (to.first > from.first) - (to.first < from.first);
        const int dr = (to.second > from.second) - (to.second < from.second);
        if (dc && dr) return false;
        for (Cell c = from; c != to;) {
            c = {c.first + dc, c.second + dr};
            if (!openForOrbs(c)) return false;
        }
        return true;
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("player " + std::to_string(i));
        const Cell orb = level.orb(i), goal = level.goal(i);
        const std::set<Cell> walks = reachable(level, level.player(i));
        bool found = false;
        // The corner lies in the orb's row and the goal's column, or the other way round.
        for (const Cell& corner : {Cell{goal.first, orb.second}, Cell{orb.first, goal.second}}) {
            const int dc = (corner.first > orb.first) - (corner.first < orb.first);
            const int dr = (corner.second > orb.second) - (corner.second < orb.second);
            const int ec = (goal.first > corner.first) - (goal.first < corner.first);
            const int er = (goal.second > corner.second) - (goal.second < corner.second);
            found = found || (lane(orb, corner) && level.solid({corner.first + dc, corner.second + dr}) &&
                              lane(corner, goal) && walks.count({orb.first - dc, orb.second - dr}) &&
                              walks.count({corner.first - ec, corner.second - er}));
        }
        EXPECT_TRUE(found);
    }
}

TEST_P(Levels, RocketsMeetAWallAndOrbsStayOnTheScreen) {
    const Level level = load(GetParam());
    // Rockets end only on walls, wrapping round the screen's edges until then:
    // every row and every column holds a wall.
    for (int k = 0; k < kSize; ++k) {
        bool row = false, column = false;
        for (int j = 0; j < kSize; ++j) {
            row = row || level.solid({j, k});
            column = column || level.solid({k, j});
        }
        EXPECT_TRUE(row) << "row " << k;
        EXPECT_TRUE(column) << "column " << k;
    }
    // Orbs cross boundaries; the edge of the screen stops or sinks them.
    for (int k = 0; k < kSize; ++k)
        for (const Cell& c : {Cell{k, 0}, Cell{k, kSize - 1}, Cell{0, k}, Cell{kSize - 1, k}}) {
            EXPECT_TRUE(level.solid(c) || level.water(c)) << c.first << "," << c.second;
            EXPECT_TRUE(!level.water(c) || level.boundary(c)) << "players walk out at " << c.first << "," << c.second;
        }
    // Players never walk on water.
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            EXPECT_TRUE(!level.water({c, r}) || level.boundary({c, r}) || level.solid({c, r}));
}

TEST_P(Levels, AreTheSameArenaForAllFourPlayers) {
    const Level level = load(GetParam());
    constexpr int n = kSize - 1;
    const Symmetry id = [](Cell c) { return c; };
    const Symmetry turn = [](Cell c) { return Cell{n - c.second, c.first}; };
    const std::vector<Symmetry> turns = {id, turn, [=](Cell c) { return turn(turn(c)); },
                                         [=](Cell c) { return turn(turn(turn(c))); }};
    const std::vector<Symmetry> mirrors = {id,
                                           [](Cell c) {
                                               return Cell{n - c.first, c.second};
                                           },
                                           [](Cell c) {
                                               return Cell{c.first, n - c.second};
                                           },
                                           [](Cell c) {
                                               return Cell{n - c.first, n - c.second};
                                           }};
    EXPECT_TRUE(fairUnder(level, turns) || fairUnder(level, mirrors));
}

INSTANTIATE_TEST_SUITE_P(Shipped, Levels, ::testing::Values("level1.tmx", "level2.tmx"),
                         [](const auto& info) { return std::string(info.param).substr(0, 6); });
