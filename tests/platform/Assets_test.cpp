/*
 * Tests the asset store: lookups by id across registered libraries, caching of decoded bitmaps and
 * fonts, failure reporting through traces and whyNotLoaded, and the directory library's
 * confinement to its folder and its size limits per kind. The fixture collects every trace line
 * and clears the cache before each test; teardown unregisters the "default" and "extra" libraries,
 * clears the cache again and restores the earlier trace handler, so no state carries into the next
 * test. Libraries are either MemoryAssetLibrary entries of id, kind and bytes, or a
 * DirectoryAssetLibrary over a temporary folder named after the process id.
 */
#include "platform/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/Lib.h"
#include "platform/Png.h"
#include "platform/Sound.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A 3 by 2 transparent bitmap filled with argb and encoded as PNG, giving tests valid image bytes
// to store whole or cut short.
std::vector<uint8_t> pngOf(uint32_t argb) {
    BitmapData b(3, 2, true, argb);
    return encodePng(b);
}

/// Registers the libraries of a test and captures what the store traces.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // setTraceHandler returns the handler it replaces, kept so TearDown can put it back.
        previous_ = Lib::setTraceHandler([this](const std::string& s) { traced.push_back(s); });
        Assets::clearCache();
    }
    void TearDown() override {
        for (const char* name : {"default", "extra"}) Assets::unregisterLibrary(name);
        Assets::clearCache();
        Lib::setTraceHandler(previous_);
    }
    // A trace is about an asset when it holds the id wrapped in double quotes.
    bool tracedAbout(const std::string& id) const {
        for (const std::string& line : traced)
            if (line.find("\"" + id + "\"") != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> traced;

private:
    Lib::TraceHandler previous_;
};

}  // namespace

// Each failing lookup returns null or an empty optional and traces exactly one line naming the id.
// This covers an absent id, corrupt, halved or empty bytes, and a request for the wrong kind.
TEST_F(AssetsTest, MissingOrBrokenAssetsGiveNullAndATrace) {
    auto lib = std::make_shared<MemoryAssetLibrary>();
    std::vector<uint8_t> png = pngOf(0xFF00FF00);
    lib->add("broken.png", AssetType::IMAGE, {1, 2, 3, 4, 5});
    lib->add("cut.png", AssetType::IMAGE, std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2));
    lib->add("empty.png", AssetType::IMAGE, {});
    lib->add("noise.ogg", AssetType::SOUND, {'O', 'g', 'g', 'S', 0, 0});
    lib->add("noise.ttf", AssetType::FONT, {0, 1, 0, 0, 9});
    Assets::registerLibrary("default", lib);

    const std::vector<std::pair<std::string, std::function<bool()>>> cases = {
        {"nothing.png", [] { return Assets::getBitmapData("nothing.png") == nullptr; }},
        {"broken.png", [] { return Assets::getBitmapData("broken.png") == nullptr; }},
        {"cut.png", [] { return Assets::getBitmapData("cut.png") == nullptr; }},
        {"empty.png", [] { return Assets::getBitmapData("empty.png") == nullptr; }},
        {"noise.ogg", [] { return Assets::getSound("noise.ogg") == nullptr; }},
        {"nothing.ogg", [] { return Assets::getMusic("nothing.ogg") == nullptr; }},
        {"noise.ttf", [] { return Assets::getFont("noise.ttf") == nullptr; }},
        {"nothing.tmx", [] { return !Assets::getText("nothing.tmx").has_value(); }},
        {"nothing.bin", [] { return !Assets::getBytes("nothing.bin").has_value(); }},
        // Asked as the wrong kind: an image is no text.
        {"broken.png", [] { return !Assets::getText("broken.png").has_value(); }},
    };
    for (const auto& [id, isNull] : cases) {
        SCOPED_TRACE(id);
        traced.clear();
        EXPECT_TRUE(isNull());
        // ASSERT rather than EXPECT, since traced[0] is read on the next line.
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_TRUE(tracedAbout(id)) << traced[0];
    }
}

