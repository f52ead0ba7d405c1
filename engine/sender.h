#pragma once
// The text sender: plays the text of the main box as Morse, character by character, with
// pauses, automatic pauses, continue-from-cursor and abort. The window reaches it only
// through plain flags and the host interface below; the loop reads the text afresh for
// every character, so edits ahead of the current position are sent.

#include "engine/codetable.h"
#include "engine/synth.h"
#include "engine/timing.h"

#include <QString>

namespace morse {

/// What the sending loop needs of the window. Positions and texts count a line break as the
/// two characters CR LF.
class SenderHost {
public:
    virtual ~SenderHost() = default;
    /// The current text of the main box.
    virtual const QString& SenderText() = 0;
    /// Lets the window serve its pending events once.
    virtual void ProcessEvents() = 0;
    /// Lets the window serve events, sleeping until at least one arrives (the pause wait).
    virtual void WaitForEvents() = 0;
    /// The progress box.
    virtual void AppendProgress(QChar c) = 0;
    virtual void SetProgressText(const QString& text) = 0;
    virtual qsizetype ProgressLength() = 0;
    virtual void SetStatus(const QString& text) = 0;
    /// The pause toggle with its 500 ms rule (the Pause button's reaction).
    virtual void PauseToggle() = 0;
    virtual int PauseAfterChars() = 0;   ///< 0: off
    virtual int PauseAfterMinutes() = 0; ///< 0: off
    virtual int ClearAfterChars() = 0;
    virtual bool ClearAfterPause() = 0;
    virtual bool ResumeFromCursor() = 0;
    virtual qint64 NowMs() = 0;
};

class TextSender {
public:
    TextSender(const MorseCodeTable& table, const SpeedTiming& timing, ToneSynthesizer& synth)
        : table_(table), timing_(timing), synth_(synth) {}

    /// The sending loop; returns when the text is used up or SendFlag has been cleared. The
    /// end-of-sending steps are the caller's.
    void SendText(SenderHost& host);

    /// The pause toggle: ignored within 500 ms of the last accepted toggle. True when accepted.
    bool TogglePause(qint64 nowMs);

    bool Running() const { return depth_ > 0; }
    /// True while the loop waits in a pause for the pause to be released.
    bool Waiting() const { return waiting_; }

    static constexpr double ToneAmplitude = 20000;
    static constexpr qint64 PauseDebounceMs = 500;

    bool SendFlag = false;
    bool PauseFlag = false;
    int FmessagePos = 0;    ///< 1-based position of the character being sent
    int NewMessagePos = 0;  ///< 1-based position recorded by the last click
    bool FirstResume = false;
    qint64 StartTime = 0;
    qint64 PauseStartTime = 0; ///< zero: never toggled
    QString sentstring;

private:
    void playTone(double units);
    void playSilence(double seconds);
    void waitWhilePaused(SenderHost& host, int& counter);
    bool charAt(SenderHost& host, QChar& c) const;

    const MorseCodeTable& table_;
    const SpeedTiming& timing_;
    ToneSynthesizer& synth_;
    int depth_ = 0;
    bool waiting_ = false;
};

} // namespace morse
