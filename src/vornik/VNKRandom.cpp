// VNK: the seeded random generator (Park-Miller minimal standard).

#include "vornik/VNK.h"

#include <cmath>
#include <stdexcept>

#include "platform/Lib.h"
#include "vornik/Numbers.h"

namespace vornik {

// Keeps the seed within 1 to 2147483646, since the generator needs a nonzero seed below its
// modulus, so 0 becomes 1. Both the reported seed and the working seed are set.
int VNK::set_randomSeed(int value) {
    double v = value;
    if (v < 1) v = 1;
    else if (v > 2147483646) v = 2147483646;
    _seed = randomSeed = toInt(v);
    return randomSeed;
}

void VNK::randomizeSeed() { set_randomSeed(toInt(platform::System::random() * 2147483647.0)); }

namespace {
// The product stays below 2^53, so the double holds it exactly and fmod gives the true remainder.
void advance(int& seed) { seed = toInt(std::fmod(double(seed) * 16807.0, 2147483647.0)); }
}  // namespace

double VNK::get_random() {
    advance(_seed);
    return _seed / 2147483647.0;
}

int VNK::rand(int amount) {
    advance(_seed);
    return toInt((_seed / 2147483647.0) * amount);
}

void VNK::choose() { throw std::runtime_error(CHOOSE_EMPTY); }

}  // namespace vornik
