#pragma once
// The tone synthesizer: one call plays one Morse element or one gap, sample by sample, from a
// 1024-entry waveform table with a linear rise and fall, into any SampleSink.

#include "audio/sample.h"

#include <array>

namespace morse {

/// The tone controls of the main window, read at every note.
class ToneControls {
public:
    virtual ~ToneControls() = default;
    /// The rise/fall time in milliseconds, as the user set it.
    virtual double RiseTimeMs() const = 0;
};

/// Lets the window serve its pending events in the middle of a note.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void ProcessEvents() = 0;
};

/// Plays tones and silences into a SampleSink. Runs on the user-interface thread; PlayNote is
/// re-entrant, so an event handler run by the pump may play a nested note or rebuild the table.
class ToneSynthesizer {
public:
    static constexpr int TableSize = 1024;

    ToneSynthesizer(SampleSink& sink, const ToneControls& controls);

    /// nullptr: no event processing during notes.
    void SetEventPump(EventPump* pump) { pump_ = pump; }

    /// The start-up waveform: the fundamental plus the third harmonic at a third of its level.
    void BuildStartupTable();

    /// The harmonics box's change reaction: the first harmonics + 1 odd terms of a square
    /// wave's series (all zeros for a negative count), clipped to +-1 when squareWave is set.
    void RebuildTable(int harmonics, bool squareWave);

    /// Plays `Duration` seconds of a `Frequency` Hz tone at peak `Amplitude`, then its fall.
    /// Amplitude 0 gives exactly the nominal number of zero samples and no fall.
    void PlayNote(double Frequency, double Duration, double Amplitude);

    std::array<double, TableSize> SineTab{};
    double Risetime = 0; ///< seconds, of the last call
    double DeltaAmp = 0; ///< amplitude step per sample of the ramps, of the last call

private:
    SampleSink& sink_;
    const ToneControls& controls_;
    EventPump* pump_ = nullptr;
};

} // namespace morse
