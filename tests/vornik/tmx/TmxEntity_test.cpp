/*
 * Tests that TmxEntity turns a parsed map into graphics and collision masks. Each map comes from a
 * small inline document that entityOf parses with MapData::fromString. SetUp registers in-memory
 * tile-set pictures, and TearDown clears them. loadGraphic gives a Tilemap for one tile layer, or
 * a Graphiclist for several, and loadImageLayer gives an Image. loadMask, loadSlopedMask and
 * loadObjectMask give a Grid, a SlopedGrid and a Masklist, and each of them also sets the entity's
 * type and hitbox. The tests cover skip lists of tile indices, layers larger than the map, margin
 * and spacing in the picture, missing layers and pictures, and maps shared between entities.
 */
#include "vornik/tmx/TmxEntity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Documents.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/geom.h"
#include "support/Thrown.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Graphiclist.h"
#include "vornik/graphics/Image.h"
#include "vornik/graphics/Tilemap.h"
#include "vornik/masks/Circle.h"
#include "vornik/masks/Grid.h"
#include "vornik/masks/Masklist.h"
#include "vornik/masks/SlopedGrid.h"

using platform::BitmapData;
using platform::Rectangle;
using testsupport::thrownMessage;
using vornik::VNK;
using vornik::graphics::Graphiclist;
using vornik::graphics::Tilemap;
using vornik::masks::Grid;
using vornik::masks::SlopedGrid;
using vornik::masks::TileType;
using vornik::tmx::MapData;
using vornik::tmx::TmxEntity;
using vornik::tmx::TmxVec4;

namespace {

/// Colour of tile i of the test tile sets.
uint32_t tileColor(int i) { return 0xFF000000u | uint32_t(i * 20) << 16 | uint32_t(255 - i * 20) << 8 | 0x33u; }

/// columns × rows 16-pixel tiles with the given margin around them and spacing between them.
std::shared_ptr<BitmapData> tileSet(int columns, int rows, int margin = 0, int spacing = 0) {
    // Picture size is 2 × margin plus the tiles plus the gaps between them: 4 columns with margin
    // 3 and spacing 2 give 6 + 64 + 6 = 76 pixels across, and 2 rows give 6 + 32 + 2 = 40 down.
    // The magenta background differs from every tileColor in its low byte, so a read from a gap or
    // margin never passes as a tile.
    auto set = std::make_shared<BitmapData>(2 * margin + columns * 16 + (columns - 1) * spacing,
                                            2 * margin + rows * 16 + (rows - 1) * spacing, true, 0xFFFF00FF);
    // Tile i sits at column i % columns and row i / columns, its corner at margin + index × (16 +
    // spacing); tile 5 of 4 columns with margin 3 and spacing 2 starts at (21, 21).
    for (int i = 0; i < columns * rows; ++i)
        set->fillRect(
            Rectangle(margin + (i % columns) * (16 + spacing), margin + (i / columns) * (16 + spacing), 16, 16),
            tileColor(i));
    return set;
}

/// A 3 × 2 map of 16-pixel tiles: layer "ground" holds gids 1 2 3 / 4 0 5, layer
/// "walls" 0 0 2 / 2 0 0, and an image layer "sky".
const char* const MAP = R"(<map width="3" height="2" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16"><image source="tiles.png"/></tileset>
 <layer name="ground" width="3" height="2"><data encoding="csv">1,2,3
4,0,5</data></layer>
 <layer name="walls" width="3" height="2"><data encoding="csv">0,0,2
2,0,0</data></layer>
 <imagelayer name="sky"><image source="../graphics/sky.png"/></imagelayer>
 <objectgroup name="objects"/>
</map>)";

