/*
 * Builds a 16-bit PCM wave format description for a given sample rate and channel count.
 */
#include "recording/capturedevice.h"

namespace morse {

WaveFormatEx Pcm16Format(std::uint32_t rate, std::uint16_t channels) {
    WaveFormatEx f;
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = 16;
    // Two bytes per sample per channel: stereo gives a block of 4 bytes, so at 44100 Hz the
    // average is 176400 bytes per second.
    f.nBlockAlign = static_cast<std::uint16_t>(channels * 16 / 8);
    f.nAvgBytesPerSec = f.nBlockAlign * rate;
    f.cbSize = 0;
    return f;
}

} // namespace morse
