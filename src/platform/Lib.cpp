/*
 * Process-wide services whose state lives in function-local statics: the trace handler, the
 * argument list and a fallback clipboard. The timer and the clipboard use the running
 * Application's backend when one exists, and otherwise fall back to the steady clock or to memory.
 * The system queries read Linux /proc files and call POSIX functions.
 */
#include "platform/Lib.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "platform/Application.h"

namespace platform::Lib {

namespace {

TraceHandler& handler() {
    // Never destroyed: objects that outlive main (a static console, say) may still hand a handler back.
    static TraceHandler* h = new TraceHandler;
    return *h;
}

// This is fixed on the first call, so the fallback timer counts from the first getTimer call
// without an Application, not from process start.
std::chrono::steady_clock::time_point processStart() {
    static const auto start = std::chrono::steady_clock::now();
    return start;
}

}  // namespace

int getTimer() {
    if (Application::exists()) {
        Application& app = Application::current();
        // This uses the backend's clock, so a headless fake clock moves it.
        return int(app.backend().nowMs() - app.startTime());
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - processStart());
    return int(ms.count());
}

DisplayObjectContainer& current() { return Application::current().stage().root(); }

void trace(const std::string& text, const char* file, int line) {
    // With no handler set, or after an empty one was set, text goes to standard output.
    if (!handler()) {
        System::println(text);
        return;
    }
    // Only the file's stem is kept, so src/a/Foo.cpp gives Foo; a null file gives an empty name.
    handler()(text, TracePosition{std::filesystem::path(file ? file : "").stem().string(), line});
}

TraceHandler setTraceHandler(TraceHandler h) {
    TraceHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

}  // namespace platform::Lib

namespace platform::System {

namespace {

std::vector<std::string>& argList() {
    static std::vector<std::string> list;
    return list;
}

}  // namespace

double stamp() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double random() {
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

std::string programPath() {
    std::error_code ec;
    // /proc/self/exe is the Linux link to the running executable.
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("Cannot determine the program's path: " + ec.message());
    return path.string();
}

std::string programDirectory() { return std::filesystem::path(programPath()).parent_path().string(); }

void setCwd(const std::string& path) {
    if (::chdir(path.c_str()) != 0)
        throw std::runtime_error("Cannot change the working directory to \"" + path + "\": " + std::strerror(errno));
}

bool fileModifiedTime(const std::string& path, double& seconds) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // Nanoseconds are added as a fraction of a second: 5 s and 250000000 ns give 5.25.
    seconds = double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) * 1e-9;
    return true;
}

size_t totalMemory() {
    std::ifstream in("/proc/self/statm");
    size_t pages = 0, resident = 0;
    // statm lists total size then resident size, both in pages. Resident pages times the page size
    // gives bytes; an unreadable file gives 0.
    if (!(in >> pages >> resident)) return 0;
    return resident * size_t(::sysconf(_SC_PAGESIZE));
}

void setArgs(int argc, char** argv) {
    argList().clear();
    // Null entries are skipped, so args() may hold fewer strings than argc.
    for (int i = 0; i < argc; ++i)
        if (argv[i]) argList().emplace_back(argv[i]);
}

const std::vector<std::string>& args() { return argList(); }

void println(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    // Each line is flushed so that it shows at once even when stdout is piped.
    std::fflush(stdout);
}

namespace {
std::string& noApplicationClipboard() {
    static std::string text;
    return text;
}
}  // namespace

void setClipboard(const std::string& text) {
    // Text set before an Application exists stays in memory and is not handed to the backend
    // later.
    if (Application::exists()) Application::current().backend().setClipboard(text);
    else noApplicationClipboard() = text;
}

std::string getClipboard() {
    return Application::exists() ? Application::current().backend().getClipboard() : noApplicationClipboard();
}

}  // namespace platform::System

namespace platform::Multitouch {

namespace {
bool g_touch = false;
InputMode g_mode = InputMode::GESTURE;
}  // namespace

bool supportsTouchEvents() { return g_touch; }
void setSupportsTouchEvents(bool supported) { g_touch = supported; }
InputMode inputMode() { return g_mode; }
void setInputMode(InputMode mode) { g_mode = mode; }

}  // namespace platform::Multitouch
