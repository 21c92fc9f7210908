// Atlas data: record layouts, batching per texture run, the pool of names,
// flags, reload and destroy.

#include "vornik/graphics/atlas/AtlasData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "AtlasFixtures.h"
#include "platform/Assets.h"
#include "platform/Png.h"
#include "support/Thrown.h"
#include "vornik/VNK.h"
#include "vornik/graphics/atlas/AtlasRegion.h"

using namespace vornik;
using namespace vornik::graphics::atlas;
using platform::BitmapData;
using platform::Rectangle;
using testsupport::thrownMessage;

namespace {

// A solid bitmap, 4x4 by default; its colour lets a test tell atlases apart once drawn.
std::shared_ptr<BitmapData> bitmap(uint32_t argb = 0xFFFF0000u, int w = 4, int h = 4) {
    return std::make_shared<BitmapData>(w, h, true, argb);
}

class AtlasDataTest : public atlastest::AtlasTest {};

// Copies a queue into a vector so that EXPECT_EQ can compare it.
std::vector<double> floats(std::span<const double> s) { return {s.begin(), s.end()}; }

TEST_F(AtlasDataTest, RecordLayoutsFollowTheColourAndAlphaFlags) {
    auto data = AtlasData::create(bitmap());
    struct Case {
        bool rgb, alpha;
        std::vector<double> record;
    };
    // Each record holds x, y, the tile id and four matrix terms (here scales 2 and 4 at angle 0),
    // then red, green and blue when rgb is on and alpha when alpha is on: 11, 8, 10 or 7 numbers.
    const Case cases[] = {
        {true, true, {5, 6, 3, 2, 0, 0, 4, 0.25, 0.5, 0.75, 0.5}},
        {false, true, {5, 6, 3, 2, 0, 0, 4, 0.5}},
        {true, false, {5, 6, 3, 2, 0, 0, 4, 0.25, 0.5, 0.75}},
        {false, false, {5, 6, 3, 2, 0, 0, 4}},
    };
    for (const Case& c : cases) {
        data->set_rgb(c.rgb);
        data->set_alpha(c.alpha);
        EXPECT_EQ(data->get_rgb(), c.rgb);
        EXPECT_EQ(data->get_alpha(), c.alpha);
        // queued(false) reads the unsmoothed queue, which receives records while Atlas::smooth is
        // off.
        data->prepareTile(3, 5, 6, 0, 2, 4, 0, 0.25, 0.5, 0.75, 0.5);
        EXPECT_EQ(floats(data->queued(false)), c.record);
        // Flushing empties the queue so each case reads only its own record.
        data->flush();
    }
    data->prepareTileMatrix(1, 0, 7, 8, 1, 2, 3, 4, 1, 1, 1, 1, true);
    // The matrix form stores the four terms as given, with no colour because both flags are now
    // off, and its final true sends it to the smoothed queue.
    EXPECT_EQ(floats(data->queued(true)), (std::vector<double>{7, 8, 1, 1, 2, 3, 4}));
    EXPECT_TRUE(data->queued(false).empty());
}

TEST_F(AtlasDataTest, TheTransformOfAnAngle) {
    auto data = AtlasData::create(bitmap());
    data->set_rgb(false);
    data->set_alpha(false);
    data->prepareTile(0, 0, 0, 0, 2, 3, 0, 1, 1, 1, 1);
    data->prepareTile(0, 0, 0, 0, 2, 3, 90, 1, 1, 1, 1);
    const auto q = floats(data->queued(false));
    // At angle 0 the first record's terms (elements 3 to 6) are just the scales 2 and 3.
    EXPECT_EQ(std::vector<double>(q.begin() + 3, q.begin() + 7), (std::vector<double>{2, 0, 0, 3}));
    // cos(pi / 2) as computed, not rounded to 0.
    const double c = std::cos(std::numbers::pi / 2);
    // At 90 degrees the second record's terms (elements 10 to 13) are 2 cos, -3 sin, 2 sin and 3
    // cos, with sin exactly 1.
    EXPECT_EQ(std::vector<double>(q.begin() + 10, q.end()), (std::vector<double>{c * 2, -3, 2, c * 3}));
}

TEST_F(AtlasDataTest, EachRunOfOneTextureIsOneDrawAndUnsmoothedRecordsComeFirst) {
    auto a = AtlasData::create(bitmap(0xFFFF0000u));
    auto b = AtlasData::create(bitmap(0xFF0000FFu));
    auto ra = a->createRegion(Rectangle(0, 0, 2, 2));
    auto rb = b->createRegion(Rectangle(0, 0, 2, 2));
    // The final true queues this record as smoothed; the next one goes to the unsmoothed queue.
    ra->draw(0, 0, 0, 1, 1, 0, 1, 1, 1, 1, true);
    ra->draw(2, 0, 0);
    EXPECT_EQ(AtlasData::active, a);
    rb->draw(4, 0, 0);  // a is drawn here
    // Drawing from another atlas flushed the active one, emptying both its queues.
    EXPECT_TRUE(a->queued(false).empty());
    EXPECT_TRUE(a->queued(true).empty());
    ra->draw(6, 0, 0);
    ra->draw(8, 0, 0, 1, 1, 0, 1, 1, 1, 1, true);

    const auto& commands = frame().commands();
    // a's first run gives two commands, one per queue, b's run gives one, and a's second run two
    // more.
    ASSERT_EQ(commands.size(), 5u);
    // a: its unsmoothed record first, then the smoothed one queued before it.
    EXPECT_FALSE(commands[0].smooth);
    EXPECT_EQ(list.quads()[size_t(commands[0].first)].matrix.tx, 2);
    EXPECT_TRUE(commands[1].smooth);
    EXPECT_EQ(list.quads()[size_t(commands[1].first)].matrix.tx, 0);
    EXPECT_EQ(commands[2].texture, b->tilesheet().image());
    EXPECT_EQ(list.quads()[size_t(commands[3].first)].matrix.tx, 6);
    EXPECT_EQ(list.quads()[size_t(commands[4].first)].matrix.tx, 8);
    // A flush with nothing queued draws nothing.
    AtlasData::startScene(*scene);
    a->flush();
    // After startScene nothing is queued, so the flush adds no command.
    EXPECT_EQ(frame().commands().size(), 0u);
}

TEST_F(AtlasDataTest, ChangingAFlagDrawsTheRecordsQueuedForTheOldOne) {
    auto data = AtlasData::create(bitmap(0xFFFFFFFFu));
    auto region = data->createRegion(Rectangle(0, 0, 1, 1));
    region->draw(0, 0, 0, 1, 1, 0, 0.5, 1, 1, 1);
    // Changing rgb first draws the record queued with colour, so that record keeps red 0.5.
    data->set_rgb(false);
    region->draw(1, 0, 0, 1, 1, 0, 0.5, 1, 1, 1);
    // Changing the blend also flushes, and the third record is drawn with additive blending.
    data->set_blend(AtlasData::BLEND_ADD);
    region->draw(2, 0, 0);
    frame();
    ASSERT_EQ(list.quads().size(), 3u);
    EXPECT_EQ(list.quads()[0].red, 0.5f);
    EXPECT_EQ(list.quads()[1].red, 1);  // colour no longer recorded
    EXPECT_EQ(list.quads()[1].matrix.tx, 1);
    EXPECT_EQ(list.commands().back().blend, platform::BlendMode::ADD);
}

TEST_F(AtlasDataTest, BlendTakesOneKnownBit) {
    auto data = AtlasData::create(bitmap());
    EXPECT_EQ(data->set_blend(AtlasData::BLEND_MULTIPLY), AtlasData::BLEND_MULTIPLY);
    EXPECT_EQ(data->get_blend(), AtlasData::BLEND_MULTIPLY);
    // 0x30000 is not a single known blend bit, so the setter stores and returns none.
    EXPECT_EQ(data->set_blend(0x30000), 0);
    EXPECT_EQ(data->get_blend(), AtlasData::BLEND_NONE);
    MemberValue flags;
    data->getMember("_renderFlags", flags);
    EXPECT_EQ(std::get<int>(flags), 28);
}

TEST_F(AtlasDataTest, NamesArePooledAndGeneratedInTurn) {
    // Generated names count up from 0, so the third call takes bitmapData_1.
    EXPECT_EQ(AtlasData::create(bitmap())->get_name(), "bitmapData_0");
    EXPECT_EQ(AtlasData::create(bitmap(), "bitmapData_2")->get_name(), "bitmapData_2");
    EXPECT_EQ(AtlasData::create(bitmap())->get_name(), "bitmapData_1");
    // The next generated name, bitmapData_2, is already taken by the explicit name, so create
    // throws and the pool keeps 3 entries.
    EXPECT_EQ(thrownMessage([] { AtlasData::create(bitmap()); }),
              "There should never be a duplicate AtlasData instance!");
    EXPECT_EQ(AtlasData::_dataPool.size(), 3u);
    EXPECT_EQ(thrownMessage([] { AtlasData::create(nullptr); }), "Atlas source bitmap is missing.");
}

TEST_F(AtlasDataTest, LookupByNameMakesAtlasesOfCachedBitmaps) {
    auto lib = std::make_shared<platform::MemoryAssetLibrary>();
    lib->add("pic.png", platform::AssetType::IMAGE, platform::encodePng(*bitmap()));
    platform::Assets::registerLibrary("atlas-test", lib);
    auto pooled = AtlasData::create(bitmap(), "pooled");
    // A pooled atlas is found by name without its name being loaded as a bitmap.
    EXPECT_EQ(AtlasData::getAtlasDataByName("pooled", true), pooled);
    EXPECT_EQ(VNK::_bitmap.count("pooled"), 0u);  // nothing fetched
    // An asset that exists but has no atlas yet is not found by name alone.
    EXPECT_EQ(AtlasData::getAtlasDataByName("pic.png"), nullptr);
    // fromString builds the atlas from the cached bitmap of that asset, after which the name
    // lookup finds it.
    auto pic = AtlasDataType::fromString("pic.png");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->tilesheet().image(), VNK::getBitmap("pic.png"));
    EXPECT_EQ(AtlasData::getAtlasDataByName("pic.png"), pic);
    EXPECT_EQ(AtlasData::getAtlasDataByName("none.png", true), nullptr);
    platform::Assets::unregisterLibrary("atlas-test");
}

