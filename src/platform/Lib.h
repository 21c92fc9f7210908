#pragma once
// Process-wide services of the platform: the clock, the root display object,
// tracing and system facts.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Display.h"

namespace platform::Lib {

/// Milliseconds since the application started, from the application's clock.
int getTimer();
/// The root display object (already on the stage) of the running application.
DisplayObjectContainer& current();

/// Where a trace was written: the source file's name without folder and
/// extension ("Assets" for src/platform/Assets.cpp), and the line.
struct TracePosition {
    std::string className;
    std::optional<int> lineNumber;
};

/// Receives every traced text with its position. It can be made from a
/// callable taking the text and the position, or the text alone.
class TraceHandler {
public:
    TraceHandler() = default;
    TraceHandler(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TraceHandler> &&
             std::is_invocable_v<F&, const std::string&, const TracePosition&>) TraceHandler(F f)
        : run_(std::move(f)) {}
    template <class F>
    requires(std::is_invocable_v<F&, const std::string&> &&
             !std::is_invocable_v<F&, const std::string&, const TracePosition&>) TraceHandler(F f)
        : run_([f = std::move(f)](const std::string& text, const TracePosition&) mutable { f(text); }) {}

    explicit operator bool() const { return bool(run_); }
    void operator()(const std::string& text, const TracePosition& where) const { run_(text, where); }

private:
    std::function<void(const std::string&, const TracePosition&)> run_;
};

/// Writes a line to the trace output (standard output unless replaced). The
/// position defaults to the caller's.
void trace(const std::string& text, const char* file = __builtin_FILE(), int line = __builtin_LINE());
/// Replaces the trace handler; returns the previous one. An empty handler restores the default.
TraceHandler setTraceHandler(TraceHandler handler);

}  // namespace platform::Lib

namespace platform::System {

/// Seconds from a monotonic clock.
double stamp();
/// Uniform in [0, 1) from the system's generator.
double random();
/// The executable's path and folder.
std::string programPath();
std::string programDirectory();
/// Throws std::runtime_error when the directory cannot be entered.
void setCwd(const std::string& path);
/// Modification time in seconds since the epoch; false when the file is missing.
bool fileModifiedTime(const std::string& path, double& seconds);
/// Bytes of memory in use by the process.
size_t totalMemory();
void setArgs(int argc, char** argv);
const std::vector<std::string>& args();
void println(const std::string& text);
/// Puts text on the clipboard of the running application's backend (kept
/// in memory when no application runs).
void setClipboard(const std::string& text);
std::string getClipboard();

}  // namespace platform::System

namespace platform::Multitouch {

enum class InputMode { NONE, GESTURE, TOUCH_POINT };

/// Whether touch events are delivered: the SDL backend finds a touch screen;
/// headless runs say no unless a test says yes.
bool supportsTouchEvents();
void setSupportsTouchEvents(bool supported);
InputMode inputMode();
void setInputMode(InputMode mode);

}  // namespace platform::Multitouch
