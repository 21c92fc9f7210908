/*
 * Tests of the Lib and System helpers. The timer and the root display object come from a running
 * HeadlessApp, and trace output goes through a replaceable handler that can also receive the
 * caller's file and line. System reports process facts, arguments, the working directory and file
 * modification times. The working-directory test changes process-wide state and restores it before
 * returning.
 */
#include "platform/Lib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Headless.h"

using namespace platform;
namespace fs = std::filesystem;

// frame(250) adds 250 ms and run(40, 7) adds another 40, so the timer reads 290.
TEST(Lib, TimerAndRootComeFromTheRunningApplication) {
    HeadlessApp h;
    h.start();
    EXPECT_EQ(Lib::getTimer(), 0);
    h.frame(250);
    h.run(40, 7);
    EXPECT_EQ(Lib::getTimer(), 290);
    EXPECT_EQ(Lib::current().stage(), &h.stage());
    EXPECT_EQ(&Lib::current(), &h.stage().root());
}

TEST(Lib, TimerWithoutApplicationIsMonotonic) {
    int a = Lib::getTimer();
    int b = Lib::getTimer();
    EXPECT_GE(a, 0);
    EXPECT_GE(b, a);
}

// setTraceHandler returns the handler it replaces, which lets each test put the previous one back.
// Passing nullptr selects standard output, with a newline after each message.
TEST(Lib, TraceHandlerCanBeReplacedAndRestored) {
    std::vector<std::string> lines;
    auto previous = Lib::setTraceHandler([&](const std::string& s) { lines.push_back(s); });
    Lib::trace("one");
    Lib::trace("two");
    auto mine = Lib::setTraceHandler(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
    ASSERT_TRUE(mine);

    testing::internal::CaptureStdout();
    Lib::setTraceHandler(nullptr);  // the default: standard output
    Lib::trace("to stdout");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to stdout\n");
    Lib::setTraceHandler(previous);
}

// The two-argument handler receives a TracePosition. className matches the file's name without
// directory or extension, and lineNumber is the line of the trace call, taken as __LINE__ + 1 one
// line above it.
TEST(Lib, TraceHandlerGetsTheWritersFileAndLine) {
    Lib::TracePosition where;
    auto previous = Lib::setTraceHandler([&](const std::string&, const Lib::TracePosition& p) { where = p; });
    const int line = __LINE__ + 1;
    Lib::trace("here");
    Lib::setTraceHandler(previous);
    EXPECT_EQ(where.className, "Lib_test");
    EXPECT_EQ(where.lineNumber, line);
}

// programPath's file name must be the test binary's, and programDirectory must equal its parent
// path as a string. args returns the argv given to setArgs, in order.
TEST(System, ProcessFacts) {
    EXPECT_EQ(fs::path(System::programPath()).filename(), "platform_Lib_test");
    EXPECT_EQ(fs::path(System::programPath()).parent_path().string(), System::programDirectory());
    EXPECT_GT(System::totalMemory(), 0u);
    double r = System::random();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
    double t0 = System::stamp();
    EXPECT_GE(System::stamp(), t0);

    char a0[] = "zelvane", a1[] = "-livereload";
    char* argv[] = {a0, a1};
    System::setArgs(2, argv);
    EXPECT_EQ(System::args(), (std::vector<std::string>{"zelvane", "-livereload"}));
}

// Works in a temp directory named after the process id. A failed setCwd throws runtime_error and
// leaves the current directory where it was. The relative name "manifest" resolves inside the new
// directory.
TEST(System, WorkingDirectoryAndFileTimes) {
    const fs::path before = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("vornik-lib-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    System::setCwd(dir.string());
    EXPECT_EQ(fs::current_path(), fs::canonical(dir));
    EXPECT_THROW(System::setCwd((dir / "missing").string()), std::runtime_error);
    EXPECT_EQ(fs::current_path(), fs::canonical(dir));

    double seconds = -1;
    // Before the file exists, fileModifiedTime reports failure.
    EXPECT_FALSE(System::fileModifiedTime("manifest", seconds));
    std::ofstream("manifest") << "ah";
    fs::last_write_time("manifest", fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_TRUE(System::fileModifiedTime("manifest", seconds));
    double older = seconds;
    // Moving the write time from an hour ago to now must raise the reported seconds by about 3600.
    fs::last_write_time("manifest", fs::file_time_type::clock::now());
    ASSERT_TRUE(System::fileModifiedTime("manifest", seconds));
    EXPECT_NEAR(seconds - older, 3600, 1);

    System::setCwd(before.string());
    fs::remove_all(dir);
}
