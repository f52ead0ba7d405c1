#include "app/services.h"

#include "audio/pulse_waveout.h"

namespace morse {

AppServices AppServices::Platform() {
    AppServices s;
    s.dialogs = std::make_shared<QtDialogs>();
    s.clock = std::make_shared<SystemClock>();
    s.outputDevice = [] { return std::make_unique<PulseWaveOut>(); };
    return s;
}

} // namespace morse
