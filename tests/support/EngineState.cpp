/*
 * Resets the engine statics to program start; for fixtures without an engine, it then sets the
 * render mode, 60 frames per second, a scratch entity and a 4 x 4 buffer.
 */
#include "support/EngineState.h"

#include <memory>

#include "platform/BitmapData.h"
#include "vornik/Entity.h"
#include "vornik/VNK.h"

namespace testsupport {

void resetEngineState() { vornik::VNK::resetForTests(); }

void engineStateWithoutEngine(vornik::RenderMode mode) {
    using vornik::VNK;
    VNK::resetForTests();
    VNK::renderMode = mode;
    VNK::assignedFrameRate = 60;
    VNK::entity = std::make_shared<vornik::Entity>();
    VNK::buffer = std::make_shared<platform::BitmapData>(4, 4, true, 0);
}

}  // namespace testsupport
