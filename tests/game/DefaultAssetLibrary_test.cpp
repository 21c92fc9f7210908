/*
 * Tests the default asset library, which reads a serialized manifest from the working directory,
 * serves the files listed in it by id, adds a fixed set of pictures and a font built into the
 * program, and reports why an asset cannot be loaded. Each test runs in its own temporary folder
 * as working directory and collects every trace line in `traced`, so warnings are checked word for
 * word. Libraries are registered as "default" with the platform's Assets store, whose cache is
 * cleared around each test so pictures from one test are not served in the next. Watching the
 * manifest for changes is turned on only by the exact "-livereload" argument.
 */
#include "game/DefaultAssetLibrary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/EmbeddedAssets.h"
#include "platform/Assets.h"
#include "platform/Font.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/Png.h"

using platform::Assets;
using platform::AssetType;
namespace fs = std::filesystem;

namespace {

// A manifest of two records, a TEXT level and an IMAGE rocket, written without a trailing newline
// so a test can add one.
const char* const kExample =
    "aoy2:idy17:levels/level1.tmxy4:pathR1y4:typey4:TEXTgoR0y19:graphics/rocket.pngR2R5R3y5:IMAGEgh";

/// Runs each test in a fresh working directory, captures the trace output
/// and makes the store's default library anew.
class DefaultAssetLibraryTest : public ::testing::Test {
protected:
    // The trace handler is replaced before any library is made, because a library's constructor
    // traces its manifest warnings; the old handler is kept for TearDown. The default library and
    // the cache are dropped so the store starts empty.
    void SetUp() override {
        previousDir_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("zelvane-lib-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "graphics");
        fs::current_path(dir_);
        previousTrace_ = platform::Lib::setTraceHandler([this](const std::string& s) { traced.push_back(s); });
        Assets::unregisterLibrary("default");
        Assets::clearCache();
    }
    // Undoes SetUp: store state, the trace handler, program arguments that a test may have set to
    // -livereload, and the working directory, which is restored before the folder is removed.
    void TearDown() override {
        Assets::unregisterLibrary("default");
        Assets::clearCache();
        platform::Lib::setTraceHandler(previousTrace_);
        platform::System::setArgs(0, nullptr);
        fs::current_path(previousDir_);
        fs::remove_all(dir_);
    }
    // The path is made absolute first because a bare file name such as "manifest" has an empty
    // parent path.
    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(fs::absolute(file).parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Writes a w by h picture of one colour, encoded with the platform's own PNG encoder, so the
    // library reads back exactly that size.
    static void writePng(const fs::path& file, int w, int h) {
        const auto png = platform::encodePng(platform::BitmapData(w, h, true, 0xFF336699));
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    // The library reads the manifest in its constructor, so a test writes its files before calling
    // this.
    std::shared_ptr<DefaultAssetLibrary> registered() {
        auto lib = std::make_shared<DefaultAssetLibrary>();
        Assets::registerLibrary("default", lib);
        return lib;
    }
    // Every line traced since SetUp or since the last clear, in the order traced.
    std::vector<std::string> traced;

private:
    fs::path previousDir_, dir_;
    platform::Lib::TraceHandler previousTrace_;
};

}  // namespace

// With no manifest file the constructor traces one warning; after that only the built-in assets
// are found, and looking them up traces nothing.
TEST_F(DefaultAssetLibraryTest, WithoutManifestOnlyTheEmbeddedAssetsExist) {
    auto lib = registered();
    EXPECT_EQ(traced, std::vector<std::string>{"Warning: Could not load asset manifest (bytes was null)"});
    traced.clear();

    auto logo = Assets::getBitmapData("graphics/debug/console_logo.png");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->width(), 256);
    EXPECT_EQ(logo->height(), 256);
    const struct {
        const char* id;
        int w, h;
    } sizes[] = {{"graphics/debug/console_debug.png", 20, 20},
                 {"graphics/debug/console_hidden.png", 20, 20},
                 {"graphics/debug/console_output.png", 20, 20},
                 {"graphics/debug/console_pause.png", 20, 20},
                 {"graphics/debug/console_play.png", 20, 20},
                 {"graphics/debug/console_step.png", 20, 20},
                 {"graphics/debug/console_visible.png", 20, 20},
                 {"graphics/preloader/vornik.png", 274, 362},
                 {"font/04B_03__.ttf.png", 314, 25}};
    for (const auto& s : sizes) {
        auto b = Assets::getBitmapData(s.id);
        ASSERT_NE(b, nullptr) << s.id;
        EXPECT_EQ(b->width(), s.w) << s.id;
        EXPECT_EQ(b->height(), s.h) << s.id;
    }
    EXPECT_EQ(Assets::getFont("font/04B_03__.ttf"), platform::Font::embedded("font/04B_03__.ttf"));
    // Ten built-in pictures; with the font the unfiltered list holds eleven, and the font has no
    // file path.
    EXPECT_EQ(lib->list(AssetType::IMAGE).size(), 10u);
    EXPECT_EQ(lib->list(std::nullopt).size(), 11u);
    EXPECT_FALSE(lib->getPath("font/04B_03__.ttf"));
    EXPECT_TRUE(traced.empty());

    // The game's own assets are reported missing by the store.
    EXPECT_EQ(Assets::getBitmapData("graphics/rocket.png"), nullptr);
    EXPECT_EQ(Assets::getText("levels/level1.tmx"), std::nullopt);
    EXPECT_EQ(traced.size(), 2u);
}

TEST_F(DefaultAssetLibraryTest, ReadsTheManifestsRecords) {
    write("manifest", std::string(kExample) + "\n");
    write("levels/level1.tmx", "<map/>");
    writePng("graphics/rocket.png", 32, 16);
    auto lib = registered();
    EXPECT_TRUE(traced.empty());

    EXPECT_EQ(Assets::getText("levels/level1.tmx"), "<map/>");
    auto rocket = Assets::getBitmapData("graphics/rocket.png");
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->width(), 32);
    EXPECT_EQ(lib->getPath("graphics/rocket.png"), "graphics/rocket.png");
    // A TEXT record also answers as BINARY, and a null type matches any kind, but an IMAGE query
    // does not match it.
    EXPECT_TRUE(lib->exists("levels/level1.tmx", AssetType::TEXT));
    EXPECT_TRUE(lib->exists("levels/level1.tmx", AssetType::BINARY));
    EXPECT_TRUE(lib->exists("levels/level1.tmx", std::nullopt));
    EXPECT_FALSE(lib->exists("levels/level1.tmx", AssetType::IMAGE));
    // The rocket adds one to the ten built-in pictures; both records add two to the eleven
    // built-in entries.
    EXPECT_EQ(lib->list(AssetType::IMAGE).size(), 11u);
    EXPECT_EQ(lib->list(std::nullopt).size(), 13u);
    EXPECT_TRUE(traced.empty());
}

// A MUSIC record answers queries for both SOUND and MUSIC, and none of another kind.
TEST_F(DefaultAssetLibraryTest, MusicAndSoundAnswerForEachOther) {
    write("manifest", "aoy2:idy14:audio/amok.oggy4:pathR1y4:typey5:MUSICgh");
    auto lib = registered();
    EXPECT_TRUE(lib->exists("audio/amok.ogg", AssetType::SOUND));
    EXPECT_TRUE(lib->exists("audio/amok.ogg", AssetType::MUSIC));
    EXPECT_FALSE(lib->exists("audio/amok.ogg", AssetType::TEXT));
}

TEST_F(DefaultAssetLibraryTest, BrokenManifestsAreWarningsAndKeepWhatWasRead) {
    // Each case holds the manifest text, the one warning expected (none for an empty manifest) and
    // the TEXT ids that remain registered.
    const struct {
        std::string manifest;
        std::string warning;  // empty: none
        std::vector<std::string> registered;
    } cases[] = {
        {"", "", {}},
        {std::string(kExample).substr(0, 20), "Warning: Could not load asset manifest (Invalid string length)", {}},
        // A kind that is none: the records before it stay.
        {"aoy2:idy5:a.txty4:pathR1y4:typey4:TEXTgoR0y5:b.txtR2R5R3y3:TEXgoR0y5:c.txtR2R7R3R4gh",
         "Warning: Could not load asset manifest (Invalid constructor)",
         {"a.txt"}},
        {"aoy2:idy5:a.txty4:pathR1y4:typey4:TEXTgnh",
         "Warning: Could not load asset manifest (Invalid manifest entry: no \"id\" text)",
         {"a.txt"}},
        {"oy2:idy5:a.txtg", "Warning: Could not load asset manifest (Invalid manifest: not a list)", {}},
        {"\xEF\xBB\xBF"
         "ah",
         "Warning: Could not load asset manifest (Invalid char \\xEF at position 0)",
         {}},
        // 240 KB of references to one long string, which would stand for 4 GB of text.
        {"aoy2:idy5:a.txty4:pathy200000:" + std::string(200000, 'p') + "y4:typey4:TEXTg" +
             [] {
                 std::string refs;
                 for (int i = 0; i < 20000; ++i) refs += "R3";
                 return refs;
             }() +
             "h",
         "Warning: Could not load asset manifest (Serialized value decodes to more than 16777216 bytes)",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manifest);
        write("manifest", c.manifest);
        traced.clear();
        // A fresh library for each case, not registered with the store, so only its own
        // constructor's trace is seen.
        DefaultAssetLibrary lib;
        EXPECT_EQ(traced, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
        std::vector<std::string> text = lib.list(AssetType::TEXT);
        EXPECT_EQ(text, c.registered);
    }
    // The record whose kind failed keeps its path but is not an asset.
    write("manifest", cases[2].manifest);
    DefaultAssetLibrary lib;
    EXPECT_EQ(lib.getPath("b.txt"), "b.txt");
    EXPECT_FALSE(lib.exists("b.txt", std::nullopt));
}

// A manifest record with a built-in id changes nothing: the font stays the built-in one, gets no
// path and no warning is traced.
TEST_F(DefaultAssetLibraryTest, EmbeddedAssetsCannotBeReplacedNorReadAsBytes) {
    write("manifest", "aoy2:idy17:font/04B_03__.ttfy4:pathy8:evil.ttfy4:typey4:FONTgh");
    write("evil.ttf", "not a font");
    auto lib = registered();
    EXPECT_FALSE(lib->getPath("font/04B_03__.ttf"));
    EXPECT_EQ(Assets::getFont("font/04B_03__.ttf", false), platform::Font::embedded("font/04B_03__.ttf"));
    EXPECT_TRUE(traced.empty());

    // An embedded picture is a picture, not a byte array.
    EXPECT_FALSE(Assets::getBytes("graphics/debug/console_logo.png"));
    // Reading a built-in picture as bytes fails and traces exactly one line, naming an invalid
    // cast.
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find("Invalid Cast"), std::string::npos) << traced[0];
}

// Every case is a manifest record pointing at one path; reading it as text either returns "inside"
// with nothing traced, or returns nothing, traces one line and leaves the same reason for
// whyNotLoaded.
TEST_F(DefaultAssetLibraryTest, RefusedPathsSayWhy) {
    const fs::path here = fs::current_path();
    const fs::path outside = here.parent_path() / ("zelvane-outside-" + std::to_string(::getpid()) + ".txt");
    write(outside, "secret");
    write("a.txt", "inside");
    fs::create_directories("levels");
    fs::create_symlink(outside, "levels/link.tmx");          // a link that leads out of the folder
    fs::create_symlink(here / "a.txt", "levels/inner.tmx");  // one that stays inside
    // A level far beyond the text limit, taking no disk space.
    std::ofstream("levels/huge.tmx").close();
    // 16 << 20 is 16777216, so the file is 16777217 bytes, one over the 16 MiB limit for text.
    fs::resize_file("levels/huge.tmx", (std::uintmax_t(16) << 20) + 1);
    ASSERT_EQ(::mkfifo("levels/pipe.tmx", 0600), 0);  // opening it must not wait for a writer
    // A relative path one level up, reaching the file written outside the folder.
    const std::string up = "../" + outside.filename().string();
    const struct {
        std::string path;
        std::string reason;  // empty: served
    } cases[] = {
        {"a.txt", ""},
        {"levels/inner.tmx", ""},
        {up, "the path \"" + up + "\" leaves the asset folder"},
        {outside.string(), "the path \"" + outside.string() + "\" leaves the asset folder"},
        {"a%00x", "the path holds a NUL byte"},
        {"levels/none.tmx", "the file \"" + (here / "levels/none.tmx").string() + "\" does not exist"},
        {"levels", "the file \"" + (here / "levels").string() + "\" is not a regular file"},
        {"levels/pipe.tmx", "the file \"" + (here / "levels/pipe.tmx").string() + "\" is not a regular file"},
        {"levels/link.tmx", "the file \"" + (here / "levels/link.tmx").string() +
                                "\" lies outside the asset folder once links are followed"},
        {"levels/huge.tmx", "the file \"" + (here / "levels/huge.tmx").string() +
                                "\" holds 16777217 bytes, more than the limit of 16777216 (16 MiB)"},
    };
    // Builds the manifest by hand: each record's id is "id:" plus its path, so the id's length is
    // the path's plus three, and each string is preceded by its length as the format needs.
    std::string m = "a";
    for (const auto& c : cases)
        m += "oy2:idy" + std::to_string(c.path.size() + 3) + ":id:" + c.path + "y4:pathy" +
             std::to_string(c.path.size()) + ":" + c.path + "y4:typey4:TEXTg";
    write("manifest", m + "h");
    auto lib = registered();
    EXPECT_TRUE(traced.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        traced.clear();
        std::string id = "id:" + c.path;
        // replace(nul, 3, 1, '\0') turns the three characters "%00" into a single NUL byte before
        // the lookup.
        if (const auto nul = id.find("%00"); nul != std::string::npos) id.replace(nul, 3, 1, '\0');  // as decoded
        const auto text = Assets::getText(id);
        if (c.reason.empty()) {
            EXPECT_EQ(text, "inside");
            EXPECT_TRUE(traced.empty());
            continue;
        }
        EXPECT_EQ(text, std::nullopt);
        // A refused read traces one line, "cannot load the text asset" with the id, followed by
        // the same reason whyNotLoaded returns.
        EXPECT_EQ(traced, std::vector<std::string>{"Assets: cannot load the text asset \"" + id + "\": " + c.reason});
        EXPECT_EQ(Assets::whyNotLoaded(id), c.reason);
    }
    fs::remove(outside);
}

// A 2 MiB manifest, 2097152 bytes, is refused from its size alone against the 1 MiB limit; a FIFO
// in its place yields no bytes and is not waited on.
TEST_F(DefaultAssetLibraryTest, AnOversizedManifestIsRefusedBeforeItIsReadAndAPipeIsNotWaitedFor) {
    std::ofstream("manifest").close();
    fs::resize_file("manifest", std::uintmax_t(2) << 20);
    const std::string file = (fs::current_path() / "manifest").string();
    registered();
    EXPECT_EQ(traced, std::vector<std::string>{"Warning: Could not load asset manifest (the file \"" + file +
                                               "\" holds 2097152 bytes, more than the limit of 1048576 (1 MiB))"});
    fs::remove("manifest");
    ASSERT_EQ(::mkfifo("manifest", 0600), 0);
    traced.clear();
    registered();
    EXPECT_EQ(traced, std::vector<std::string>{"Warning: Could not load asset manifest (bytes was null)"});
    // whyNotLoaded has no reason for an id until a lookup of it has failed; after the failure it
    // says the manifest is not a regular file.
    EXPECT_EQ(Assets::whyNotLoaded("graphics/rocket.png"), "");
    Assets::getBitmapData("graphics/rocket.png");
    EXPECT_EQ(Assets::whyNotLoaded("graphics/rocket.png"), "the asset manifest \"" + file + "\" is not a regular file");
}

// For each manifest state a failed text lookup traces one line holding the reason, and
// whyNotLoaded returns the reason alone; when the id is listed under another kind, the reason
// names that kind.
TEST_F(DefaultAssetLibraryTest, AnAssetNotFoundNamesTheManifestAndWhatIsWrongWithIt) {
    const std::string manifest = "\"" + (fs::current_path() / "manifest").string() + "\"";
    const struct {
        std::string text;  // none: no manifest file
        std::string reason;
    } cases[] = {
        {"-", "the asset manifest " + manifest + " does not exist"},
        {"", "the asset manifest " + manifest + " is empty"},
        {"ax", "the asset manifest " + manifest + " is broken (Invalid char x at position 1)"},
        {kExample, "\"graphics/rocket.png\" is listed as IMAGE in the asset manifest " + manifest},
        {"ah", "\"graphics/rocket.png\" is not listed in the asset manifest " + manifest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fs::remove("manifest");
        if (c.text != "-") write("manifest", c.text);
        // The old library is dropped first so each case reads its manifest into a new one.
        Assets::unregisterLibrary("default");
        auto lib = registered();
        traced.clear();
        EXPECT_EQ(Assets::getText("graphics/rocket.png"), std::nullopt);
        EXPECT_EQ(Assets::whyNotLoaded("graphics/rocket.png"), c.reason);
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_EQ(traced[0], "Assets: there is no text asset with the id \"graphics/rocket.png\" (" + c.reason + ")");
    }
}

// The resource table comes in a fixed order, lookups need the whole name, and each built-in asset
// has a class name and a resource name that the table knows.
TEST_F(DefaultAssetLibraryTest, ResourceTableAndClassNames) {
    const std::vector<std::string_view> names = embeddedResourceNames();
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[0], "__ASSET__:bitmap___ASSET__graphics_debug_console_output_png");
    EXPECT_EQ(names[2], "NME_font___ASSET__font_04b_03___ttf");
    EXPECT_EQ(names[10], "__ASSET__:bitmap___ASSET__graphics_debug_console_debug_png");
    EXPECT_EQ(embeddedResource("NME_font___ASSET__font_04b_03___ttf")->size(),
              platform::Font::embeddedBytes("font/04B_03__.ttf").size());
    // A name cut short before its suffix finds nothing, and neither does the empty name.
    EXPECT_FALSE(embeddedResource("__ASSET__:bitmap___ASSET__graphics_debug_console_output"));
    EXPECT_FALSE(embeddedResource(""));

    EmbeddedAsset* font = findEmbeddedAsset("font/04B_03__.ttf.png");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->className, "__ASSET__font_04b_03___ttf_png");
    EXPECT_EQ(font->resourceName, "__ASSET__:bitmap___ASSET__font_04b_03___ttf_png");
    for (const EmbeddedAsset& a : embeddedAssets()) EXPECT_TRUE(embeddedResource(a.resourceName)) << a.id;