// Each test starts from reset engine state in buffer mode, with tiles.png as 4 × 2 tiles and the
// sky picture as a 5 × 4 blue bitmap. The sky layer names "../graphics/sky.png", and
// LoadImageLayer shows it is found under "graphics/sky.png".
class TmxEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        VNK::resetForTests();
        VNK::renderMode = vornik::RenderMode::BUFFER;
        platform::Assets::setBitmapData("tiles.png", tileSet(4, 2));
        platform::Assets::setBitmapData("graphics/sky.png", std::make_shared<BitmapData>(5, 4, true, 0xFF0000FF));
    }
    // Clears every picture id any test registers, then resets the engine again.
    void TearDown() override {
        for (const char* id : {"tiles.png", "spaced.png", "small.png", "graphics/sky.png"})
            platform::Assets::setBitmapData(id, nullptr);
        VNK::resetForTests();
    }

    // The entity is built straight from parsed map data, with no asset lookup.
    static std::shared_ptr<TmxEntity> entityOf(const std::string& document) {
        return std::make_shared<TmxEntity>(MapData::fromString(document));
    }
};

TEST_F(TmxEntityTest, LoadGraphicMakesATileMapOfEachLayer) {
    auto e = entityOf(MAP);
    EXPECT_EQ(e->x, 0);
    EXPECT_EQ(e->y, 0);
    EXPECT_FALSE(e->debugObjectMask);
    // "objects" is an object group and "none" does not exist, so only "ground" counts; one layer
    // gives a plain Tilemap, not a list.
    e->loadGraphic("tiles.png", {"ground", "objects", "none"});
    auto ground = std::dynamic_pointer_cast<Tilemap>(e->get_graphic());
    ASSERT_NE(ground, nullptr);
    // Tile indices are gid minus firstgid, with gid 0 written as -1; pixel (40, 24) lies in column
    // 2 of row 1, which holds gid 5 and so tile 4, and the empty cell at (24, 24) stays 0.
    EXPECT_EQ(ground->saveToString(), "0,1,2\n3,-1,4");
    EXPECT_EQ(ground->getPixel32(8, 8), tileColor(0));
    EXPECT_EQ(ground->getPixel32(40, 24), tileColor(4));
    EXPECT_EQ(ground->getPixel32(24, 24), 0u);

    auto two = entityOf(MAP);
    // The third argument lists tile indices to leave out, so every gid 1 becomes -1 in both
    // layers; the children keep the order of the layer names.
    two->loadGraphic("tiles.png", {"ground", "walls"}, {0});  // tile index 0 is gid 1
    auto list = std::dynamic_pointer_cast<Graphiclist>(two->get_graphic());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->get_children().size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<Tilemap>(list->get_children()[0])->saveToString(), "-1,1,2\n3,-1,4");
    EXPECT_EQ(std::dynamic_pointer_cast<Tilemap>(list->get_children()[1])->saveToString(), "-1,-1,1\n1,-1,-1");

    auto none = entityOf(MAP);
    // With no matching tile layer the picture is never looked up, so "missing.png" does not throw
    // here as it does in LoadGraphicFailures.
    none->loadGraphic("missing.png", {"objects", "nothing"});  // no layer: nothing happens
    EXPECT_EQ(none->get_graphic(), nullptr);
}

