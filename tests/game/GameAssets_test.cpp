// The asset catalogue, the shipped manifest and every asset of the game:
// each loads, and each sprite sheet fits the frame size and count it is cut into.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/AssetData.h"
#include "game/DefaultAssetLibrary.h"
#include "game/EmbeddedAssets.h"
#include "platform/Assets.h"
#include "platform/Font.h"
#include "platform/Lib.h"
#include "platform/Sound.h"
#include "platform/Unserializer.h"

using platform::AssetData;
using platform::Assets;
using platform::AssetType;
namespace fs = std::filesystem;

namespace {

/// The store with the game's library, in the folder where the build puts the assets.
class GameAssets : public ::testing::Test {
protected:
    // Changes the working directory to the program's folder first, so relative asset paths and the
    // "manifest" file resolve there. It then routes every platform trace message into `traced`,
    // registers the game library as "default", and only after that fills the catalogue.
    void SetUp() override {
        previousDir_ = fs::current_path();
        fs::current_path(platform::System::programDirectory());
        previousTrace_ = platform::Lib::setTraceHandler([this](const std::string& s) { traced.push_back(s); });
        Assets::registerLibrary("default", std::make_shared<DefaultAssetLibrary>());
        AssetData::initialize();
    }
    // Undoes SetUp in reverse order. Clearing the cache means a later test cannot be handed a
    // bitmap or sound that was loaded here.
    void TearDown() override {
        Assets::unregisterLibrary("default");
        Assets::clearCache();
        platform::Lib::setTraceHandler(previousTrace_);
        fs::current_path(previousDir_);
    }
    // Each message the platform traced during the test; the tests expect it to stay empty while
    // assets are listed and loaded.
    std::vector<std::string> traced;

private:
    // Saved in SetUp and restored in TearDown, so other tests see the original directory and trace
    // handler.
    fs::path previousDir_;
    platform::Lib::TraceHandler previousTrace_;
};

}  // namespace

// The catalogue maps each of its 49 ids to a path equal to the id and to a set kind. A second
// initialize must leave the paths unchanged.
TEST_F(GameAssets, CatalogueHoldsFortyNineIdsEachItsOwnPath) {
    EXPECT_TRUE(AssetData::initialized);
    EXPECT_EQ(AssetData::path.size(), 49u);
    EXPECT_EQ(AssetData::type.size(), 49u);
    EXPECT_TRUE(AssetData::library.empty());
    for (const auto& [id, path] : AssetData::path) EXPECT_EQ(path, id);
    for (const auto& [id, kind] : AssetData::type) EXPECT_TRUE(kind.has_value()) << id;
    EXPECT_EQ(AssetData::type.at("audio/amok.ogg"), AssetType::MUSIC);
    EXPECT_EQ(AssetData::type.at("levels/level2.tmx"), AssetType::TEXT);
    // A copy taken before the second initialize, so any entry that call adds or rewrites shows up
    // as a difference.
    const auto before = AssetData::path;
    AssetData::initialize();
    EXPECT_EQ(AssetData::path, before);
}