// Decoded bitmaps are cached by id: a second request returns the same pointer, false as the second
// argument gives a different object, and clearCache drops the cached one. setBitmapData registers
// a generated bitmap that exists and getBitmapData then find with no library behind it.
TEST_F(AssetsTest, ImagesDecodeAndAreCached) {
    auto lib = std::make_shared<MemoryAssetLibrary>();
    lib->add("graphics/a.png", AssetType::IMAGE, pngOf(0x80FF0000));
    Assets::registerLibrary("default", lib);

    auto a = Assets::getBitmapData("graphics/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width(), 3);
    // The alpha of 0x80FF0000 survives the encode and decode round trip.
    EXPECT_EQ(a->getPixel32(2, 1), 0x80FF0000u);
    EXPECT_EQ(Assets::getBitmapData("graphics/a.png"), a);
    EXPECT_NE(Assets::getBitmapData("graphics/a.png", false), a);
    Assets::clearCache();
    EXPECT_NE(Assets::getBitmapData("graphics/a.png"), a);
    EXPECT_TRUE(traced.empty());

    auto made = std::make_shared<BitmapData>(1, 1);
    Assets::setBitmapData("generated", made);
    EXPECT_TRUE(Assets::exists("generated", AssetType::IMAGE));
    EXPECT_EQ(Assets::getBitmapData("generated"), made);
}

// Both libraries hold shared.txt, and the one registered as default answers although extra was
// registered first. An entry stored as MUSIC is also found when asked for as SOUND, as BINARY or
// with no kind, but not as IMAGE; list with nullopt returns every entry of the library.
TEST_F(AssetsTest, KindsAndLibraryOrder) {
    auto extra = std::make_shared<MemoryAssetLibrary>();
    extra->add("shared.txt", AssetType::TEXT, {'e'});
    extra->add("audio/amok.ogg", AssetType::MUSIC, {});
    Assets::registerLibrary("extra", extra);
    auto def = std::make_shared<MemoryAssetLibrary>();
    def->add("shared.txt", AssetType::TEXT, {'d'});
    Assets::registerLibrary("default", def);

    EXPECT_EQ(Assets::getText("shared.txt"), "d");  // the default library answers first
    EXPECT_TRUE(Assets::exists("audio/amok.ogg", AssetType::SOUND));
    EXPECT_TRUE(Assets::exists("audio/amok.ogg", AssetType::MUSIC));
    EXPECT_TRUE(Assets::exists("audio/amok.ogg", AssetType::BINARY));
    EXPECT_TRUE(Assets::exists("audio/amok.ogg"));
    EXPECT_FALSE(Assets::exists("audio/amok.ogg", AssetType::IMAGE));
    EXPECT_EQ(extra->list(AssetType::SOUND), std::vector<std::string>{"audio/amok.ogg"});
    EXPECT_EQ(extra->list(std::nullopt).size(), 2u);
    auto bytes = Assets::getBytes("shared.txt");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->toString(), "d");
}

// The font id resolves to Font::embedded with no library registered and without any trace line.
TEST_F(AssetsTest, BuiltInFontNeedsNoLibraryAndComesFirst) {
    const std::string id = "font/04B_03__.ttf";
    auto font = Assets::getFont(id);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font, Font::embedded(id));
    EXPECT_TRUE(traced.empty());

    // A library entry of the same id, even a broken one, does not replace it.
    auto lib = std::make_shared<MemoryAssetLibrary>();
    lib->add(id, AssetType::FONT, {0, 1, 0, 0, 9});
    Assets::registerLibrary("default", lib);
    // Even uncached, the lookup returns the embedded font and never decodes the broken library
    // entry, since nothing is traced.
    EXPECT_EQ(Assets::getFont(id, false), font);
    EXPECT_TRUE(traced.empty());
}

