/*
 * Draws uniform integers, doubles and booleans from one 64-bit Mersenne Twister, seeded by
 * std::random_device or a given seed.
 */
#include "platform/system/rng.h"

#include <stdexcept>

namespace plenora::platform {

Rng::Rng() : engine_(std::random_device{}()) {}

Rng::Rng(std::uint64_t seed) : engine_(seed) {}

int Rng::nextInt(int bound)
{
    if (bound <= 0) {
        throw std::invalid_argument("Rng::nextInt: bound must be positive");
    }
    // The distribution includes both ends, hence bound - 1.
    return std::uniform_int_distribution<int>(0, bound - 1)(engine_);
}

double Rng::nextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

bool Rng::nextBool() { return nextInt(2) == 1; }

}  // namespace plenora::platform