TEST_F(GameAssets, ManifestListsEveryAssetThatIsNotEmbedded) {
    // Read from the program folder, because SetUp made it the current directory.
    std::ifstream in("manifest", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const platform::SerialValue manifest = platform::unserialize(text);
    std::map<std::string, std::string> listed;
    for (const auto& record : manifest.items) {
        const std::string id = record.field("id")->text();
        EXPECT_EQ(record.field("path")->text(), id);
        // emplace returns false in `.second` when the id is already present, which is how a
        // duplicate record is caught.
        EXPECT_TRUE(listed.emplace(id, record.field("type")->text()).second) << id << " listed twice";
    }
    EXPECT_EQ(listed.size(), 38u);
    // The text the manifest writes in its type field for each kind; `at` throws for a kind that
    // has no entry here.
    const std::map<AssetType, std::string> names = {{AssetType::IMAGE, "IMAGE"},
                                                    {AssetType::SOUND, "SOUND"},
                                                    {AssetType::MUSIC, "MUSIC"},
                                                    {AssetType::TEXT, "TEXT"},
                                                    {AssetType::FONT, "FONT"}};
    for (const auto& [id, kind] : AssetData::type) {
        // An embedded asset is built into the program, so it must not also appear in the manifest.
        if (findEmbeddedAsset(id)) {
            EXPECT_FALSE(listed.count(id)) << id;
            continue;
        }
        // ASSERT stops at the first missing id, before `listed.at` below could throw for it.
        ASSERT_TRUE(listed.count(id)) << id << " is not in the manifest";
        EXPECT_EQ(listed.at(id), names.at(*kind)) << id;
    }
    EXPECT_TRUE(traced.empty());
}

TEST_F(GameAssets, EveryCataloguedAssetLoads) {
    for (const auto& [id, kind] : AssetData::type) {
        SCOPED_TRACE(id);
        // Music and sounds both load through getSound and must have a positive length. A missing
        // text becomes "" through value_or, so it fails the same non-empty check.
        switch (*kind) {
            case AssetType::IMAGE: EXPECT_NE(Assets::getBitmapData(id), nullptr); break;
            case AssetType::FONT: EXPECT_NE(Assets::getFont(id), nullptr); break;
            case AssetType::MUSIC:
            case AssetType::SOUND: {
                auto sound = Assets::getSound(id);
                ASSERT_NE(sound, nullptr);
                EXPECT_GT(sound->length(), 0);
                break;
            }
            case AssetType::TEXT: EXPECT_NE(Assets::getText(id).value_or(""), ""); break;
            default: ADD_FAILURE() << "unexpected kind";
        }
    }
    // The streamed message is only evaluated when the expectation fails, so `front()` is never
    // called on an empty vector.
    EXPECT_TRUE(traced.empty()) << traced.front();
}

TEST_F(GameAssets, SheetsFitTheirFramesAndPicturesTheirPlaces) {
    // One sprite sheet: its frame size and the number of frames the game cuts from it.
    struct Sheet {
        std::string id;
        int frameWidth, frameHeight, frames;
    };
    std::vector<Sheet> sheets = {
        {"graphics/rocket.png", 16, 16, 2},    {"graphics/Splash.png", 16, 16, 4},
        {"graphics/smoke.png", 16, 16, 6},     {"graphics/stars.png", 32, 32, 8},
        {"graphics/Explosion.png", 24, 24, 6}, {"graphics/pressStart.png", 155, 32, 2},
        {"graphics/Tileset.png", 16, 16, 21},
    };
    // Each of the four players has a 12-frame figure, a 2-frame orb and a 4-frame score counter of
    // 15 by 23 pixels.
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        sheets.push_back({"graphics/player" + n + ".png", 16, 16, 12});
        sheets.push_back({"graphics/p" + n + "Orb.png", 16, 16, 2});
        sheets.push_back({"graphics/player" + n + "Score.png", 15, 23, 4});
    }
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.id);
        auto b = Assets::getBitmapData(s.id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->width() % s.frameWidth, 0);
        EXPECT_EQ(b->height() % s.frameHeight, 0);
        // The sheet's grid must hold at least the frames used. For example, a 32 by 32 sheet of 16
        // by 16 frames has 2 × 2 = 4 cells, enough for 4 frames.
        EXPECT_GE((b->width() / s.frameWidth) * (b->height() / s.frameHeight), s.frames);
    }

    // Where the title screen puts its pictures: the logo drops from -299 to
    // (4, 4) above "press start" at y 128; the credit lines slide in from
    // beside the screen to x 0 and x 142 at y 305; the instructions wait
    // above the screen at y -256 and drop in above "press start" at y 300.
    auto size = [](const char* id) {
        // Returns width and height, or -1 for both when the bitmap does not load.
        auto b = Assets::getBitmapData(id);
        return b ? std::pair<int, int>{b->width(), b->height()} : std::pair<int, int>{-1, -1};
    };
    // Drawn at (4, 4), the logo fits in 352 − 2 × 4 = 344 pixels of width and in the 124 pixels
    // above "press start" at y 128.
    EXPECT_LE(size("graphics/titleLogo.png").first, 344);
    EXPECT_LE(size("graphics/titleLogo.png").second, 124);
    EXPECT_EQ(size("graphics/titleJam.png").first, 118);
    // At y 305 the credit lines have 352 − 305 = 47 rows left on the screen; the authors' line
    // starting at x 142 has 210 columns.
    EXPECT_LE(size("graphics/titleJam.png").second, 352 - 305);
    EXPECT_LE(size("graphics/titleAuthors.png").first, 352 - 142);
    EXPECT_LE(size("graphics/titleAuthors.png").second, 352 - 305);
    EXPECT_LE(size("graphics/instructions.png").first, 352);
    EXPECT_LE(size("graphics/instructions.png").second, 256);
    // Each winner picture must fit inside the 352 by 352 screen.
    for (int i = 0; i < 4; ++i) {
        const std::string id = "graphics/p" + std::to_string(i) + "Wins.png";
        EXPECT_LE(size(id.c_str()).first, 352) << id;
        EXPECT_LE(size(id.c_str()).second, 352) << id;
    }
    EXPECT_TRUE(traced.empty());
}