// The factory runs lazily on the first lookup and only once; the second lookup reuses the library
// it made.
TEST_F(AssetsTest, DefaultLibraryIsMadeOnFirstRequest) {
    int made = 0;
    Assets::setDefaultLibraryFactory([&] {
        ++made;
        auto lib = std::make_shared<MemoryAssetLibrary>();
        lib->add("levels/level1.tmx", AssetType::TEXT, {'<', 'm', '/', '>'});
        return lib;
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(Assets::getText("levels/level1.tmx"), "<m/>");
    EXPECT_EQ(Assets::getText("levels/level1.tmx"), "<m/>");
    EXPECT_EQ(made, 1);
}

// outside.txt is written in the parent of the root, as a file the library must not reach. Relative
// escapes through "..", one nested under graphics, and an absolute path to that file are all
// refused by exists and getBytes, and a folder does not count as an asset.
TEST_F(AssetsTest, DirectoryLibraryServesFilesInsideItsFolderOnly) {
    const fs::path root = fs::temp_directory_path() / ("vornik-assets-" + std::to_string(::getpid()));
    fs::create_directories(root / "graphics");
    {
        auto png = pngOf(0xFF0000FF);
        std::ofstream(root / "graphics" / "b.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        std::ofstream(root / "level.tmx") << "<map/>";
        std::ofstream(root.parent_path() / "outside.txt") << "secret";
    }
    auto lib = std::make_shared<DirectoryAssetLibrary>(root.string());
    Assets::registerLibrary("default", lib);

    auto b = Assets::getBitmapData("graphics/b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(Assets::getText("level.tmx"), "<map/>");
    EXPECT_TRUE(lib->exists("level.tmx", AssetType::TEXT));
    EXPECT_FALSE(lib->exists("level.tmx", AssetType::IMAGE));
    EXPECT_FALSE(lib->exists("graphics", std::nullopt));
    EXPECT_EQ(lib->list(AssetType::IMAGE), std::vector<std::string>{"graphics/b.png"});
    for (const std::string& escape : std::vector<std::string>{"../outside.txt", "graphics/../../outside.txt",
                                                              (root.parent_path() / "outside.txt").string()}) {
        EXPECT_FALSE(lib->exists(escape, std::nullopt)) << escape;
        EXPECT_FALSE(lib->getBytes(escape).has_value()) << escape;
    }
    // Both the root and the file beside it are removed, since the parent is the shared temp
    // directory.
    fs::remove_all(root);
    fs::remove(root.parent_path() / "outside.txt");
}

// Symbolic links are served only when they resolve inside the root: again.tmx, a relative link to
// a sibling, is read and listed, while a file link and a folder link into the away folder are
// neither listed, found nor read through the library or the store.
TEST_F(AssetsTest, DirectoryLibraryFollowsLinksOnlyWithinItsFolder) {
    const fs::path root = fs::temp_directory_path() / ("vornik-links-" + std::to_string(::getpid()));
    const fs::path away = fs::temp_directory_path() / ("vornik-away-" + std::to_string(::getpid()));
    // Leftovers from an earlier run with the same process id are removed first, because
    // create_symlink fails when the link already exists.
    fs::remove_all(root);
    fs::remove_all(away);
    fs::create_directories(root / "levels");
    fs::create_directories(away);
    std::ofstream(root / "levels" / "level1.tmx") << "<map/>";
    std::ofstream(away / "secret.txt") << "secret";
    fs::create_symlink(away / "secret.txt", root / "levels" / "passwd.tmx");  // a file link out
    fs::create_symlink(away, root / "away");                                  // a folder link out
    fs::create_symlink("level1.tmx", root / "levels" / "again.tmx");          // a link within
    auto lib = std::make_shared<DirectoryAssetLibrary>(root.string());
    Assets::registerLibrary("default", lib);

    EXPECT_EQ(Assets::getText("levels/again.tmx"), "<map/>");
    EXPECT_EQ(lib->list(std::nullopt), (std::vector<std::string>{"levels/again.tmx", "levels/level1.tmx"}));
    for (const char* id : {"levels/passwd.tmx", "away/secret.txt"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(lib->exists(id, std::nullopt));
        EXPECT_FALSE(lib->getBytes(id).has_value());
        EXPECT_EQ(Assets::getText(id), std::nullopt);
    }
    fs::remove_all(root);
    fs::remove_all(away);
}

// Each file is sized one byte past its kind's limit with resize_file; getBytes refuses it, and
// both whyNotLoaded and the single trace line give the path, the size, the limit in bytes and the
// limit in MiB. A file whose content is not a PNG is reported with the decoder's message instead.
TEST_F(AssetsTest, FilesBeyondTheirKindsLimitAreRefusedUnreadAndBrokenOnesNamed) {
    const fs::path root = fs::temp_directory_path() / ("vornik-sizes-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // Files one byte beyond the limit, holding no disk space.
    const struct {
        const char* name;
        AssetType kind;
        std::uintmax_t limit;
        const char* shown;
    } cases[] = {
        {"huge.png", AssetType::IMAGE, std::uintmax_t(64) << 20, "64 MiB"},
        {"huge.ogg", AssetType::SOUND, std::uintmax_t(64) << 20, "64 MiB"},
        {"huge.ttf", AssetType::FONT, std::uintmax_t(32) << 20, "32 MiB"},
        {"huge.tmx", AssetType::TEXT, std::uintmax_t(16) << 20, "16 MiB"},
    };
    // For IMAGE, 64 << 20 is 67108864, so the file holds 67108865 bytes and the expected reason
    // ends "holds 67108865 bytes, more than the limit of 67108864 (64 MiB)".
    for (const auto& c : cases) {
        std::ofstream(root / c.name).close();
        fs::resize_file(root / c.name, c.limit + 1);
    }
    std::ofstream(root / "bad.png") << "GIF89a, not a PNG";
    auto lib = std::make_shared<DirectoryAssetLibrary>(root.string());
    Assets::registerLibrary("default", lib);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        traced.clear();
        EXPECT_FALSE(Assets::getBytes(c.name).has_value());
        const std::string reason = "the file \"" + (root / c.name).string() + "\" holds " +
                                   std::to_string(c.limit + 1) + " bytes, more than the limit of " +
                                   std::to_string(c.limit) + " (" + c.shown + ")";
        EXPECT_EQ(Assets::whyNotLoaded(c.name), reason);
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_NE(traced[0].find(reason), std::string::npos) << traced[0];
    }
    // bad.png passes the size check and fails at decoding, so its reason names the decode error.
    EXPECT_EQ(Assets::getBitmapData("bad.png"), nullptr);
    EXPECT_EQ(Assets::whyNotLoaded("bad.png"),
              "the file \"" + (root / "bad.png").string() + "\" cannot be decoded: Invalid PNG image: not a PNG file");
    fs::remove_all(root);
}
