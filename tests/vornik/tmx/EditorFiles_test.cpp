// Maps as the editor writes them (tests/vornik/tmx/editor, made by
// tools/make_tmx_fixtures.py): they load, every encoding gives the same
// cells, and the map entity draws them as the editor's own renderer does.

#include <gtest/gtest.h>

#include <set>

#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/geom.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Graphiclist.h"
#include "vornik/masks/Circle.h"
#include "vornik/masks/Grid.h"
#include "vornik/masks/Masklist.h"
#include "vornik/masks/SlopedGrid.h"
#include "vornik/tmx/TmxEntity.h"

using platform::BitmapData;
using vornik::VNK;
using vornik::tmx::TileRows;
using vornik::tmx::TmxEntity;
using vornik::tmx::TmxMap;

namespace {

// Fixture that serves the editor's map and picture files from one directory asset library, so the
// tests name them by bare file name, and sets the software buffer render mode, in which
// get_graphic() draws into a BitmapData.
class EditorFiles : public ::testing::Test {
protected:
    void SetUp() override {
        VNK::renderMode = vornik::RenderMode::BUFFER;
        // The library is registered before any test loads "island.tmx" or "arena.tmx"; without it
        // those loads find no asset.
        platform::Assets::registerLibrary("tmx-editor", std::make_shared<platform::DirectoryAssetLibrary>(
                                                            VORNIK_SOURCE_DIR "/tests/vornik/tmx/editor"));
    }
    // Unregisters the library so the editor files stay out of later tests.
    void TearDown() override { platform::Assets::unregisterLibrary("tmx-editor"); }

    /// The cells of a layer as readers take them: height rows of width ids.
    static TileRows cellsOf(const vornik::tmx::TmxLayer& layer) {
        // Starts from height rows of width zeros and copies only the part of tileGIDs that
        // overlaps them, so short or missing rows read as 0 and extra rows or columns are dropped;
        // a width 3, height 2 layer holding {{1,2,3},{4}} gives {{1,2,3},{4,0,0}}. This lets
        // layers from different encodings be compared cell by cell.
        TileRows cells(size_t(layer.height), std::vector<int>(size_t(layer.width)));
        for (size_t r = 0; r < cells.size() && r < layer.tileGIDs.size(); ++r)
            for (size_t c = 0; c < cells[r].size() && c < layer.tileGIDs[r].size(); ++c)
                cells[r][c] = layer.tileGIDs[r][c];
        return cells;
    }

    /// The cells (column, row) where the entity's drawing differs from the
    /// editor's rendering by more than tolerance in a channel.
    static std::set<std::pair<int, int>> differingCells(const TmxEntity& e, const std::string& reference,
                                                        int tolerance) {
        // The reference picture must be exactly the map's full pixel size for the per-pixel walk
        // below to line the two up.
        const auto expected = platform::Assets::getBitmapData(reference, false);
        const TmxMap& map = *e.map;
        EXPECT_EQ(expected->width(), map.fullWidth);
        EXPECT_EQ(expected->height(), map.fullHeight);
        // A fresh canvas of the map's full size, filled with 0, drawn with both the point and the
        // camera at the origin.
        BitmapData drawn(map.fullWidth, map.fullHeight, true, 0);
        e.get_graphic()->render(drawn, platform::Point(0, 0), platform::Point(0, 0));
        std::set<std::pair<int, int>> cells;
        for (int y = 0; y < map.fullHeight; ++y)
            for (int x = 0; x < map.fullWidth; ++x) {
                // Each of the four 8-bit channels is compared on its own; a pixel off by more than
                // tolerance in any one marks its whole cell, found by dividing by the tile size,
                // so on 16-pixel tiles pixel (357, 300) marks cell (22, 18). The set keeps each
                // cell once however many of its pixels differ.
                const uint32_t a = drawn.getPixel32(x, y), b = expected->getPixel32(x, y);
                for (int shift = 0; shift < 32; shift += 8)
                    if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > tolerance)
                        cells.insert({x / map.tileWidth, y / map.tileHeight});
            }
        return cells;
    }
};

