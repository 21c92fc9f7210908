#pragma once
// The engine-wide statics (VNK) for fixtures that run engine code without an
// engine. Set here, out of the fixtures' headers, so that a change to VNK.h
// rebuilds only the tests that read VNK themselves.

#include "vornik/RenderMode.h"

namespace testsupport {

/// Every static as a program starts (VNK::resetForTests).
void resetEngineState();

/// Every static as a program starts, then what engine code reads of a running
/// engine: the render mode, 60 frames per second, a scratch entity and a
/// 4 × 4 drawing buffer.
void engineStateWithoutEngine(vornik::RenderMode mode);

}  // namespace testsupport