    // A resource name that names nothing gives no picture.
    auto lib = registered();
    // Points the step picture at a name that has no resource; the lookup, made with the second
    // argument false, gives null and one trace line, and the real name is put back for later
    // tests.
    EmbeddedAsset* step = findEmbeddedAsset("graphics/debug/console_step.png");
    const std::string saved = step->resourceName;
    step->resourceName = "nothing";
    traced.clear();
    EXPECT_EQ(Assets::getBitmapData("graphics/debug/console_step.png", false), nullptr);
    step->resourceName = saved;
    EXPECT_EQ(traced.size(), 1u);
}

// Live reload needs a running HeadlessApp for its periodic check; the manifest's time is set an
// hour back first, so a rewrite can be given an older time and then a newer one.
TEST_F(DefaultAssetLibraryTest, LiveReloadReadsANewerManifestAndSignalsChange) {
    write("a.txt", "a");
    write("b.txt", "b");
    write("manifest", "aoy2:idy5:a.txty4:pathR1y4:typey4:TEXTgh");
    fs::last_write_time("manifest", fs::file_time_type::clock::now() - std::chrono::hours(1));
    const char* argv[] = {"zelvane", "-livereload"};
    platform::System::setArgs(2, const_cast<char**>(argv));

    platform::HeadlessApp app;
    app.start();
    auto lib = registered();
    ASSERT_TRUE(lib->watching());
    int changes = 0;
    auto id = Assets::addEventListener("change", [&](platform::Event&) { ++changes; });
    // Kept to compare after the reload, where a different object shows the store's cache was
    // cleared.
    auto a = Assets::getBitmapData("graphics/debug/console_pause.png");

    // Rewritten with an older time: nothing happens.
    write("manifest", "aoy2:idy5:b.txty4:pathR1y4:typey4:TEXTgh");
    fs::last_write_time("manifest", fs::file_time_type::clock::now() - std::chrono::hours(2));
    // Long enough for at least two reload checks, yet a file time older than the one read leaves
    // the manifest unread and raises no change event.
    app.run(4100, 50);
    EXPECT_FALSE(lib->exists("b.txt", AssetType::TEXT));
    EXPECT_EQ(changes, 0);

    // With a newer time the manifest is read again at the next check (within 2 s).
    fs::last_write_time("manifest", fs::file_time_type::clock::now());
    app.run(2000, 50);
    EXPECT_TRUE(lib->exists("b.txt", AssetType::TEXT));
    EXPECT_TRUE(lib->exists("a.txt", AssetType::TEXT));  // entries are never removed
    EXPECT_EQ(changes, 1);
    EXPECT_NE(Assets::getBitmapData("graphics/debug/console_pause.png"), a);  // the store's cache was cleared
    // A further stretch with the file unchanged raises no second change event.
    app.run(4000, 50);
    EXPECT_EQ(changes, 1);
    Assets::removeEventListener("change", id);
}

// A value after the flag, a double dash or another letter case each leave watching off.
TEST_F(DefaultAssetLibraryTest, OnlyTheExactFlagWatchesTheManifest) {
    for (const char* flag : {"-livereload=1", "--livereload", "-LiveReload"}) {
        const char* argv[] = {"zelvane", flag};
        platform::System::setArgs(2, const_cast<char**>(argv));
        EXPECT_FALSE(DefaultAssetLibrary().watching()) << flag;
    }
}
