#pragma once
// The platform services the windows use, gathered so that tests can hand in their own:
// dialogs that answer at once, a clock they control, sound devices in memory.

#include "app/clock.h"
#include "app/dialogs.h"

#include <functional>
#include <memory>

namespace morse {

class WaveOutDevice;

struct AppServices {
    std::shared_ptr<Dialogs> dialogs;
    std::shared_ptr<Clock> clock;
    /// Makes the output device the sound output plays on.
    std::function<std::unique_ptr<WaveOutDevice>()> outputDevice;

    /// Dialogs, clock and sound of the real desktop (PulseAudio).
    static AppServices Platform();
};

} // namespace morse
