#pragma once
// The WAV image: a 46-byte RIFF/WAVE header written before the sample data, and the two
// length fields patched from the stream's size once the data is complete.

#include "recording/stream.h"

#include <array>
#include <cstdint>

namespace morse {

inline constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
inline constexpr std::uint16_t WAVE_FORMAT_IEEE_FLOAT = 3;
inline constexpr std::uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

/// The first 18 bytes of a wave format record, in the order they stand in the file.
struct WaveFormatEx {
    std::uint16_t wFormatTag = WAVE_FORMAT_PCM;
    std::uint16_t nChannels = 1;
    std::uint32_t nSamplesPerSec = 44100;
    std::uint32_t nAvgBytesPerSec = 88200;
    std::uint16_t nBlockAlign = 2;
    std::uint16_t wBitsPerSample = 16;
    std::uint16_t cbSize = 0;
};

class TWaveImage {
public:
    static constexpr std::int64_t HeaderSize = 46;

    /// Binds the image to a stream it does not own; writes nothing.
    explicit TWaveImage(SeekableStream& ADataStream) : FData(ADataStream) {}

    /// Empties the stream and writes the header for `Wfx`, always declaring PCM (tag 1) with
    /// an 18-byte format block; leaves the position at 46, where the data follows.
    void InitHeader(const WaveFormatEx& Wfx);

    /// Patches the RIFF and data lengths from the stream's current size. The position is left
    /// after the last field written.
    void CorretHeader();

    std::uint32_t FTotalSizeOffset = 0;
    std::uint32_t FDataOffset = 0;

private:
    SeekableStream& FData;
};

} // namespace morse
