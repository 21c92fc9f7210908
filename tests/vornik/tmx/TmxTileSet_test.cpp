/*
 * Checks TmxTileSet as read from a tileset element inside a map, external tile sets that keep only
 * their first gid, tile counting after set_image supplies a picture, and tile-set documents read
 * alone through TileSetData::fromString. Gid and id conversions subtract or add firstGID, and tile
 * properties are kept per tile id.
 */
#include "vornik/tmx/TmxTileSet.h"

#include <gtest/gtest.h>

#include "Documents.h"
#include "support/Thrown.h"

using platform::BitmapData;
using testsupport::thrownMessage;
using vornik::tmx::TileSetData;
using vornik::tmx::TmxTileSet;

namespace {

/// The one tile set of a map made of the element.
TmxTileSet tileSetOf(const std::string& element) { return tmxtest::parse(tmxtest::mapOf(element))->tilesets.at(0); }

TEST(TmxTileSet, ReadsItsElement) {
    // Only the first image element counts, and its width and height attributes are not used. Until
    // a picture is set, the count is 16777215 tiles in one column and one row. Multiple properties
    // blocks in one tile merge, and a negative id is not stored.
    const TmxTileSet set = tileSetOf(R"(
<tileset firstgid="5" name="walls" tilewidth="16" tileheight="8" spacing="1" margin="2">
  <image source="../graphics/walls.png" width="64" height="32"/>
  <image source="ignored.png"/>
  <tile id="3"><properties><property name="a" value="old"/></properties></tile>
  <tile id="0"><properties><property name="b" value="1"/></properties><properties><property name="c" value="2"/></properties></tile>
  <tile id="3"><properties><property name="z" value="new"/></properties></tile>
  <tile id="-1"><properties><property name="n" value="1"/></properties></tile>
  <tile><properties><property name="n" value="1"/></properties></tile>
  <tile id="2000000000"><properties><property name="far" value="1"/></properties></tile>
</tileset>)");
    EXPECT_EQ(set.firstGID, 5);
    EXPECT_EQ(set.name, "walls");
    EXPECT_EQ(set.imageSource, "../graphics/walls.png");
    EXPECT_EQ(set.tileWidth, 16);
    EXPECT_EQ(set.tileHeight, 8);
    EXPECT_EQ(set.spacing, 1);
    EXPECT_EQ(set.margin, 2);
    EXPECT_EQ(set.numTiles, 16777215);
    EXPECT_EQ(set.numCols, 1);
    EXPECT_EQ(set.numRows, 1);

    EXPECT_EQ(set.getProperties(0)->resolve("c"), "2");
    EXPECT_EQ(set.getProperties(0)->resolve("b"), "1");
    EXPECT_EQ(set.getProperties(1), nullptr);
    EXPECT_EQ(set.getProperties(4), nullptr);
    EXPECT_EQ(set.getProperties(-1), nullptr);
    EXPECT_FALSE(set.getProperties(3)->has("a"));  // a later <tile> of the same id replaces the earlier
    // Gid 8 minus firstGID 5 gives id 3, the later "z" tile.
    EXPECT_EQ(set.getPropertiesByGid(8)->resolve("z"), "new");
    EXPECT_EQ(set.getPropertiesByGid(4), nullptr);                       // below firstGID
    // Id 2000000000 is reached as gid 2000000005 without a dense array.
    EXPECT_EQ(set.getPropertiesByGid(2000000005)->resolve("far"), "1");  // kept sparsely
    EXPECT_EQ(set.fromGid(8), 3);
    EXPECT_EQ(set.toGid(3), 8);
    // The subtraction is done in 64 bits, so INT_MIN − 5 does not wrap.
    EXPECT_EQ(set.fromGid(-2147483647 - 1), -2147483648LL - 5);  // in 64 bits
}

TEST(TmxTileSet, ExternalTileSetsKeepOnlyTheirFirstGid) {
    // A source attribute makes the set external. Only firstgid is read, so the name stays empty,
    // the tile size is 0 and tile elements are ignored.
    const TmxTileSet set =
        tileSetOf(R"(<tileset firstgid="5" source="walls.tsx" tilewidth="16"><tile id="1"/></tileset>)");
    EXPECT_EQ(set.firstGID, 5);
    EXPECT_EQ(set.name, "");
    EXPECT_EQ(set.tileWidth, 0);
    EXPECT_TRUE(set.hasGid(5));
    EXPECT_TRUE(set.hasGid(5 + 16777214));
    EXPECT_FALSE(set.hasGid(4));
    EXPECT_EQ(set.getPropertiesByGid(6), nullptr);

    // A missing firstgid gives 1, and an unparseable one gives 0.
    EXPECT_EQ(tileSetOf(R"(<tileset name="t"><image source="t.png"/></tileset>)").firstGID, 1);
    EXPECT_EQ(tileSetOf(R"(<tileset firstgid="x" name="t"><image source="t.png"/></tileset>)").firstGID, 0);
}

TEST(TmxTileSet, APictureCountsItsTiles) {
    TmxTileSet set = tileSetOf(R"(<tileset name="t" tilewidth="16" tileheight="16"><image source="t.png"/></tileset>)");
    // A 64 × 32 picture of 16 × 16 tiles gives 4 columns, 2 rows and 8 tiles, so gids 1 to 8.
    // getRect(5) is column 5 % 4 = 1 and row 5 / 4 = 1, which gives (16, 16).
    set.set_image(std::make_shared<BitmapData>(64, 32));
    EXPECT_EQ(set.numCols, 4);
    EXPECT_EQ(set.numRows, 2);
    EXPECT_EQ(set.numTiles, 8);
    EXPECT_TRUE(set.hasGid(8));
    EXPECT_FALSE(set.hasGid(9));
    const platform::Rectangle r5 = set.getRect(5);
    EXPECT_EQ(r5.x, 16);
    EXPECT_EQ(r5.y, 16);
    EXPECT_EQ(r5.width, 0);
    EXPECT_EQ(set.getRect(3).x, 48);
    EXPECT_EQ(set.getRect(3).y, 0);

    // Margin and spacing take their place in the picture: 1 + 4 × 16 + 3 × 2 + 1 = 72 pixels hold 4 columns.
    TmxTileSet spaced = tileSetOf(
        R"(<tileset name="s" tilewidth="16" tileheight="16" spacing="2" margin="1"><image source="s.png"/></tileset>)");
    // The same sum for rows is 1 + 3 × 16 + 2 × 2 + 1 = 54 ≤ 71, while 4 rows would need 72. So 71
    // pixels hold 3 rows.
    spaced.set_image(std::make_shared<BitmapData>(72, 71));
    EXPECT_EQ(spaced.numCols, 4);
    EXPECT_EQ(spaced.numRows, 3);

    // A picture narrower than one tile throws and leaves the counts as they were. An external set,
    // whose tile size is 0, also throws.
    EXPECT_EQ(thrownMessage([&] { set.set_image(std::make_shared<BitmapData>(15, 64)); }),
              "TmxTileSet - the picture of tile set \"t\" (t.png) holds no whole tile of 16 × 16 pixels");
    EXPECT_EQ(set.numTiles, 8);  // unchanged
    TmxTileSet external = tileSetOf(R"(<tileset source="t.tsx"/>)");
    EXPECT_EQ(thrownMessage([&] { external.set_image(std::make_shared<BitmapData>(16, 16)); }),
              "TmxTileSet - the picture of tile set \"\" () holds no whole tile of 0 × 0 pixels");
}

TEST(TmxTileSet, ATileSetDocumentReadsOnItsOwn) {
    // The second argument to fromString names the document in error messages.
    const TmxTileSet set(TileSetData::fromString(R"(<?xml version="1.0"?>
<tileset version="1.10" name="desert" tilewidth="32" tileheight="32" tilecount="48" columns="8">
 <image source="desert.png" width="265" height="199"/>
</tileset>)"));
    EXPECT_EQ(set.name, "desert");
    EXPECT_EQ(set.tileWidth, 32);
    EXPECT_EQ(thrownMessage([] { TmxTileSet s(TileSetData::fromString("<map/>", "t.tsx")); }),
              "TmxMap - t.tsx: the document has no <tileset> element");
}

}  // namespace