TEST_F(AtlasDataTest, ReloadKeepsTheTilesAndDestroyFreesTheName) {
    auto data = AtlasData::create(bitmap(0xFFFF0000u), "sheet");
    auto left = data->createRegion(Rectangle(0, 0, 2, 4));
    auto right = data->createRegion(Rectangle(2, 0, 2, 4));
    auto green = bitmap(0xFF00FF00u);
    // reload swaps the source bitmap and caches it under the atlas name; regions made earlier keep
    // their rectangles.
    data->reload(green);
    EXPECT_EQ(VNK::_bitmap.at("sheet"), green);
    right->draw(0, 0, 0);
    EXPECT_EQ(frame(4, 4).rasterize().getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_TRUE(list.quads()[0].source.equals(Rectangle(2, 0, 2, 4)));

    // Records queued before the destruction are drawn; nothing after it.
    AtlasData::startScene(*scene);
    left->draw(0, 0, 0);
    // Destroying one region destroys its atlas: the name leaves the pool and the cached bitmap is
    // disposed, while the other region still points at the atlas.
    right->destroy();
    EXPECT_EQ(right->parent(), nullptr);
    EXPECT_EQ(left->parent(), data);  // the other region keeps it
    EXPECT_EQ(AtlasData::getAtlasDataByName("sheet"), nullptr);
    EXPECT_TRUE(green->disposed());  // the cached bitmap went with it
    left->draw(0, 0, 0);
    right->draw(0, 0, 0);
    // Only left's draw from before the destruction reaches the frame.
    EXPECT_EQ(frame().quads().size(), 1u);
    // The freed name can be used again.
    EXPECT_NO_THROW(AtlasData::create(bitmap(), "sheet"));

    AtlasData::destroyAll();
    EXPECT_TRUE(AtlasData::_dataPool.empty());
}

TEST_F(AtlasDataTest, RecordsWithoutASceneAreDropped) {
    AtlasData::_scene = nullptr;
    auto data = AtlasData::create(bitmap());
    data->prepareTile(0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1);
    EXPECT_NO_THROW(AtlasData::set_active(nullptr));
    // Without a scene the record is dropped instead of queued, and clearing the active atlas does
    // not throw.
    EXPECT_TRUE(data->queued(false).empty());
}

TEST_F(AtlasDataTest, TheDefaultSmoothingIsReadAtEachDraw) {
    auto data = AtlasData::create(bitmap());
    data->prepareTile(0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1);
    Atlas::smooth = true;
    data->prepareTile(0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1);
    EXPECT_EQ(data->queued(false).size(), 11u);
    // Atlas::smooth is read per record: the first, made while off, is unsmoothed and the second
    // smoothed, each 11 numbers since both flags are on by default.
    EXPECT_EQ(data->queued(true).size(), 11u);
}

}  // namespace