// fullWidth is the map's width in pixels: 58 columns of 16 pixels give 928.
TEST_F(EditorFiles, IslandLoads) {
    const auto island = TmxMap::loadFromFile("island.tmx");
    EXPECT_EQ(island->version, "1.0");
    EXPECT_EQ(island->width, 58);
    EXPECT_EQ(island->height, 47);
    EXPECT_EQ(island->fullWidth, 928);
    ASSERT_EQ(island->tilesets.size(), 1u);
    EXPECT_EQ(island->tilesets[0].firstGID, 1);
    EXPECT_EQ(island->tilesets[0].name, "");  // kept in beach_tileset.tsx, which the map does not read
    EXPECT_EQ(island->layers.keys(), (std::vector<std::string>{"Ground", "Fringe", "Over"}));
    EXPECT_TRUE(island->getLayer("Ground")->visible);
    EXPECT_EQ(island->getLayer("Ground")->opacity, 1);
    EXPECT_EQ(island->getLayer("Ground")->tileGIDs[18][22], 0x173);  // a turned tile, its flags cleared

    // The objects keep their document order, which the indices below rely on.
    const auto& objects = *island->getObjectGroup("Objects");
    EXPECT_EQ(objects.width, 0);  // the editor writes no size for a group
    ASSERT_EQ(objects.objects.size(), 3u);
    EXPECT_EQ(objects.objects[0].name, "Starting Point");
    EXPECT_EQ(objects.objects[0].type, "start");
    EXPECT_EQ(objects.objects[0].x, 794);
    EXPECT_EQ(objects.objects[0].y, 471);
    EXPECT_EQ(objects.objects[0].width, 0);
    EXPECT_EQ(objects.objects[1].name, "Exit");
    EXPECT_EQ(objects.objects[1].width, 48);
}

// island.tmx stores its layers zlib-compressed; the csv and base64 copies must match it in every
// layer, compared through cellsOf.
TEST_F(EditorFiles, EveryEncodingGivesTheSameCells) {
    const auto zlib = TmxMap::loadFromFile("island.tmx");
    for (const char* name : {"island-csv.tmx", "island-base64.tmx"}) {
        SCOPED_TRACE(name);
        const auto other = TmxMap::loadFromFile(name);
        ASSERT_EQ(other->layers.keys(), zlib->layers.keys());
        for (const std::string& layer : zlib->layers.keys())
            EXPECT_EQ(cellsOf(*other->getLayer(layer)), cellsOf(*zlib->getLayer(layer))) << layer;
    }
    // Unlike island.tmx, the csv copy carries its tile set inside the map, so name and image
    // source are read from it.
    const auto embedded = TmxMap::loadFromFile("island-csv.tmx");
    EXPECT_EQ(embedded->tilesets[0].name, "beach_tileset");
    EXPECT_EQ(embedded->tilesets[0].imageSource, "beach_tileset.png");

    // Spot checks of single cells in a second map.
    const auto desert = TmxMap::loadFromFile("desert.tmx");
    EXPECT_EQ(desert->getLayer("Ground")->tileGIDs[5][3], 30);
    EXPECT_EQ(desert->getLayer("Ground")->tileGIDs[5][11], 25);
}