// A 4 × 3 layer in a 3 × 2 map keeps only the first three columns of its first two rows: gids 1 2
// 3 / 5 6 7 become indices 0 1 2 / 4 5 6.
TEST_F(TmxEntityTest, ALayerLargerThanTheMapIsCutToIt) {
    auto e = entityOf(tmxtest::mapOf(R"(
<tileset name="tiles" tilewidth="16" tileheight="16"><image source="tiles.png"/></tileset>
<layer name="big" width="4" height="3"><data encoding="csv">1,2,3,4
5,6,7,8
2,2,2,2</data></layer>)"));
    e->loadGraphic("tiles.png", {"big"});
    EXPECT_EQ(std::dynamic_pointer_cast<Tilemap>(e->get_graphic())->saveToString(), "0,1,2\n4,5,6");
}

// tileSet(4, 2, 3, 2) holds exactly 8 whole tiles once margin and spacing are taken out, which
// get_tileCount must report.
TEST_F(TmxEntityTest, TheTileSetsMarginAndSpacingPlaceTheTiles) {
    platform::Assets::setBitmapData("spaced.png", tileSet(4, 2, 3, 2));
    auto e = entityOf(tmxtest::mapOf(R"(
<tileset name="tiles" tilewidth="16" tileheight="16" margin="3" spacing="2"><image source="spaced.png"/></tileset>
<layer name="l" width="3" height="2"><data encoding="csv">1,4,5
8,9,0</data></layer>)"));
    e->loadGraphic("spaced.png", {"l"});
    auto map = std::dynamic_pointer_cast<Tilemap>(e->get_graphic());
    EXPECT_EQ(map->get_tileCount(), 8);
    // Each pair is a cell, numbered row by row across the 3-wide map, and the tile whose colour it
    // must show; cell 5 holds gid 0 and is left out.
    const std::pair<int, int> cells[] = {{0, 0}, {1, 3}, {2, 4}, {3, 7}, {4, 0}};  // gid 9 wraps to tile 0
    for (const auto& [cell, tile] : cells) {
        SCOPED_TRACE(cell);
        // Every pixel of the 16 × 16 cell is checked, so a tile read one pixel off by margin or
        // spacing fails.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(map->getPixel32((cell % 3) * 16 + x, (cell / 3) * 16 + y), tileColor(tile));
    }
}

// A missing picture and a picture too small for one tile both throw, and after both failures no
// graphic is set.
TEST_F(TmxEntityTest, LoadGraphicFailures) {
    platform::Assets::setBitmapData("small.png", std::make_shared<BitmapData>(20, 15));
    auto e = entityOf(MAP);
    EXPECT_EQ(thrownMessage([&] { e->loadGraphic("missing.png", {"ground"}); }),
              "TmxEntity - there is no tile-set picture \"missing.png\"");
    EXPECT_EQ(thrownMessage([&] { e->loadGraphic("small.png", {"ground"}); }),
              "TmxEntity - the tile-set picture \"small.png\" (20 × 15 pixels) holds no whole tile of 16 × 16 pixels");
    EXPECT_EQ(e->get_graphic(), nullptr);
    // The layer is only 1 × 1, but the limit is checked on the map: 2000 × 16 = 32000 pixels each
    // way, 1,024,000,000 in all, more than 67108864.
    auto huge = entityOf(
        R"(<map width="2000" height="2000" tilewidth="16" tileheight="16"><layer name="l" width="1" height="1"/></map>)");
    EXPECT_EQ(thrownMessage([&] { huge->loadGraphic("tiles.png", {"l"}); }),
              "TmxEntity - the map is 32000 × 32000 pixels, more than a tile map draws (67108864 pixels)");
}

// An unknown image-layer name sets no graphic; "sky" gives an Image of the picture's own 5 × 4
// size.
TEST_F(TmxEntityTest, LoadImageLayer) {
    auto e = entityOf(MAP);
    e->loadImageLayer("none");
    EXPECT_EQ(e->get_graphic(), nullptr);
    e->loadImageLayer("sky");
    auto image = std::dynamic_pointer_cast<vornik::graphics::Image>(e->get_graphic());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->get_width(), 5);
    EXPECT_EQ(image->get_height(), 4);

    // The error names the source with its leading "../" taken off.
    auto missing = entityOf(tmxtest::mapOf(R"(<imagelayer name="sky"><image source="../nowhere.png"/></imagelayer>)"));
    EXPECT_EQ(thrownMessage([&] { missing->loadImageLayer("sky"); }), "Image not found: nowhere.png");
}

/// A 3 × 2 map of 16-pixel tiles with two tile sets and layer "collide": 0 5 0 / 1 0 0, and
/// a layer "flipped" holding the same cells with flip flags, in base64.
const char* const COLLIDE = R"(<map width="3" height="2" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="a" tilewidth="16" tileheight="16"><image source="a.png"/>
  <tile id="1"><properties><property name="tileType" value="AboveSlope"/><property name="slope" value="0.5"/></properties></tile>
  <tile id="2"><properties><property name="tileType" value="aboveslope"/></properties></tile>
 </tileset>
 <tileset firstgid="5" name="b" tilewidth="16" tileheight="16"><image source="b.png"/></tileset>
 <layer name="collide" width="3" height="2"><data encoding="csv">0,5,0
1,0,0</data></layer>
 <layer name="flipped" width="3" height="2"><data encoding="base64">AAAAAAUAAIAAAAAAAQAAQAAAAAAAAAAA</data></layer>
 <layer name="slopes" width="4" height="2"><data encoding="csv">1,2,3,4
0,0,0,0</data></layer>
</map>)";

