/*
 * Tests the WAV header writer. InitHeader writes a 46-byte RIFF/WAVE header into a stream: an
 * 18-byte format block, with the RIFF and data length fields left at zero. CorretHeader later
 * fills those two fields from how much the stream holds. The tests check the exact header bytes,
 * that patching twice gives the same result, that a second InitHeader resets the stream, and how
 * non-PCM format tags are written. They also have Python's wave module read a real file, and check
 * that FileStream creation throws EStreamError when a folder already sits at the path.
 */
#include "recording/waveimage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>

using morse::MemoryStream;
using morse::TWaveImage;
using morse::WaveFormatEx;

namespace {

// Reads four bytes little-endian. The top byte is widened to uint32 before the 24-bit shift,
// because a byte of 0x80 or more shifted inside a signed int would not fit.
std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t u16At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Fields in order are tag, channels, rate, byte rate, block alignment, bits and cbSize. The byte
// rate is 48000 × 2 channels × 2 bytes = 192000, and the block alignment is 2 × 2 = 4.
const WaveFormatEx kStereo48k{morse::WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0};

} // namespace

TEST(WaveImage, HeaderBytesForAKnownFormat) {
    MemoryStream s;
    TWaveImage image(s);
    image.InitHeader(kStereo48k);
    // The two length fields stay zero until CorretHeader runs. 48000 is 0xBB80, stored low byte
    // first as 0x80, 0xBB; 192000 is 0x2EE00, stored as 0x00, 0xEE, 0x02.
    const std::uint8_t expected[46] = {
        'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
        18, 0, 0, 0,                 // format block length
        1, 0, 2, 0,                  // PCM, two channels
        0x80, 0xBB, 0, 0,            // 48000
        0x00, 0xEE, 0x02, 0,         // 192000
        4, 0, 16, 0, 0, 0,           // block align, bits, cbSize
        'd', 'a', 't', 'a', 0, 0, 0, 0,
    };
    ASSERT_EQ(s.bytes().size(), 46u);
    EXPECT_EQ(std::memcmp(s.bytes().data(), expected, 46), 0);
    EXPECT_EQ(s.Position(), 46);
    // These are the offsets CorretHeader patches: the RIFF length at 4 and the data length at 42.
    EXPECT_EQ(image.FTotalSizeOffset, 4u);
    EXPECT_EQ(image.FDataOffset, 42u);
}

TEST(WaveImage, LengthFieldsFollowTheData) {
    // The sizes cover empty data, a single byte and an odd count.
    for (std::size_t n : {0u, 1u, 4u, 1001u}) {
        MemoryStream s;
        TWaveImage image(s);
        image.InitHeader(kStereo48k);
        const std::vector<std::uint8_t> data(n, 0x5A);
        if (n)
            s.Write(data.data(), n);
        image.CorretHeader();
        image.CorretHeader(); // a second patch writes the same values
        // The RIFF length counts everything after its own 8 bytes, so 46 − 8 = 38 plus the data;
        // for n = 1001 that is 1039.
        EXPECT_EQ(u32At(s.bytes(), 4), 38 + n) << n;
        EXPECT_EQ(u32At(s.bytes(), 42), n) << n; // no pad byte for an odd length
        EXPECT_EQ(s.bytes().size(), 46 + n);
    }
}

TEST(WaveImage, SecondInitHeaderDiscardsOldBytes) {
    MemoryStream s;
    TWaveImage image(s);
    image.InitHeader(kStereo48k);
    const std::uint8_t junk[100] = {};
    s.Write(junk, sizeof junk);
    // A default WaveFormatEx gives one channel at 44100 Hz. The 100 junk bytes are cut off, so
    // only the new header remains.
    image.InitHeader(WaveFormatEx{});
    EXPECT_EQ(s.Size(), 46);
    EXPECT_EQ(u16At(s.bytes(), 22), 1);
    EXPECT_EQ(u32At(s.bytes(), 24), 44100u);
}

TEST(WaveImage, FloatAndExtensibleFormatsAreDeclaredAsPcm) {
    const WaveFormatEx formats[] = {
        {morse::WAVE_FORMAT_IEEE_FLOAT, 2, 44100, 176400, 4, 16, 0},
        {morse::WAVE_FORMAT_EXTENSIBLE, 2, 48000, 192000, 4, 16, 22},
    };
    for (const WaveFormatEx& f : formats) {
        MemoryStream s;
        TWaveImage image(s);
        image.InitHeader(f);
        // Whatever tag is given, the block length stays 18 and the tag is written as 1 (PCM).
        // Every other field is copied unchanged.
        EXPECT_EQ(u32At(s.bytes(), 16), 18u);
        EXPECT_EQ(u16At(s.bytes(), 20), 1);
        EXPECT_EQ(u16At(s.bytes(), 22), f.nChannels);
        EXPECT_EQ(u32At(s.bytes(), 24), f.nSamplesPerSec);
        EXPECT_EQ(u32At(s.bytes(), 28), f.nAvgBytesPerSec);
        EXPECT_EQ(u16At(s.bytes(), 32), f.nBlockAlign);
        EXPECT_EQ(u16At(s.bytes(), 34), f.wBitsPerSample);
        EXPECT_EQ(u16At(s.bytes(), 36), f.cbSize); // kept as given, meaningless for PCM
        EXPECT_EQ(s.Size(), 46);
    }
}

// A file written through the file stream is read back by Python's own wave module.
TEST(WaveImage, FileReadBackByAnIndependentReader) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("tone.wav");
    {
        morse::FileStream f(path.toStdString(), morse::FileStream::Mode::CreateNew);
        TWaveImage image(f);
        image.InitHeader(kStereo48k);
        std::vector<std::int16_t> frames;
        // This builds 4800 stereo frames with left i and right −i, so the last frame is (4799,
        // −4799). Each frame is 4 bytes, 19200 bytes in all.
        for (int i = 0; i < 4800; ++i) {
            frames.push_back(static_cast<std::int16_t>(i));
            frames.push_back(static_cast<std::int16_t>(-i));
        }
        f.Write(frames.data(), frames.size() * 2);
        image.CorretHeader();
        // The file is closed before the reader is started, so it is complete when Python opens it.
        f.Close();
    }
    QProcess python;
    // The script prints the channel count, the sample width in bytes, the rate, the frame count
    // and the two values of the last frame.
    python.start("python3", {"-c", R"(import sys, wave, struct
w = wave.open(sys.argv[1], 'rb')
frames = w.readframes(w.getnframes())
last = struct.unpack('<hh', frames[-4:])
print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes(), last[0], last[1]))",
                             path});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput().trimmed().toStdString(), "2 2 48000 4800 4799 -4799");
}

TEST(FileStream, CreatingWhereAFolderStandsFails) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.wav"));
    EXPECT_THROW(morse::FileStream(dir.filePath("taken.wav").toStdString(),
                                   morse::FileStream::Mode::CreateNew),
                 morse::EStreamError);
}