// Map and layer properties resolve as strings; getGidProperty reaches a tile's own properties
// through its gid.
TEST_F(EditorFiles, ArenaPropertiesAndObjects) {
    const auto arena = TmxMap::loadFromFile("arena.tmx");
    EXPECT_EQ(arena->properties.resolve("name"), "Desert arena");
    EXPECT_EQ(arena->properties.resolve("p1x"), "48");
    EXPECT_EQ(arena->getLayer("ground")->properties.resolve("speed"), "1.5");
    EXPECT_FALSE(arena->getLayer("collide")->visible);
    const auto& set = arena->tilesets[0];
    EXPECT_EQ(set.margin, 1);
    EXPECT_EQ(set.spacing, 1);
    EXPECT_EQ(arena->getGidProperty(25, "tileType"), "AboveSlope");
    EXPECT_EQ(arena->getGidProperty(25, "slope"), "0.5");

    // Four objects in document order: a spawn box with a custom property, an ellipse, a tile
    // object whose gid 39 brings its tile's shared properties, and a named marker.
    const auto& objects = arena->getObjectGroup("objects")->objects;
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0].x, 40);
    EXPECT_EQ(objects[0].custom.resolve("team"), "1");
    EXPECT_TRUE(objects[1].ellipse);
    EXPECT_EQ(objects[2].gid, 39);
    ASSERT_NE(objects[2].shared, nullptr);
    EXPECT_EQ(objects[2].shared->resolve("pickup"), "true");
    EXPECT_EQ(objects[3].name, "mark");
}

// Tolerance 0 asks for an exact pixel match with the editor's picture everywhere except the listed
// cells.
TEST_F(EditorFiles, DrawnAsTheEditorDrawsThem) {
    auto island = std::make_shared<TmxEntity>("island.tmx");
    island->loadGraphic("beach_tileset.png", {"Ground", "Fringe", "Over"});
    // The engine draws turned and mirrored tiles as they stand in the tile set.
    const std::set<std::pair<int, int>> turned = {{22, 18}, {22, 19}, {22, 20}, {22, 21}};
    EXPECT_EQ(differingCells(*island, "island.png", 0), turned);

    // Margin and spacing in the tile-set picture; a decor layer over the ground.
    auto arena = std::make_shared<TmxEntity>("arena.tmx");
    // The arena's tile set has margin 1 and spacing 1, so a wrong offset into the picture would
    // show up as differing cells.
    arena->loadGraphic("tmw_desert_spacing.png", {"ground", "decor"});
    EXPECT_EQ(differingCells(*arena, "arena.png", 0), (std::set<std::pair<int, int>>{}));
}

// loadMask returns one rectangle for each solid cell of the layer, 38 here, and makes a Grid read
// by column and row.
TEST_F(EditorFiles, CollisionLayers) {
    auto arena = std::make_shared<TmxEntity>("arena.tmx");
    EXPECT_EQ(arena->loadMask("collide").size(), 38u);
    auto grid = std::dynamic_pointer_cast<vornik::masks::Grid>(arena->get_mask());
    EXPECT_TRUE(grid->getTileXY(8, 0));
    EXPECT_FALSE(grid->getTileXY(7, 0));
    // loadSlopedMask replaces the Grid; cell (8, 0) holds gid 25, whose tileType and slope
    // properties were checked above.
    arena->loadSlopedMask("collide");
    auto sloped = std::dynamic_pointer_cast<vornik::masks::SlopedGrid>(arena->get_mask());
    EXPECT_EQ(sloped->getTile(8, 0).type, vornik::masks::TileType::AboveSlope);  // gid 25
    EXPECT_EQ(sloped->getTile(8, 0).slope, 0.5);
    EXPECT_EQ(sloped->getTile(9, 0).type, vornik::masks::TileType::Solid);

    // loadObjectMask replaces the mask again with a Masklist of the four objects; the ellipse,
    // object 1, becomes a Circle.
    arena->loadObjectMask();
    auto objects = std::dynamic_pointer_cast<vornik::masks::Masklist>(arena->get_mask());
    ASSERT_EQ(objects->get_count(), 4);
    EXPECT_EQ(std::dynamic_pointer_cast<vornik::masks::Circle>(objects->getMask(1))->get_radius(), 10);
    // The bounds run from the spawn box at (40, 32) to the tile object's box, 300 + 32 down.
    EXPECT_EQ(arena->originX, -40);
    EXPECT_EQ(arena->originY, -32);
    EXPECT_EQ(arena->height, 300);
}

}  // namespace