// The plain and the flagged layers must give the same grid, so the flag bits play no part. The
// rectangles are {x, y, width, height} in pixels, one for each solid cell in row order: cell (1,
// 0) gives {16, 0, 16, 16}. The hitbox from setHitbox is replaced by the map's 48 × 32 with origin
// 0.
TEST_F(TmxEntityTest, LoadMaskMakesAGridOfTheLayer) {
    for (const char* name : {"collide", "flipped"}) {
        SCOPED_TRACE(name);
        auto e = entityOf(COLLIDE);
        e->setHitbox(5, 6, 7, 8);
        EXPECT_EQ(e->loadMask(name), (std::vector<TmxVec4>{{16, 0, 16, 16}, {0, 16, 16, 16}}));
        auto grid = std::dynamic_pointer_cast<Grid>(e->get_mask());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->saveToString(",", "\n", "1", "0"), "0,1,0\n1,0,0");
        EXPECT_EQ(e->get_type(), "solid");
        EXPECT_EQ(e->width, 48);
        EXPECT_EQ(e->height, 32);
        EXPECT_EQ(e->originX, 0);
        EXPECT_EQ(e->originY, 0);
    }

    auto e = entityOf(COLLIDE);
    // Indices count across tile sets from gid 1, so gid 5 of set "b" is index 4 and is skipped;
    // the second argument sets the type.
    EXPECT_EQ(e->loadMask("collide", "walls", {4}), (std::vector<TmxVec4>{{0, 16, 16, 16}}));  // gid 5 is index 4
    EXPECT_EQ(e->get_type(), "walls");

    // A missing layer returns no rectangles and leaves the mask, the type and setHitbox's width 5
    // and originX 7 untouched.
    auto none = entityOf(COLLIDE);
    none->setHitbox(5, 6, 7, 8);
    EXPECT_TRUE(none->loadMask("nothing").empty());
    EXPECT_EQ(none->get_mask(), nullptr);
    EXPECT_EQ(none->get_type(), "");
    EXPECT_EQ(none->width, 5);
    EXPECT_EQ(none->originX, 7);

    // Cells beyond the map are no cells of the grid: they are not reported either.
    auto big = entityOf(tmxtest::mapOf(R"(<layer name="collide" width="4" height="3"><data encoding="csv">0,0,0,1
0,0,0,0
1,1,1,1</data></layer>)"));
    // Each set cell lies in column 3 or row 2, both outside the 3 × 2 map, so none reaches the
    // grid.
    EXPECT_TRUE(big->loadMask().empty());
}

