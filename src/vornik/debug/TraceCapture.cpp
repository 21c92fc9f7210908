/*
 * Converts TraceCapture to and from its case names; creation looks the name up among the
 * argument-free cases No and Yes and uses the index found as the value.
 */
#include "vornik/debug/TraceCapture.h"

#include "vornik/Reflect.h"

namespace vornik::debug {

std::string_view traceCaptureName(TraceCapture value) { return value == TraceCapture::Yes ? "Yes" : "No"; }

std::string toString(TraceCapture value) { return "TraceCapture." + std::string(traceCaptureName(value)); }

TraceCapture createTraceCapture(std::string_view name, std::size_t argCount) {
    return TraceCapture(findEnumCase(name, {{"No", 0}, {"Yes", 0}}, argCount));
}

}  // namespace vornik::debug
