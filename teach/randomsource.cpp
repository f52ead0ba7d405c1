#include "teach/randomsource.h"

#include <chrono>

namespace morse {

namespace {

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace

ClockRandom::ClockRandom() : engine_(ClockSeed()) {}

void ClockRandom::SeedFromClock() {
    engine_.seed(ClockSeed());
}

double ClockRandom::NextUniform() {
    // The top 53 bits scaled by 2^-53: every result is exact and strictly below 1, which
    // std::uniform_real_distribution does not promise with every standard library.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

int ClockRandom::NextBelow(int bound) {
    if (bound <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, bound - 1)(engine_);
}

} // namespace morse
