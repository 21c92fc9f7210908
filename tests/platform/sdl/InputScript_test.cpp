// Scripted runs of the program: the script's syntax, and a run of the real
// loop on a fixed clock in which keys and a virtual pad arrive before their
// frames and a picture is written after its frame.

#include "platform/sdl/InputScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Event.h"
#include "platform/Lib.h"
#include "platform/Png.h"
#include "platform/sdl/SdlBackend.h"
#include "support/Thrown.h"

namespace fs = std::filesystem;
using platform::sdl::InputScript;

// Blank lines and comment lines are skipped, so nine lines give seven commands. These come out
// sorted by frame, which is why the frame 30 line, written first, ends up last.
TEST(InputScript, ReadsCommandsInFrameOrder) {
    InputScript script = InputScript::parse(
        "# a comment\n"
        "\n"
        "30 key up Return\n"
        "10 key down Return\n"
        "12 pad add 1\n"
        "14 pad down 1 start\n"
        "15 pad axis 1 lefty -0.5\n"
        "16 pad up 1 a\n"
        "20 shot out dir/a b.png\n");
    const auto& c = script.commands();
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].frame, 10);
    EXPECT_EQ(c[0].kind, InputScript::Kind::KeyDown);
    EXPECT_EQ(c[0].key, SDLK_RETURN);
    EXPECT_EQ(c[1].kind, InputScript::Kind::PadAdd);
    EXPECT_EQ(c[1].pad, 1);
    EXPECT_EQ(c[2].kind, InputScript::Kind::PadDown);
    EXPECT_EQ(c[2].control, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(c[3].kind, InputScript::Kind::PadAxis);
    EXPECT_EQ(c[3].control, SDL_CONTROLLER_AXIS_LEFTY);
    EXPECT_EQ(c[3].value, -0.5);
    EXPECT_EQ(c[4].kind, InputScript::Kind::PadUp);
    EXPECT_EQ(c[4].control, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(c[5].kind, InputScript::Kind::Shot);
    // A relative shot path is resolved against the current directory, and the file name runs to
    // the end of the line, spaces included.
    EXPECT_EQ(c[5].path, (fs::current_path() / "out dir/a b.png").string());
    EXPECT_EQ(c[6].frame, 30);
}

TEST(InputScript, NamesTheLineItCannotRead) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"0 key down Return", "Input script line 1: a frame number (1 or more) expected"},
        {"x key down Return", "Input script line 1: a frame number (1 or more) expected"},
        {"\n5 key press Return", "Input script line 2: \"down\" or \"up\" expected"},
        {"5 key down Nokey", "Input script line 1: unknown key \"Nokey\""},
        {"5 pad add 16", "Input script line 1: a pad number 0 to 15 expected"},
        {"5 pad down 0 zz", "Input script line 1: unknown button \"zz\""},
        {"5 pad axis 0 leftx 2", "Input script line 1: an axis value -1 to 1 expected"},
        {"5 pad axis 0 leftx nan", "Input script line 1: an axis value -1 to 1 expected"},
        {"5 pad shake 0", "Input script line 1: \"add\", \"down\", \"up\" or \"axis\" expected"},
        {"5 mouse down", "Input script line 1: \"key\", \"pad\" or \"shot\" expected"},
        {"5 shot", "Input script line 1: a file name expected"},
        {"5 key down Return now", "Input script line 1: unexpected \"now\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testsupport::thrownMessage([&] { InputScript::parse(c.text); }), c.message) << c.text;
    EXPECT_EQ(testsupport::thrownMessage([] { InputScript::load("/nonexistent/script"); }),
              "Cannot read the input script /nonexistent/script");
}

