// Tile atlases cut into a grid once; texture atlases of named regions and
// their texture-packer documents.

#include "vornik/graphics/atlas/TileAtlas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AtlasFixtures.h"
#include "platform/Assets.h"
#include "platform/Png.h"
#include "support/Thrown.h"
#include "vornik/graphics/atlas/TextureAtlas.h"

using namespace vornik::graphics::atlas;
using platform::BitmapData;
using platform::Rectangle;
using testsupport::thrownMessage;

namespace {

class TileAtlasTest : public atlastest::AtlasTest {};

// The 64 x 32 texture cut into 16 x 16 tiles gives 4 per row and 2 rows, 8 in all, numbered row by
// row: index 5 is column 1 of row 1, at (16, 16). Indices outside 0 to 7 give null rather than
// throwing.
TEST_F(TileAtlasTest, CutIntoRowsOfTilesOnce) {
    TileAtlas atlas(std::make_shared<BitmapData>(64, 32, true, 0));
    atlas.prepare(16, 16);
    EXPECT_EQ(atlas.regionCount(), 8);
    EXPECT_TRUE(atlas.getRegion(5)->rect().equals(Rectangle(16, 16, 16, 16)));
    EXPECT_EQ(atlas.getRegion(5)->tileIndex, 5);
    EXPECT_EQ(atlas.getRegion(8), nullptr);
    EXPECT_EQ(atlas.getRegion(-1), nullptr);
    // A second prepare keeps the first cut: an 8 x 8 cut would give 32 tiles, yet the count stays
    // 8.
    atlas.prepare(8, 8);  // cut already
    EXPECT_EQ(atlas.regionCount(), 8);
    EXPECT_EQ(atlas.get_width(), 64);

    TileAtlas gapped(std::make_shared<BitmapData>(64, 32, true, 0));
    // With a spacing of 2, tile k of a row starts at k * 18, so tile 3 starts at 54 and reaches
    // 70, past the 64-wide texture. The count still comes from size alone: 8.
    gapped.prepare(16, 16, 2);
    EXPECT_EQ(gapped.regionCount(), 8);
    EXPECT_TRUE(gapped.getRegion(3)->rect().equals(Rectangle(54, 0, 16, 16)));  // past the edge

    TileAtlas empty(std::make_shared<BitmapData>(8, 8, true, 0));
    // Tile sizes of 0 throw, and so does a source path that cannot be loaded.
    EXPECT_EQ(thrownMessage([&] { empty.prepare(0, 8); }), "Tile sizes must be above 0.");
    EXPECT_EQ(thrownMessage([] { TileAtlas missing("nothing.png"); }), "Atlas source is missing.");
}

// Each test gets a blank 64 x 32 PNG as "sheet.png" in an in-memory library. TearDown unregisters
// it, so no later test finds that name.
class TextureAtlasTest : public atlastest::AtlasTest {
protected:
    void SetUp() override {
        AtlasTest::SetUp();
        lib = std::make_shared<platform::MemoryAssetLibrary>();
        lib->add("sheet.png", platform::AssetType::IMAGE, platform::encodePng(BitmapData(64, 32, true, 0)));
        platform::Assets::registerLibrary("texture-atlas-test", lib);
    }
    void TearDown() override {
        platform::Assets::unregisterLibrary("texture-atlas-test");
        AtlasTest::TearDown();
    }
    // Stores the XML as a text asset under id, where loadTexturePacker reads it by name.
    void document(const std::string& id, const std::string& xml) {
        lib->add(id, platform::AssetType::TEXT, std::vector<uint8_t>(xml.begin(), xml.end()));
    }
    std::shared_ptr<platform::MemoryAssetLibrary> lib;
};

TEST_F(TextureAtlasTest, RegionsByName) {
    TextureAtlas atlas(std::make_shared<BitmapData>(8, 8, true, 0));
    EXPECT_EQ(thrownMessage([&] { atlas.getRegion("ship"); }), "Region has not been defined yet \"ship\".");
    atlas.defineRegion("ship", Rectangle(0, 0, 4, 4));
    // A second definition under the same name replaces the first one for getRegion.
    auto second = atlas.defineRegion("ship", Rectangle(4, 0, 4, 4));
    EXPECT_EQ(atlas.getRegion("ship"), second);
}

TEST_F(TextureAtlasTest, ATexturePackerDocument) {
    document("sheet.xml", R"(<?xml version="1.0"?>
<TextureAtlas imagePath="sheet.png" width="64">
  <!-- regions -->
  <sprite n="ship" x="0" y="0x10" w="16" h="8" oX="3"/>
  <sprite n="shot" x=" 16" y="4.5"/>
  <item n="turned" x="32" y="0" w="8" h="16" r="y"/>
  <sprite n="capital" x="48" y="0" w="4" h="4" r="Y"><ignored n="deep" x="0" y="0"/></sprite>
</TextureAtlas>)");
    auto atlas = TextureAtlas::loadTexturePacker("sheet.xml");
    // The atlas uses the atlas data registered under its imagePath.
    EXPECT_EQ(atlas->data(), AtlasData::getAtlasDataByName("sheet.png"));
    EXPECT_TRUE(atlas->getRegion("ship")->rect().equals(Rectangle(0, 16, 16, 8)));
    EXPECT_TRUE(atlas->getRegion("shot")->rect().equals(Rectangle(16, 4, 16, 8)));  // the previous size
    EXPECT_TRUE(atlas->getRegion("turned")->rotated);
    EXPECT_FALSE(atlas->getRegion("capital")->rotated);
    EXPECT_EQ(thrownMessage([&] { atlas->getRegion("deep"); }), "Region has not been defined yet \"deep\".");
}

TEST_F(TextureAtlasTest, BrokenDocumentsAreClearErrors) {
    struct Case {
        const char* xml;
        const char* message;
    };
    const Case cases[] = {
        {"<a imagePath=\"sheet.png\"", "the document is not valid XML"},
        {"<a><s n=\"x\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></a>", "the root has no \"imagePath\""},
        {"<a imagePath=\"none.png\"/>", "the image \"none.png\" cannot be loaded"},
        {"<a imagePath=\"sheet.png\"><s x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></a>", "region 0 has no \"n\""},
        {"<a imagePath=\"sheet.png\"><s n=\"a\" y=\"0\" w=\"1\" h=\"1\"/></a>", "region 0 has no \"x\""},
        {"<a imagePath=\"sheet.png\"><s n=\"a\" x=\"0\" y=\"0\" h=\"1\"/></a>", "region 0 has no \"w\""},
        {"<a imagePath=\"sheet.png\"><s n=\"a\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/><s n=\"b\" x=\"left\" y=\"0\"/></a>",
         "region 1 has a malformed \"x\" (\"left\")"},
    };
    // Each case gets its own id, doc0.xml, doc1.xml and so on, so documents added earlier are
    // never read again.
    int k = 0;
    for (const Case& c : cases) {
        const std::string id = "doc" + std::to_string(k++) + ".xml";
        document(id, c.xml);
        const std::string message = thrownMessage([&] { TextureAtlas::loadTexturePacker(id); });
        // rfind from 0 checks for a prefix, so a message may go on past the expected text.
        EXPECT_EQ(message.rfind("Texture atlas \"" + id + "\": " + c.message, 0), 0u) << message;
    }
    // An id with no asset gives exactly this message, with nothing after it.
    EXPECT_EQ(thrownMessage([] { TextureAtlas::loadTexturePacker("missing.xml"); }),
              "Texture atlas \"missing.xml\": the document cannot be read");
}

}  // namespace
