#pragma once
// The pseudo-random numbers of a teaching run and of the random group generator, behind two
// small interfaces so that tests can script every draw.

#include <cstdint>
#include <random>

namespace morse {

/// Uniform doubles in [0, 1): the draws of the weighted choice of the next character.
class UniformSource {
public:
    virtual ~UniformSource() = default;
    /// Restarts the sequence from the time of day; called each time a run is prepared.
    virtual void SeedFromClock() = 0;
    /// Next number in [0, 1).
    virtual double NextUniform() = 0;
};

/// Uniform whole numbers: the draws of the random group generator.
class IntegerSource {
public:
    virtual ~IntegerSource() = default;
    /// Restarts the sequence from the time of day; called before each generation.
    virtual void SeedFromClock() = 0;
    /// Next number in [0, bound); `bound` is at least 1.
    virtual int NextBelow(int bound) = 0;
};

/// The program's own source for both: a 64-bit Mersenne twister seeded from the clock.
class ClockRandom final : public UniformSource, public IntegerSource {
public:
    /// Seeded from the clock.
    ClockRandom();
    /// Seeded with `seed`, for reproducible sequences.
    explicit ClockRandom(std::uint64_t seed) : engine_(seed) {}

    void SeedFromClock() override;
    double NextUniform() override;
    int NextBelow(int bound) override;

private:
    std::mt19937_64 engine_;
};

} // namespace morse
