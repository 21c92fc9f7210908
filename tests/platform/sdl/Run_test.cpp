// The real executable and the process's failure boundary.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/Lib.h"
#include "platform/Png.h"
#include "platform/sdl/SdlBackend.h"

namespace fs = std::filesystem;

TEST(Run, ExecutableExitsAfterFramesAndWritesItsLastFrame) {
    // The executable is built next to the test programs.
    const fs::path exe = fs::path(platform::System::programDirectory()) / "zelvane";
    // The executable is expected in the test program's own directory.
    ASSERT_TRUE(fs::exists(exe)) << exe << " is missing: build the zelvane target";
    // The process id keeps concurrent runs from sharing a folder.
    const fs::path dir = fs::temp_directory_path() / ("zelvane-run-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    // Started from another folder, with a screenshot path relative to it.
    const std::string cmd = "cd '" + dir.string() +
                            "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VORNIK_EXIT_AFTER_FRAMES=120 "
                            "VORNIK_SCREENSHOT=out.png '" +
                            exe.string() + "' >/dev/null 2>&1";
    // std::system returns a wait status. WIFEXITED separates a normal exit from death by a signal
    // before WEXITSTATUS reads the code.
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(fs::exists(dir / "out.png"));
    auto shot = platform::loadPng((dir / "out.png").string());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 704);
    EXPECT_EQ(shot->height(), 704);
    fs::remove_all(dir);
}

// A frame count that is not a whole number from 1 to ten million ends the
// program at once with status 2 and says why; a tool relying on it never hangs.
TEST(Run, ABadFrameCountIsRefusedWithStatusTwo) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::WindowConfig config;
    config.width = 16;
    config.height = 16;
    // Zero, negative, non-digit, trailing letters, hex, overflowing, just above the limit,
    // surrounding spaces and a plus sign must all be refused.
    for (const char* value :
         {"0", "-1", "abc", "10abc", "0x10", "99999999999999999999", "10000001", " 5", "5 ", "+5"}) {
        ::setenv("VORNIK_EXIT_AFTER_FRAMES", value, 1);
        testing::internal::CaptureStderr();
        bool started = false;
        // Refusal must come before start runs, so started stays false.
        const int status = platform::sdl::run(config, [&] { started = true; });
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2) << value;
        EXPECT_FALSE(started) << value;
        EXPECT_EQ(err, "VORNIK_EXIT_AFTER_FRAMES must be a whole number of frames from 1 to 10000000, not \"" +
                           std::string(value) + "\"\n");
    }
    ::setenv("VORNIK_EXIT_AFTER_FRAMES", "2", 1);
    // A valid count lets run finish after two frames with status 0.
    EXPECT_EQ(platform::sdl::run(config, [] {}), 0);
    ::unsetenv("VORNIK_EXIT_AFTER_FRAMES");

    // The executable ends with that status too.
    const fs::path exe = fs::path(platform::System::programDirectory()) / "zelvane";
    // The same refusal applies when the executable reads the variable, so its process exit code is
    // 2.
    const int code = std::system(("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VORNIK_EXIT_AFTER_FRAMES=abc '" +
                                  exe.string() + "' >/dev/null 2>&1")
                                     .c_str());
    ASSERT_TRUE(WIFEXITED(code));
    EXPECT_EQ(WEXITSTATUS(code), 2);
}

TEST(Run, FailureBoundaryPrintsAndReturnsOne) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);  // never a blocking box in a test
    testing::internal::CaptureStderr();
    // guard catches the exception, prints "Fatal Error : " followed by its message to stderr, and
    // returns 1.
    int status = platform::sdl::guard([]() -> int { throw std::runtime_error("Illegal Grid, sizes cannot be 0."); });
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("Fatal Error : Illegal Grid, sizes cannot be 0."), std::string::npos) << err;

    // Without an exception, guard passes through the callable's own return value.
    EXPECT_EQ(platform::sdl::guard([] { return 0; }), 0);
    // The dummy video driver does not count as a real display.
    EXPECT_FALSE(platform::sdl::hasRealDisplay());
}

TEST(Run, ExceptionInsideTheWindowLoopReachesTheBoundary) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::WindowConfig config;
    config.width = 64;
    config.height = 64;
    testing::internal::CaptureStderr();
    // The listener throws on the first frame; the exception leaves run and reaches the outer
    // guard, which turns it into status 1.
    int status = platform::sdl::guard([&] {
        return platform::sdl::run(config, [] {
            platform::Lib::current().addEventListener(platform::Event::ENTER_FRAME,
                                                      [](platform::Event&) { throw std::runtime_error("in frame"); });
        });
    });
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("Fatal Error : in frame"), std::string::npos) << err;
}
