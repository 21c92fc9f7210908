/*
 * Checks how tile-map documents are parsed into TmxMap: map attributes and their defaults, the
 * ordering of layers and object groups, image layers, tile-set lookup by gid, object groups, and
 * loading from a registered asset library. Most tests build a map from inline XML with
 * tmxtest::parse, often wrapping a fragment in a map through mapOf, and then compare the resulting
 * fields. The loading test registers a memory library under a name and unregisters it at the end,
 * because the asset registry is global.
 */
#include "vornik/tmx/TmxMap.h"

#include <gtest/gtest.h>

#include "Documents.h"
#include "platform/Assets.h"
#include "support/Thrown.h"

using testsupport::thrownMessage;
using vornik::tmx::TmxMap;
using vornik::tmx::TmxObject;

namespace {

TEST(TmxMap, MapAttributes) {
    // With no version or orientation attributes the defaults are "unknown" and "orthogonal". The
    // full size is the tile count times the tile size: 30 × 16 = 480 and 20 × 8 = 160. With no
    // tile sets, gid 1 has no owner and a property lookup gives nullopt.
    const auto map = tmxtest::parse(R"(<map width="30" height="20" tilewidth="16" tileheight="8"/>)");
    EXPECT_EQ(map->version, "unknown");
    EXPECT_EQ(map->orientation, "orthogonal");
    EXPECT_EQ(map->width, 30);
    EXPECT_EQ(map->height, 20);
    EXPECT_EQ(map->tileWidth, 16);
    EXPECT_EQ(map->tileHeight, 8);
    EXPECT_EQ(map->fullWidth, 480);
    EXPECT_EQ(map->fullHeight, 160);
    EXPECT_TRUE(map->tilesets.empty());
    EXPECT_EQ(map->getGidOwner(1), nullptr);
    EXPECT_EQ(map->getGidProperty(1, "p"), std::nullopt);

    // Numbers are read leniently: "16px" gives 16, "0x10" is expected as 16, " 4" gives 4, and
    // "+4.9" is truncated to 4. An empty version attribute stays empty instead of falling back to
    // "unknown".
    const auto other = tmxtest::parse(
        R"(<?xml version="1.0"?><!-- a map --><map version="" orientation="isometric" width="16px" height="0x10" tilewidth=" 4" tileheight="+4.9">
  <properties><property name="p1x" value="40"/><property name="title" value="Ä b"/></properties>
  <properties><property name="p1x" value="41"/></properties>
</map>)");
    EXPECT_EQ(other->version, "");
    EXPECT_EQ(other->orientation, "isometric");  // stored, not interpreted
    EXPECT_EQ(other->width, 16);
    EXPECT_EQ(other->height, 16);
    EXPECT_EQ(other->tileWidth, 4);
    EXPECT_EQ(other->tileHeight, 4);
    // The two properties blocks merge. The later p1x wins, while title from the first block
    // survives.
    EXPECT_EQ(other->properties.resolve("p1x"), "41");
    EXPECT_EQ(other->properties.resolve("title"), "Ä b");
}

// Layers are keyed by name. A repeated name keeps the place of its first appearance but takes the
// later element's content. Only direct children of the map count, and object groups live in their
// own table.
TEST(TmxMap, LayersAndGroupsKeepTheOrderOfFirstAppearance) {
    const auto map = tmxtest::parse(tmxtest::mapOf(R"(
<layer name="b" width="1" height="1"><data encoding="csv">1</data></layer>
<objectgroup name="things"/>
<layer name="a" width="1" height="1"/>
<group><layer name="nested" width="1" height="1"/></group>
<layer name="b" width="1" height="1"><data encoding="csv">2</data></layer>)"));
    EXPECT_EQ(map->layers.keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(map->getLayer("b")->tileGIDs, (vornik::tmx::TileRows{{2}}));  // the later one
    EXPECT_EQ(map->getLayer("nested"), nullptr);                            // only children of <map>
    EXPECT_EQ(map->getLayer("things"), nullptr);
    EXPECT_EQ(map->getObjectGroup("b"), nullptr);
    ASSERT_NE(map->getObjectGroup("things"), nullptr);
    std::vector<std::string> names;
    // Iterating the layers yields the values in key order.
    for (const auto& layer : map->layers) names.push_back(layer.name);
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a"}));
}

TEST(TmxMap, ImageLayers) {
    // Each named image layer maps to the source of its last image, with the first three characters
    // dropped. "../graphics/sky.png" becomes "graphics/sky.png", and the two-character "ab" leaves
    // an empty string. Layers without an image or without a name are not recorded.
    const auto map = tmxtest::parse(tmxtest::mapOf(R"(
<imagelayer name="sky"><image source="../graphics/sky.png"/></imagelayer>
<imagelayer name="two"><image source="../a.png"/><image source="../b.png"/></imagelayer>
<imagelayer name="short"><image source="ab"/></imagelayer>
<imagelayer name="none"/>
<imagelayer><properties/></imagelayer>)"));
    EXPECT_EQ(map->imageLayers, (std::unordered_map<std::string, std::string>{
                                    {"sky", "graphics/sky.png"}, {"two", "b.png"}, {"short", ""}}));
}

// Before any picture is set, a tile set's tile count is large, so "first" owns gid 150. A property
// lookup falls through to later sets only when the owner has no properties for that tile. Gid 150
// is tile 149 in "first", which has none, so the lookup falls through to "second" as tile 150 −
// 101 = 49, which is "water".
TEST(TmxMap, TileSetsAnswerByGid) {
    const auto map = tmxtest::parse(tmxtest::mapOf(R"(
<tileset firstgid="1" name="first" tilewidth="16" tileheight="16" spacing="2">
  <image source="first.png"/>
  <tile id="3"><properties><property name="kind" value="wall"/></properties></tile>
</tileset>
<tileset firstgid="101" name="second" tilewidth="16" tileheight="16">
  <image source="second.png"/>
  <tile id="49"><properties><property name="kind" value="water"/><property name="deep" value="1"/></properties></tile>
</tileset>
<layer name="ground" width="3" height="2"/>)"));
    // Without pictures every tile set claims every gid from its first on.
    EXPECT_EQ(map->getGidOwner(0), nullptr);
    EXPECT_EQ(map->getGidOwner(150)->name, "first");
    EXPECT_EQ(map->getGidProperty(4, "kind"), "wall");
    EXPECT_EQ(map->getGidProperty(150, "kind"), "water");     // the first has no set for that tile
    EXPECT_EQ(map->getGidProperty(4, "deep"), std::nullopt);  // the first answers, without the property
    EXPECT_EQ(map->getGidProperty(151, "kind"), std::nullopt);

    // Spacing is asked for by layer name; a tile-set name or a map without tile sets gives 0.
    EXPECT_EQ(map->getTileMapSpacing("ground"), 2);
    EXPECT_EQ(map->getTileMapSpacing("first"), 0);
    EXPECT_EQ(tmxtest::parse(tmxtest::mapOf(R"(<layer name="g" width="1" height="1"/>)"))->getTileMapSpacing("g"), 0);
}

TEST(TmxMap, ObjectGroups) {
    const auto map = tmxtest::parse(tmxtest::mapOf(R"(
<tileset firstgid="1" name="t" tilewidth="16" tileheight="16">
  <image source="t.png"/>
  <tile id="1"><properties><property name="solid" value="yes"/></properties></tile>
</tileset>
<objectgroup name="objects">
  <properties><property name="g" value="1"/></properties>
  <object x="12.75" y="-3.5"/>
  <object name="goal" type="dest" x="10" y="40" width="30" height="20"><ellipse/></object>
  <object id="3" gid="2" x="0" y="16" width="16" height="16"><properties><property name="own" value="1"/></properties></object>
  <object gid="2147483650" x="16" y="16"/>
  <object gid="" x="1" y="1"/>
  <object gid="5" x="1" y="1"/>
</objectgroup>
<objectgroup name="hidden" x="4" y="5" width="6" height="7" visible="0" opacity="0.25"/>)"));
    // Each group holds a back-pointer to the map that owns it.
    const auto& group = *map->getObjectGroup("objects");
    EXPECT_EQ(group.map, map.get());
    EXPECT_EQ(group.width, 0);  // editors leave the size out
    EXPECT_TRUE(group.visible);
    EXPECT_EQ(group.opacity, 1);
    EXPECT_EQ(group.properties.resolve("g"), "1");
    ASSERT_EQ(group.objects.size(), 6u);

    // Defaults for a bare object: the name is "[object]", the gid is −1 and there are no shared
    // properties. Coordinates are truncated toward zero, so 12.75 gives 12 and −3.5 gives −3.
    const TmxObject& bare = group.objects[0];
    EXPECT_EQ(bare.name, "[object]");
    EXPECT_EQ(bare.type, "");
    EXPECT_EQ(bare.x, 12);
    EXPECT_EQ(bare.y, -3);
    EXPECT_EQ(bare.width, 0);
    EXPECT_EQ(bare.gid, -1);
    EXPECT_EQ(bare.shared, nullptr);
    EXPECT_FALSE(bare.ellipse);

    const TmxObject& goal = group.objects[1];
    EXPECT_EQ(goal.name, "goal");
    EXPECT_EQ(goal.type, "dest");
    EXPECT_EQ(goal.width, 30);
    EXPECT_EQ(goal.height, 20);
    EXPECT_TRUE(goal.ellipse);

    // Objects showing one tile share its properties; a flipped tile is the same tile.
    const TmxObject& tile = group.objects[2];
    // 2147483650 is 2³¹ + 2, so with the high flip bit removed it is gid 2. It therefore shares
    // tile 1's property set from tile set "t".
    const TmxObject& flipped = group.objects[3];
    EXPECT_EQ(tile.gid, 2);
    EXPECT_EQ(flipped.gid, 2);
    ASSERT_NE(tile.shared, nullptr);
    EXPECT_EQ(tile.shared, flipped.shared);
    EXPECT_EQ(tile.shared->resolve("solid"), "yes");
    // The object's own properties live in custom, apart from the shared tile set.
    EXPECT_EQ(tile.custom.resolve("own"), "1");
    EXPECT_EQ(group.objects[4].gid, -1);          // an empty gid counts as none
    // Gid 5 is tile 4, which has no tile element, so there is nothing to share.
    EXPECT_EQ(group.objects[5].shared, nullptr);  // a tile without properties

    // visible="0" turns visibility off, and opacity is read as a fraction.
    const auto& hidden = *map->getObjectGroup("hidden");
    EXPECT_EQ(hidden.x, 4);
    EXPECT_EQ(hidden.y, 5);
    EXPECT_EQ(hidden.width, 6);
    EXPECT_EQ(hidden.height, 7);
    EXPECT_FALSE(hidden.visible);
    EXPECT_EQ(hidden.opacity, 0.25);
}

// Missing-asset errors append the library's whyNotFound text in parentheses. Parse errors give the
// path, the line and the XML parser's reason, all prefixed with "TmxMap - ".
TEST(TmxMap, LoadFromFileReadsATextAsset) {
    /// A library that can say why it lacks an asset.
    struct Explaining : platform::MemoryAssetLibrary {
        std::string whyNotFound(const std::string&, std::optional<platform::AssetType>) const override {
            return "no such level was made";
        }
    };
    auto library = std::make_shared<Explaining>();
    // layerOf places the data in a layer named "ground". CSV rows split at the newline, so
    // "1,2,3\n4,0,5" becomes {{1,2,3},{4,0,5}}.
    const std::string doc = tmxtest::layerOf(R"(<data encoding="csv">1,2,3
4,0,5</data>)");
    library->add("levels/test.tmx", platform::AssetType::TEXT, std::vector<uint8_t>(doc.begin(), doc.end()));
    library->add("levels/broken.tmx", platform::AssetType::TEXT, {'<', 'm', 'a', 'p', '>'});
    platform::Assets::registerLibrary("tmx-test", library);

    const auto map = TmxMap::loadFromFile("levels/test.tmx");
    EXPECT_EQ(map->getLayer("ground")->tileGIDs, (vornik::tmx::TileRows{{1, 2, 3}, {4, 0, 5}}));
    EXPECT_EQ(thrownMessage([] { TmxMap::loadFromFile("levels/none.tmx"); }),
              "TmxMap - there is no tile-map asset \"levels/none.tmx\" (no such level was made)");
    EXPECT_EQ(thrownMessage([] { TmxMap::loadFromFile("levels/broken.tmx"); }),
              "TmxMap - levels/broken.tmx, line 1: the document is not well-formed XML (Start-end tags mismatch)");
    // Unregistering keeps these assets from being seen by later tests.
    platform::Assets::unregisterLibrary("tmx-test");
}

}  // namespace