namespace {

// One input event as the stage received it: its name, the frame it arrived before, and the key
// code or joystick id (0 for other events).
struct Seen {
    std::string what;
    int frame;
    int id;
};

/// Runs the real loop for `frames` frames with the script, recording the
/// input the stage receives with the frame it arrives before, and the clock.
std::vector<Seen> runScript(const std::string& text, int frames, std::vector<int>& clock) {
    // The process id in the name keeps concurrent test processes from writing the same script
    // file.
    const fs::path file = fs::temp_directory_path() / ("input-script-" + std::to_string(::getpid()));
    // The temporary stream is destroyed at the end of the statement, so the file is complete and
    // closed before the run reads it.
    std::ofstream(file) << text;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("VORNIK_INPUT_SCRIPT", file.c_str(), 1);
    ::setenv("VORNIK_FIXED_CLOCK", "1", 1);
    ::setenv("VORNIK_EXIT_AFTER_FRAMES", std::to_string(frames).c_str(), 1);
    std::vector<Seen> seen;
    platform::WindowConfig config;
    config.width = 32;
    config.height = 32;
    // The callback runs once the application exists and only registers listeners. The loop then
    // runs until the frame limit set above, and run returns its exit status.
    const int status = platform::sdl::run(config, [&] {
        auto& app = platform::Application::current();
        auto& stage = app.stage();
        auto note = [&](const char* what) {
            // what is captured by value because it is note's parameter, and note has returned long
            // before any event arrives.
            return [&, what](platform::Event& e) {
                int id = 0;
                if (auto* k = dynamic_cast<platform::KeyboardEvent*>(&e)) id = int(k->keyCode);
                if (auto* j = dynamic_cast<platform::JoystickEvent*>(&e)) id = j->id;
                // Input delivered before frame N is recorded as frameCount() + 1 = N, so a script
                // line for frame 3 should show up here as 3.
                seen.push_back({what, app.frameCount() + 1, id});
            };
        };
        stage.addEventListener(platform::KeyboardEvent::KEY_DOWN, note("keyDown"));
        stage.addEventListener(platform::KeyboardEvent::KEY_UP, note("keyUp"));
        stage.addEventListener(platform::JoystickEvent::DEVICE_ADDED, note("padAdded"));
        stage.addEventListener(platform::JoystickEvent::BUTTON_DOWN, note("buttonDown"));
        stage.addEventListener(platform::JoystickEvent::BUTTON_UP, note("buttonUp"));
        platform::Lib::current().addEventListener(
            platform::Event::ENTER_FRAME, [&](platform::Event&) { clock.push_back(platform::Lib::getTimer()); });
    });
    // The script, clock and frame-limit variables are cleared so later runs in the same process
    // start without them.
    for (const char* v : {"VORNIK_INPUT_SCRIPT", "VORNIK_FIXED_CLOCK", "VORNIK_EXIT_AFTER_FRAMES"}) ::unsetenv(v);
    fs::remove(file);
    EXPECT_EQ(status, 0);
    return seen;
}

}  // namespace

// Ten frames are run. Keys and pad input must arrive before the frames their lines name, and the
// frame 9 shot must write a PNG of the 32 by 32 window.
TEST(InputScript, RunFeedsInputBeforeItsFrameOnAFixedClock) {
    const fs::path shot = fs::temp_directory_path() / ("input-script-shot-" + std::to_string(::getpid()) + ".png");
    const std::string text =
        "3 key down Return\n"
        "5 key up Return\n"
        "5 pad add 0\n"
        "7 pad down 0 start\n"
        "8 pad up 0 start\n"
        "9 shot " +
        shot.string() + "\n";
    std::vector<int> clock;
    const std::vector<Seen> seen = runScript(text, 10, clock);

    const std::vector<std::pair<std::string, int>> expected = {
        {"keyDown", 3}, {"keyUp", 5}, {"padAdded", 5}, {"buttonDown", 7}, {"buttonUp", 8}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].what, expected[i].first) << i;
        EXPECT_EQ(seen[i].frame, expected[i].second) << seen[i].what;
    }
    EXPECT_EQ(seen[0].id, 13);  // Enter
    EXPECT_EQ(seen[3].id, 4);   // Start, in the engine's gamepad numbering

    // Frames at the pace of 60 a second, whatever the machine's speed.
    const std::vector<int> paced = {0, 17, 34, 50, 67, 84, 101, 117, 134, 150};
    // With frames 1000 / 60 ms apart, the steps are 16 or 17 ms and the tenth frame lands at 9 *
    // 1000 / 60 = 150 ms.
    EXPECT_EQ(clock, paced);

    // The picture is read back from disk, which proves the shot command wrote a file of the
    // window's width.
    auto picture = platform::loadPng(shot.string());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 32);
    fs::remove(shot);
}
