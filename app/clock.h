#pragma once
// The time of day and the millisecond clock, behind an interface so tests control them.

#include <QTime>
#include <chrono>

namespace morse {

class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds on a clock that never jumps backwards while the program runs.
    virtual qint64 NowMs() = 0;
    /// The local time of day, for the clock label.
    virtual QTime TimeOfDay() = 0;
};

class SystemClock final : public Clock {
public:
    // Monotonic since boot, so a "last toggle" of 0 always lies far in the past.
    qint64 NowMs() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    QTime TimeOfDay() override { return QTime::currentTime(); }
};

} // namespace morse
