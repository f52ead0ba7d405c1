#pragma once
// Helpers shared by the recording tests: pumping the event loop until a condition holds,
// reading a WAV image, and running one recording to its end.

#include "recording/inputrecordthread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace recording_test {

/// Processes events until `done` holds. The limit only guards against a hang; it is far
/// beyond anything a passing run needs.
inline bool PumpUntil(const std::function<bool()>& done, int limitMs = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

inline std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
inline std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

/// Checks that `image` is a complete 16-bit PCM WAV image of `rate` and `channels` whose
/// length fields match its size.
inline void ExpectValidImage(const std::vector<std::uint8_t>& image, std::uint32_t rate,
                             std::uint16_t channels) {
    ASSERT_GE(image.size(), 46u);
    EXPECT_EQ(std::memcmp(image.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(image.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(std::memcmp(image.data() + 38, "data", 4), 0);
    EXPECT_EQ(U32(image, 4), image.size() - 8);
    EXPECT_EQ(U32(image, 42), image.size() - 46);
    EXPECT_EQ(U16(image, 20), 1); // PCM
    EXPECT_EQ(U16(image, 22), channels);
    EXPECT_EQ(U32(image, 24), rate);
    EXPECT_EQ(U32(image, 28), rate * channels * 2u); // byte rate
    EXPECT_EQ(U16(image, 32), channels * 2u);        // block alignment
    EXPECT_EQ(U16(image, 34), 16);
    EXPECT_EQ((image.size() - 46) % (channels * 2u), 0u) << "a partial frame was recorded";
}

/// The sample data of an image, as 16-bit values.
inline std::vector<std::int16_t> Samples(const std::vector<std::uint8_t>& image) {
    std::vector<std::int16_t> s((image.size() - 46) / 2);
    std::memcpy(s.data(), image.data() + 46, s.size() * 2);
    return s;
}

/// What a `finished` receiver saw: the notification's sender, the image and the error,
/// copied in the handler as the window's save does.
struct Ending {
    int notifications = 0;
    morse::TInputRecordThread* sender = nullptr;
    std::vector<std::uint8_t> image;
    std::int64_t position = -1;
    QString error;
    bool wasRunning = true;
};

inline void Observe(morse::TInputRecordThread& thread, Ending& ending) {
    QObject::connect(&thread, &morse::TInputRecordThread::finished, &thread,
                     [&ending](morse::TInputRecordThread* sender) {
                         ++ending.notifications;
                         ending.sender = sender;
                         ending.image = sender->Data().bytes();
                         ending.position = sender->Data().Position();
                         ending.error = sender->ErrorText();
                         ending.wasRunning = sender->Running();
                     });
}

} // namespace recording_test
