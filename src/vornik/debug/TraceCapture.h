#pragma once
// Whether Console::enable routes the trace output into the console's log.

#include <cstddef>
#include <string>
#include <string_view>

namespace vornik::debug {

enum class TraceCapture {
    No = 0,   ///< the trace output is left alone
    Yes = 1,  ///< every trace becomes a log line (and is still printed)
};

/// "No" or "Yes".
std::string_view traceCaptureName(TraceCapture value);
/// "TraceCapture." followed by the case name.
std::string toString(TraceCapture value);
/// Makes a value by case name. Throws "Invalid constructor" for a name that
/// is not a case and "Invalid Arg Count" when argCount is not 0.
TraceCapture createTraceCapture(std::string_view name, std::size_t argCount = 0);

}  // namespace vornik::debug
