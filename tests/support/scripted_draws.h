#pragma once
// Draws of the learning model's random source, as a test lists them.

#include "teach/randomsource.h"

#include <gtest/gtest.h>

#include <deque>

namespace morse::test {

/// Hands out the draws a test lists and fails the test on any draw it did not list.
class ScriptedDraws final : public UniformSource {
public:
    void SeedFromClock() override { ++seeds; }
    double NextUniform() override {
        if (draws.empty()) {
            ADD_FAILURE() << "unexpected draw";
            return 0.0;
        }
        const double d = draws.front();
        draws.pop_front();
        return d;
    }
    std::deque<double> draws;
    int seeds = 0;
};

} // namespace morse::test
