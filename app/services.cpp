/*
 * Builds the real desktop's services: Qt dialogs, the system clock, and factories that make
 * PulseAudio output, capture and master-volume objects when a caller asks for them.
 */
#include "app/services.h"

#include "audio/pulse_waveout.h"
#include "recording/mastervolume.h"
#include "recording/pulsecapture.h"

namespace morse {

AppServices AppServices::Platform() {
    AppServices s;
    s.dialogs = std::make_shared<QtDialogs>();
    s.clock = std::make_shared<SystemClock>();
    s.outputDevice = [] { return std::make_unique<PulseWaveOut>(); };
    s.captureDevice = PulseCapture::Factory();
    s.masterVolume = [] { return std::make_unique<PulseMasterVolume>(); };
    s.soundServerReachable = [] { return SoundServerReachable(); };
    return s;
}

} // namespace morse
