#pragma once

#include <cstdint>
#include <random>

namespace plenora::platform {

// A pseudo-random generator: unseeded (from the system's entropy) in production, seeded where a
// sequence must repeat (tests, choices drawn from a date).
class Rng {
public:
    Rng();
    explicit Rng(std::uint64_t seed);

    // 0 <= n < bound (bound > 0).
    int nextInt(int bound);
    // 0.0 <= x < 1.0.
    double nextDouble();
    bool nextBool();

    std::mt19937_64& engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

}  // namespace plenora::platform
