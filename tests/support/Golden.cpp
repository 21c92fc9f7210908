/*
 * Checks a rendered bitmap against a PNG under goldenDir, or rewrites that PNG when
 * VORNIK_UPDATE_GOLDEN is exactly "1". Each channel, alpha included, may differ by up to
 * tolerance. A failure message counts the differing pixels, quotes the first in row order, and
 * writes the actual picture to golden-actual beside the test executable.
 */
#include "support/Golden.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/Png.h"

namespace testsupport {

namespace fs = std::filesystem;

std::string goldenDir() { return VORNIK_GOLDEN_DIR; }

namespace {

fs::path actualPath(const std::string& name) {
    std::error_code ec;
    // /proc/self/exe links to the running binary on Linux. If it cannot be read, the current
    // directory is used instead.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    fs::path dir = ec ? fs::current_path() : exe.parent_path();
    return dir / "golden-actual" / (name + ".png");
}

std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

std::string writeActual(const platform::BitmapData& actual, const std::string& name) {
    fs::path p = actualPath(name);
    std::error_code ec;
    // Errors creating the folder are ignored; savePng then fails and the catch reports it.
    fs::create_directories(p.parent_path(), ec);
    try {
        platform::savePng(actual, p.string());
        return " (actual picture written to " + p.string() + ")";
    } catch (const std::exception& e) {
        // A failed write becomes part of the message instead of an exception, so the comparison's
        // own failure is still returned.
        return std::string(" (could not write the actual picture: ") + e.what() + ")";
    }
}

}  // namespace

::testing::AssertionResult matchesGolden(const platform::BitmapData& actual, const std::string& name, int tolerance) {
    fs::path golden = fs::path(goldenDir()) / (name + ".png");
    const char* update = std::getenv("VORNIK_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::error_code ec;
        fs::create_directories(golden.parent_path(), ec);
        platform::savePng(actual, golden.string());
        return ::testing::AssertionSuccess() << "golden " << golden.string() << " written";
    }
    std::shared_ptr<platform::BitmapData> expected;
    try {
        // A missing or unreadable golden becomes a failure that says how to create it, not a
        // thrown exception.
        expected = platform::loadPng(golden.string());
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure()
               << "golden " << name << " unreadable: " << e.what() << "; run with VORNIK_UPDATE_GOLDEN=1 to create it"
               << writeActual(actual, name);
    }
    if (expected->width() != actual.width() || expected->height() != actual.height()) {
        return ::testing::AssertionFailure()
               << "golden " << name << " is " << expected->width() << "x" << expected->height() << ", actual is "
               << actual.width() << "x" << actual.height() << writeActual(actual, name);
    }
    // fx and fy stay at -1 only when nothing differs, and they are then never read.
    int differing = 0, fx = -1, fy = -1;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            uint32_t a = actual.getPixel32(x, y), e = expected->getPixel32(x, y);
            bool same = true;
            for (int sh = 0; sh < 32; sh += 8) {
                int d = int((a >> sh) & 0xFF) - int((e >> sh) & 0xFF);
                if (d > tolerance || d < -tolerance) same = false;
            }
            // The post-increment tests the old count, so only the first differing pixel sets fx
            // and fy.
            if (!same && differing++ == 0) {
                fx = x;
                fy = y;
            }
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "golden " << name << ": " << differing << " pixel(s) differ beyond "
                                         << tolerance << "; first at (" << fx << ", " << fy << "): expected "
                                         << hex(expected->getPixel32(fx, fy)) << ", actual "
                                         << hex(actual.getPixel32(fx, fy)) << writeActual(actual, name);
}

}  // namespace testsupport
