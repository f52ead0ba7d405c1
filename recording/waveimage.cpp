/*
 * Writes the RIFF/WAVE header field by field in little-endian order, whatever the host byte order,
 * and remembers where the two length fields lie. Both fields start as 0; CorretHeader patches them
 * once the data has been appended.
 */
#include "recording/waveimage.h"

namespace morse {

namespace {

void writeU16(SeekableStream& s, std::uint16_t v) {
    // Low byte first: 0x1234 is written as 0x34, then 0x12.
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    s.Write(b, sizeof b);
}

void writeU32(SeekableStream& s, std::uint32_t v) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16),
                               static_cast<std::uint8_t>(v >> 24)};
    s.Write(b, sizeof b);
}

// Writes the four characters without the terminating NUL that the array type includes.
void writeTag(SeekableStream& s, const char (&tag)[5]) { s.Write(tag, 4); }

} // namespace

void TWaveImage::InitHeader(const WaveFormatEx& Wfx) {
    WaveFormatEx fmt = Wfx;
    // The data appended is always integer PCM, whatever kind of format describes it.
    fmt.wFormatTag = WAVE_FORMAT_PCM;

    FData.SetPosition(0);
    FData.SetSize(0);
    writeTag(FData, "RIFF");
    FTotalSizeOffset = static_cast<std::uint32_t>(FData.Position());
    writeU32(FData, 0);
    writeTag(FData, "WAVE");
    writeTag(FData, "fmt ");
    // The 18-byte format block includes cbSize, giving 12 + 8 + 18 + 8 = 46 header bytes. The data
    // length field sits at offset 42.
    writeU32(FData, 18);
    writeU16(FData, fmt.wFormatTag);
    writeU16(FData, fmt.nChannels);
    writeU32(FData, fmt.nSamplesPerSec);
    writeU32(FData, fmt.nAvgBytesPerSec);
    writeU16(FData, fmt.nBlockAlign);
    writeU16(FData, fmt.wBitsPerSample);
    writeU16(FData, fmt.cbSize);
    writeTag(FData, "data");
    FDataOffset = static_cast<std::uint32_t>(FData.Position());
    writeU32(FData, 0);
}

void TWaveImage::CorretHeader() {
    const std::int64_t size = FData.Size();
    // Each field is patched only when the stream reaches past it. For example, 1000 data bytes
    // give size 1046, a RIFF length of 1038 and a data length of 1046 - 42 - 4 = 1000.
    if (size > static_cast<std::int64_t>(FTotalSizeOffset) + 4) {
        FData.SetPosition(FTotalSizeOffset);
        writeU32(FData, static_cast<std::uint32_t>(size - 8));
    }
    if (size > static_cast<std::int64_t>(FDataOffset) + 4) {
        FData.SetPosition(FDataOffset);
        writeU32(FData, static_cast<std::uint32_t>(size - FDataOffset - 4));
    }
}

} // namespace morse