// On layer "slopes", gid 1 has no tileType and is Solid; gid 2 is AboveSlope with slope 0.5; gid
// 3's "aboveslope" does not match in case and is Empty; row 1 holds only 0 and is Empty.
TEST_F(TmxEntityTest, LoadSlopedMaskTakesTileKindsFromTileProperties) {
    auto e = entityOf(COLLIDE);
    e->loadSlopedMask("slopes", "ramp");
    auto grid = std::dynamic_pointer_cast<SlopedGrid>(e->get_mask());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(e->get_type(), "ramp");
    EXPECT_EQ(e->width, 48);
    EXPECT_EQ(grid->getTile(0, 0).type, TileType::Solid);  // no tileType property
    EXPECT_EQ(grid->getTile(1, 0).type, TileType::AboveSlope);
    EXPECT_EQ(grid->getTile(1, 0).slope, 0.5);
    EXPECT_TRUE(std::isnan(grid->getTile(1, 0).yOffset));  // absent: NaN
    EXPECT_EQ(grid->getTile(2, 0).type, TileType::Empty);  // a kind name in other letter case
    EXPECT_EQ(grid->getTile(0, 1).type, TileType::Empty);
    EXPECT_EQ(grid->columns, 3);  // the layer's fourth column lies beyond the map

    // With index 0 skipped, gid 1 at (0, 1) is Empty; gid 5 comes from set "b", which has no tile
    // properties, and is Solid.
    auto four = entityOf(COLLIDE);
    four->loadSlopedMask("collide", "solid", {0});
    auto g = std::dynamic_pointer_cast<SlopedGrid>(four->get_mask());
    EXPECT_EQ(g->getTile(1, 0).type, TileType::Solid);  // gid 5: the second tile set has no properties
    EXPECT_EQ(g->getTile(0, 1).type, TileType::Empty);  // skipped

    // This loadSlopedMask() call with no arguments reads layer "collide".
    auto slopes = entityOf(tmxtest::mapOf(R"(
<tileset name="a" tilewidth="16" tileheight="16"><image source="a.png"/>
 <tile id="0"><properties><property name="tileType" value="BelowSlope"/><property name="slope" value="-1"/><property name="yOffset" value="0.25"/></properties></tile>
</tileset>
<layer name="collide" width="3" height="2"><data encoding="csv">1</data></layer>)"));
    slopes->loadSlopedMask();
    const SlopedGrid::Tile& below = std::dynamic_pointer_cast<SlopedGrid>(slopes->get_mask())->getTile(0, 0);
    EXPECT_EQ(below.type, TileType::BelowSlope);
    EXPECT_EQ(below.slope, -1);
    // The yOffset property is a fraction of the tile height and is stored in pixels: 0.25 × 16 =
    // 4.
    EXPECT_EQ(below.yOffset, 4);  // in tile heights

    // A missing layer sets no mask.
    auto none = entityOf(COLLIDE);
    none->loadSlopedMask("nothing");
    EXPECT_EQ(none->get_mask(), nullptr);
}

const char* const OBJECTS = R"(<map width="4" height="4" tilewidth="16" tileheight="16">
 <layer name="collide" width="1" height="1"><data encoding="csv">1</data></layer>
 <objectgroup name="objects">
  <object x="0" y="0" width="10" height="10"/>
  <object x="20" y="5" width="5" height="5"/>
  <object name="pool" x="10" y="40" width="30" height="20"><ellipse/></object>
  <object x="3" y="3" width="3" height="3"><ellipse/></object>
 </objectgroup>
 <objectgroup name="empty"/>
</map>)";

