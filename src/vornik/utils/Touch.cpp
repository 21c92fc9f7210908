#include "vornik/utils/Touch.h"

#include "vornik/VNK.h"

namespace vornik::utils {

double Touch::get_sceneX() const { return VNK::camera->x + x; }
double Touch::get_sceneY() const { return VNK::camera->y + y; }

void Touch::update() { time += VNK::elapsed; }

}  // namespace vornik::utils
