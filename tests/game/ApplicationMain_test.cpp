// The real executable: started from another directory, with a broken set of
// assets, and watching its manifest with "-livereload".

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Lib.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The folder of the test program, where the built game executable and its manifest, audio,
// graphics and levels folders are taken from.
const fs::path kBuild = platform::System::programDirectory();

/// A scratch folder of the test.
struct ScratchDir {
    // The process id in the name keeps parallel runs apart, and anything left over under that name
    // is removed before the folder is created.
    explicit ScratchDir(const std::string& name)
        : path(fs::temp_directory_path() / ("zelvane-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // Removes the folder and everything in it, also when a test ends early on a failed assertion.
    ~ScratchDir() { fs::remove_all(path); }
    fs::path path;
};

/// A copy of the executable with the build's assets beside it.
void installGame(const fs::path& dir) {
    // copy_file without options refuses an existing target, so this needs an empty folder, which
    // ScratchDir provides; the asset folders are copied with everything below them.
    fs::copy_file(kBuild / "zelvane", dir / "zelvane");
    for (const char* item : {"manifest", "audio", "graphics", "levels"})
        fs::copy(kBuild / item, dir / item, fs::copy_options::recursive);
}

/// The path between two quote characters.
std::string quoted(const fs::path& path, char quote) {
    // Used both to quote paths for the shell with single quotes and to build the double-quoted
    // paths that the game prints in its messages.
    std::string s(1, quote);
    s += path.string();
    s += quote;
    return s;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Runs a shell command; returns its exit status and its output (both streams).
int run(const std::string& command, std::string& output, const fs::path& outFile) {
    // Both streams of the command go to one file, which is read only after the shell has finished.
    const int status = std::system((command + " >'" + outFile.string() + "' 2>&1").c_str());
    output = readFile(outFile);
    // A shell ended by a signal gives -1, which no test expects, so such a run fails its status
    // check.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Environment assignments that select SDL's dummy video and audio drivers, so the game runs
// without a display or sound device.
const std::string kHeadless = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";

}  // namespace

// Runs the build's own executable from an unrelated working directory; it must end with status 0
// after the 20 frames and print neither a warning nor an asset message.
TEST(ApplicationMain, StartedFromAnotherDirectoryFindsItsAssets) {
    ScratchDir elsewhere("elsewhere");
    std::string output;
    const int status = run("cd '" + elsewhere.path.string() + "' && " + kHeadless + "VORNIK_EXIT_AFTER_FRAMES=20 '" +
                               (kBuild / "zelvane").string() + "'",
                           output, elsewhere.path / "out.txt");
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("Warning"), std::string::npos) << output;
    EXPECT_EQ(output.find("Assets:"), std::string::npos) << output;
}

TEST(ApplicationMain, WithoutItsMusicTheGameRunsSilent) {
    ScratchDir game("nomusic");
    installGame(game.path);
    // Removes the music file; the game must still exit with 0, and its output must name the
    // missing file in double quotes.
    fs::remove(game.path / "audio" / "amok.ogg");
    std::string output;
    const int status = run(kHeadless + "VORNIK_EXIT_AFTER_FRAMES=20 '" + (game.path / "zelvane").string() + "'", output,
                           game.path / "out.txt");
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("\"audio/amok.ogg\""), std::string::npos) << output;
}

TEST(ApplicationMain, AMissingPictureOrABrokenLevelEndsItWithAMessageNamingTheFile) {
    ScratchDir game("broken");
    installGame(game.path);
    const std::string exe = quoted(game.path / "zelvane", '\'');
    std::string output;

    // A missing picture ends the run with status 1 and a fatal message naming the file; the
    // picture is copied back so the level case below gets past the title.
    fs::remove(game.path / "graphics" / "titleLogo.png");
    EXPECT_EQ(run(kHeadless + "VORNIK_EXIT_AFTER_FRAMES=20 " + exe, output, game.path / "out.txt"), 1) << output;
    EXPECT_NE(output.find("Fatal Error : "), std::string::npos) << output;
    EXPECT_NE(output.find("graphics/titleLogo.png"), std::string::npos) << output;
    fs::copy_file(kBuild / "graphics" / "titleLogo.png", game.path / "graphics" / "titleLogo.png");

    // Through the title into the arena, whose level is cut short.
    std::ofstream(game.path / "levels" / "level1.tmx") << "<?xml version=\"1.0\"?>\n<map version=\"1.0\" width=";
    // The script presses and releases Return at given frames, and the fixed clock makes those
    // frames land at the same moment on every run, so the cut-short level is reached well before
    // frame 500.
    std::ofstream(game.path / "script") << "155 key down Return\n156 key up Return\n"
                                           "280 key down Return\n281 key up Return\n";
    EXPECT_EQ(run(kHeadless + "VORNIK_FIXED_CLOCK=1 VORNIK_INPUT_SCRIPT='" + (game.path / "script").string() +
                      "' VORNIK_EXIT_AFTER_FRAMES=500 " + exe,
                  output, game.path / "out.txt"),
              1)
        << output;
    EXPECT_NE(output.find("Fatal Error : TmxMap - levels/level1.tmx"), std::string::npos) << output;
}

TEST(ApplicationMain, AMissingOrBrokenManifestOrPictureIsNamedInTheMessageThatEndsIt) {
    ScratchDir game("named");
    installGame(game.path);
    const std::string exe = quoted(game.path / "zelvane", '\'');
    const std::string manifest = quoted(game.path / "manifest", '"');
    const std::string logo = quoted(game.path / "graphics" / "titleLogo.png", '"');
    const std::string shipped = readFile(game.path / "manifest");
    // Each case gives the manifest contents, the logo contents and the full fatal message expected
    // as a line of output.
    const struct {
        const char* what;
        std::string manifest;  // "-": none
        std::string logo;      // empty: the shipped picture
        std::string message;
    } cases[] = {
        {"no manifest", "-", "",
         "Fatal Error : Backdrop texture is missing: graphics/titleBg.png (the asset manifest " + manifest +
             " does not exist)"},
        {"an empty manifest", "", "",
         "Fatal Error : Backdrop texture is missing: graphics/titleBg.png (the asset manifest " + manifest +
             " is empty)"},
        {"a broken manifest", "a\x01", "",
         "Fatal Error : Backdrop texture is missing: graphics/titleBg.png (the asset manifest " + manifest +
             " is broken (Invalid char \\x01 at position 1))"},
        {"a picture that is no PNG", shipped, "GIF89a",
         "Fatal Error : Image not found: graphics/titleLogo.png (the file " + logo +
             " cannot be decoded: Invalid PNG image: not a PNG file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are rebuilt for each case, so a case never inherits the manifest or logo of
        // the case before it.
        fs::remove(game.path / "manifest");
        if (c.manifest != "-") std::ofstream(game.path / "manifest", std::ios::binary) << c.manifest;
        fs::remove(game.path / "graphics" / "titleLogo.png");
        if (c.logo.empty())
            fs::copy_file(kBuild / "graphics" / "titleLogo.png", game.path / "graphics" / "titleLogo.png");
        else std::ofstream(game.path / "graphics" / "titleLogo.png", std::ios::binary) << c.logo;
        std::string output;
        EXPECT_EQ(run(kHeadless + "VORNIK_EXIT_AFTER_FRAMES=20 " + exe, output, game.path / "out.txt"), 1) << output;
        // The trailing newline makes the whole message match as one line, not merely as the start
        // of a longer one.
        EXPECT_NE(output.find(c.message + "\n"), std::string::npos) << output;
    }
}

// Starts the game with -livereload and reads its output through a pipe, so the test can change the
// manifest while the game is still running.
TEST(ApplicationMain, LiveReloadReadsANewerManifestWithinTwoSeconds) {
    ScratchDir game("livereload");
    installGame(game.path);
    const std::string manifest = readFile(game.path / "manifest");
    // Two bytes at least, because the last byte is dropped and a record is appended in its place.
    ASSERT_GE(manifest.size(), 2u);
    // A last record of no known kind makes the first reading say so: the game has started.
    std::ofstream(game.path / "manifest", std::ios::binary)
        << manifest.substr(0, manifest.size() - 1) + "oy2:idy4:nopey4:pathR1y4:typey4:NOPEgh";

    // The child's stdout and stderr both go to the pipe's write end; the parent closes its copy of
    // that end, so a read sees end of file once the child is gone.
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // In the child: both streams are redirected, the headless drivers and the frame limit are set
    // in its own environment, and the process becomes the game; _exit(127) runs only when execl
    // fails.
    if (child == 0) {
        ::dup2(pipeFd[1], 1);
        ::dup2(pipeFd[1], 2);
        ::close(pipeFd[0]);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("VORNIK_EXIT_AFTER_FRAMES", "3600", 1);  // ends by itself after a minute at the latest
        const std::string exe = (game.path / "zelvane").string();
        ::execl(exe.c_str(), exe.c_str(), "-livereload", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFd[1]);

    std::string output;
    // Reads the child's output until `text` appears or the time runs out.
    auto waitFor = [&](const std::string& text, std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (output.find(text) == std::string::npos && Clock::now() < end) {
            pollfd p{pipeFd[0], POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(pipeFd[0], buf, sizeof buf);
            if (n <= 0) break;
            output.append(buf, std::size_t(n));
        }
        return output.find(text) != std::string::npos;
    };

    // The error about the unknown record shows the game has read the manifest once; 30 s leave
    // room for a slow start.
    const bool started = waitFor("(Invalid constructor)", std::chrono::seconds(30));
    EXPECT_TRUE(started) << output;
    if (started) {
        // Rewritten (cut off inside a string) with a newer time: read again at the next check.
        // Written beside it and moved in place, so the game never reads half a file.
        const fs::path file = game.path / "manifest", next = game.path / "manifest.new";
        // The time is set on the new file before the rename, so the manifest never appears in
        // place with an older time than the one before.
        std::ofstream(next, std::ios::binary) << manifest.substr(0, 30);
        fs::last_write_time(next, fs::last_write_time(file) + std::chrono::seconds(1));
        fs::rename(next, file);
        // Timing starts once the new manifest is in place, so the bound below measures only how
        // soon the game reads it.
        const auto written = Clock::now();
        EXPECT_TRUE(waitFor("(Invalid string length)", std::chrono::seconds(10))) << output;
        // The reload check runs every 2 s; a little slack for a busy machine.
        EXPECT_LT(Clock::now() - written, std::chrono::milliseconds(2500));
    }
    ::kill(child, SIGTERM);
    // SIGTERM ends the game if it is still running; waitpid reaps it so no zombie is left, and its
    // status is not checked.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFd[0]);
}
