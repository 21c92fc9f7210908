/*
 * Names the two render modes and makes one from a case name; the case's index in the list given to
 * findEnumCase is the enum's value.
 */
#include "vornik/RenderMode.h"

#include "vornik/Reflect.h"

namespace vornik {

std::string_view renderModeName(RenderMode mode) { return mode == RenderMode::BUFFER ? "BUFFER" : "HARDWARE"; }

std::string toString(RenderMode mode) { return "RenderMode." + std::string(renderModeName(mode)); }

RenderMode createRenderMode(std::string_view name, std::size_t argCount) {
    return RenderMode(findEnumCase(name, {{"BUFFER", 0}, {"HARDWARE", 0}}, argCount));
}

}  // namespace vornik