namespace {

TEST_F(AtlasDataTest, MembersByName) {
    auto data = AtlasData::create(bitmap(), "named");
    std::vector<std::string> names;
    data->memberNames(names);
    // Names come in a fixed order; positions 9 to 12 hold the size, the name and the layer index.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 9, names.begin() + 13),
              (std::vector<std::string>{"width", "height", "_name", "_layerIndex"}));
    MemberValue v;
    EXPECT_TRUE(data->getMember("_name", v));
    EXPECT_EQ(std::get<std::string>(v), "named");
    // Setting by name runs the setter, so a blend value is still checked there.
    EXPECT_TRUE(data->setMember("blend", AtlasData::BLEND_SCREEN));  // through the setter
    EXPECT_EQ(data->get_blend(), AtlasData::BLEND_SCREEN);
    EXPECT_TRUE(data->setMember("rgb", false));
    EXPECT_EQ(data->get_rgb(), false);
    EXPECT_FALSE(data->setMember("_dataIndex", 5));  // the batches keep their counts

    auto region = data->createRegion(Rectangle(0, 0, 3, 2));
    EXPECT_TRUE(region->setMember("rotated", true));
    EXPECT_TRUE(region->rotated);
    EXPECT_TRUE(region->getMember("_parent", v));
    // A reference member reads back as its class name.
    EXPECT_EQ(std::get<std::string>(v), "com.vornik.graphics.atlas.AtlasData");
    EXPECT_TRUE(region->getMember("width", v));
    // The region's width is its rectangle's width, 3.
    EXPECT_EQ(memberNumber(v), 3);
}

}  // namespace
