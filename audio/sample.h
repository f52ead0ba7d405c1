#pragma once
// One output frame and the narrow sink that the tone synthesizer writes into.

#include <cstdint>

namespace morse {

/// One frame: `left` is the only channel played in mono.
struct sample {
    std::int16_t left = 0;
    std::int16_t right = 0;
};

/// Where synthesized samples go: the sound output, or a recorder in tests.
class SampleSink {
public:
    virtual ~SampleSink() = default;
    /// Samples per second per channel.
    virtual std::int32_t SampRate() const = 0;
    /// Takes one frame; may block until the device has room.
    virtual void sendSample(const sample& s) = 0;
};

} // namespace morse