// loadObjectMask replaces the Grid from loadMask with a Masklist, one shape per object in document
// order, and sets the default type "solidObject".
TEST_F(TmxEntityTest, LoadObjectMaskMakesAListOfTheObjectsShapes) {
    auto e = entityOf(OBJECTS);
    e->loadMask();
    e->loadObjectMask();
    auto list = std::dynamic_pointer_cast<vornik::masks::Masklist>(e->get_mask());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(e->get_type(), "solidObject");
    ASSERT_EQ(list->get_count(), 4);
    auto pool = std::dynamic_pointer_cast<vornik::masks::Circle>(list->getMask(2));
    ASSERT_NE(pool, nullptr);
    // The 30 × 20 pool gives radius 10, half of its 20-pixel height.
    EXPECT_EQ(pool->get_radius(), 10);
    EXPECT_EQ(pool->get_x(), 10);  // its box touches the object's left and top edges
    EXPECT_EQ(pool->get_y(), 40);
    EXPECT_EQ(std::dynamic_pointer_cast<vornik::masks::Circle>(list->getMask(3))->get_radius(), 1);
    // The entity's box is the list's bounds.
    EXPECT_EQ(e->originX, 0);
    EXPECT_EQ(e->originY, 0);
    EXPECT_EQ(e->width, 30);
    EXPECT_EQ(e->height, 60);

    // A box in the gap between the two boxes overlaps the bounds but no shape.
    auto probe = std::make_shared<vornik::Entity>(12, 2);
    // The 4 × 4 box at (12, 2) spans x 12 to 16, between the first box, which ends at 10, and the
    // second, which starts at 20; moved to x 8, it overlaps the first.
    probe->set_mask(std::make_shared<vornik::masks::Hitbox>(4, 4));
    EXPECT_FALSE(list->collide(*probe->get_mask()));
    probe->x = 8;
    EXPECT_TRUE(list->collide(*probe->get_mask()));

    // Each entity gets shapes of its own.
    auto other = entityOf(OBJECTS);
    // The other entity takes the same map, yet its shapes are new objects parented to it, while
    // e's shapes keep e as their parent.
    other->map = e->map;
    other->loadObjectMask("objects", "walls");
    auto otherList = std::dynamic_pointer_cast<vornik::masks::Masklist>(other->get_mask());
    EXPECT_NE(otherList->getMask(0), list->getMask(0));
    EXPECT_EQ(otherList->getMask(0)->get_parent(), other.get());
    EXPECT_EQ(list->getMask(0)->get_parent(), e.get());

    auto empty = entityOf(OBJECTS);
    // An empty group still gives a Masklist, with no shapes, and the given type.
    empty->loadObjectMask("empty", "none");
    EXPECT_EQ(std::dynamic_pointer_cast<vornik::masks::Masklist>(empty->get_mask())->get_count(), 0);
    EXPECT_EQ(empty->get_type(), "none");

    auto missing = entityOf(OBJECTS);
    // A missing group leaves the mask null and the type empty.
    missing->loadObjectMask("nothing");
    EXPECT_EQ(missing->get_mask(), nullptr);
    EXPECT_EQ(missing->get_type(), "");
}

TEST_F(TmxEntityTest, EntitiesShareAMapAndLoadOneFromAnAsset) {
    // The map text is served as a TEXT asset, which the path constructor loads through Assets.
    auto library = std::make_shared<platform::MemoryAssetLibrary>();
    const std::string doc = MAP;
    library->add("levels/one.tmx", platform::AssetType::TEXT, std::vector<uint8_t>(doc.begin(), doc.end()));
    platform::Assets::registerLibrary("tmx-entity-test", library);
    auto e = std::make_shared<TmxEntity>("levels/one.tmx");
    EXPECT_EQ(e->map->width, 3);
    // The map-pointer constructor shares the map instead of parsing again.
    auto other = std::make_shared<TmxEntity>(e->map);
    EXPECT_EQ(other->map, e->map);
    EXPECT_EQ(thrownMessage([] { TmxEntity none("levels/none.tmx"); }),
              "TmxMap - there is no tile-map asset \"levels/none.tmx\"");
    // The library is unregistered before the member checks, which need no assets.
    platform::Assets::unregisterLibrary("tmx-entity-test");

    // debugObjectMask can be read and written by name through getMember and setMember.
    vornik::MemberValue v;
    ASSERT_TRUE(e->getMember("debugObjectMask", v));
    EXPECT_EQ(v, vornik::MemberValue(false));
    EXPECT_TRUE(e->setMember("debugObjectMask", true));
    EXPECT_TRUE(e->debugObjectMask);
    EXPECT_EQ(e->get_class(), "com.vornik.tmx.TmxEntity");
}

}  // namespace
