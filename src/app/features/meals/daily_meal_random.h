#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace plenora {

// The pseudo-random generator of the day's meal suggestions: SplitMix64, so that one seed gives
// the same draws on every platform and with every standard library.
class DailyMealRandom {
public:
    explicit DailyMealRandom(std::int64_t seed) : state_(static_cast<std::uint64_t>(seed)) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // 0 <= n < bound (bound > 0).
    int nextInt(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }

    // Fisher–Yates, from the last position down.
    template <typename T>
    void shuffle(std::vector<T>& items)
    {
        for (std::size_t i = items.size(); i > 1; --i) {
            const std::size_t j = static_cast<std::size_t>(nextInt(static_cast<int>(i)));
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    std::uint64_t state_;
};

}  // namespace plenora
