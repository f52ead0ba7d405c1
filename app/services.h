#pragma once
// The platform services the windows use, gathered so that tests can hand in their own:
// dialogs that answer at once, a clock they control, sound devices in memory.

#include "app/clock.h"
#include "app/dialogs.h"
#include "recording/capturedevice.h"

#include <functional>
#include <memory>

namespace morse {

class WaveOutDevice;
class MasterVolume;

struct AppServices {
    std::shared_ptr<Dialogs> dialogs;
    std::shared_ptr<Clock> clock;
    /// Makes the output device the sound output plays on.
    std::function<std::unique_ptr<WaveOutDevice>()> outputDevice;
    /// Makes the back end of one recording; called on that recording's capture thread.
    CaptureDeviceFactory captureDevice;
    /// Binds the default output's master volume; called once, by the capture window. May
    /// throw when no sound server answers.
    std::function<std::unique_ptr<MasterVolume>()> masterVolume;
    /// Whether the output can be recorded at all (a sound server answers); asked once at
    /// start-up, where a no ends the program.
    std::function<bool()> soundServerReachable;

    /// Dialogs, clock and sound of the real desktop (PulseAudio).
    static AppServices Platform();
};

} // namespace morse
