#pragma once
// Process-wide services of the platform: the clock, the root display object,
// tracing and system facts.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace platform::Lib {

/// Milliseconds since the application started, from the application's clock.
int getTimer();
/// The root display object (already on the stage) of the running application.
DisplayObjectContainer& current();

using TraceHandler = std::function<void(const std::string&)>;
/// Writes a line to the trace output (standard output unless replaced).
void trace(const std::string& text);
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
