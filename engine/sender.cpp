/*
 * Runs the sending loop, which turns the host's text into tones and silences through the
 * synthesizer one character per pass and handles manual and automatic pauses and resuming from a
 * clicked position. The loop serves the host's events for every character, so handlers may change
 * the text, the flags and the position while it runs, which is why the character is read again
 * before each use. depth_ counts nested calls, so Running stays true until the outermost loop
 * returns.
 */
#include "engine/sender.h"

namespace morse {

namespace {

// Raises the depth on entry and lowers it on every exit, including an exception from the host or
// the synthesizer.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

} // namespace

bool TextSender::TogglePause(qint64 nowMs) {
    // With PauseStartTime 0, a toggle at 300 ms is ignored while one at 600 ms is accepted and
    // restarts the 500 ms window.
    if (nowMs - PauseStartTime < PauseDebounceMs)
        return false;
    PauseFlag = !PauseFlag;
    PauseStartTime = nowMs;
    return true;
}

void TextSender::playTone(double units) {
    synth_.PlayNote(timing_.FFrequency, units * timing_.FDitLength, ToneAmplitude);
}

void TextSender::playSilence(double seconds) { synth_.PlayNote(timing_.FFrequency, seconds, 0); }

// The character at FmessagePos as the text stands now; false when the text has become shorter.
bool TextSender::charAt(SenderHost& host, QChar& c) const {
    const QString& text = host.SenderText();
    if (FmessagePos < 1 || FmessagePos > text.size())
        return false;
    c = text[FmessagePos - 1];
    return true;
}

// Blocks in WaitForEvents until a handler clears PauseFlag, then resets the automatic-pause
// counter, trims the progress box if asked to, restarts the minute clock, and on the first resume
// after a click jumps to NewMessagePos.
void TextSender::waitWhilePaused(SenderHost& host, int& counter) {
    waiting_ = true;
    while (PauseFlag)
        host.WaitForEvents();
    waiting_ = false;

    counter = 0;
    if (host.ClearAfterPause()) {
        const int threshold = host.ClearAfterChars();
        if (threshold == 0) {
            host.SetProgressText(QString());
        } else if (host.ProgressLength() >= threshold) {
            const int keep = host.PauseAfterChars();
            // Keeps the last `keep` characters of everything sent; for example, keep 5 after
            // "HELLO WORLD" leaves "WORLD".
            host.SetProgressText(keep <= 0 ? QString() : sentstring.right(keep));
        }
    }
    StartTime = host.NowMs();
    if (host.ResumeFromCursor() && FirstResume) {
        FmessagePos = NewMessagePos;
        FirstResume = false;
    }
}

void TextSender::SendText(SenderHost& host) {
    DepthGuard guard(depth_);
    StartTime = host.NowMs();
    int counter = 0;
    host.SetProgressText(QString());
    host.SetStatus(QStringLiteral("You can stop sending with the <Abort/Show text> button"));
    FmessagePos = 1;

    // Three units of silence come before the first character.
    playSilence(3 * timing_.FDitLength);

    while (SendFlag && host.SenderText().size() >= FmessagePos) {
        host.ProcessEvents();

        QChar c;
        if (charAt(host, c)) {
            if (c == u' ' || c == u'\r') {
                playSilence(timing_.Wdspace);
                host.AppendProgress(c);
                const int minutes = host.PauseAfterMinutes();
                // Measured from StartTime, which each resume resets, so this counts the sending
                // time since the last pause.
                if (minutes >= 1 && host.NowMs() - StartTime >= qint64(minutes) * 60000)
                    host.PauseToggle();
            } else if (c == u'|') {
                host.PauseToggle();
            } else {
                const QString elements = table_.CharToCode(QString(AsciiUpper(c)));
                for (QChar digit : elements) {
                    if (PauseFlag)
                        waitWhilePaused(host, counter);
                    // A '1' or '3' gives one or three units of tone, each followed by a one-unit
                    // gap.
                    playTone(digit.digitValue());
                    playSilence(timing_.FDitLength);
                }
                // Read again: a resume from the cursor may have moved the position meanwhile.
                QChar now;
                if (charAt(host, now))
                    host.AppendProgress(now);
            }
        }

        QChar sent;
        const bool present = charAt(host, sent);
        if (present)
            sentstring.append(sent);
        // "@" gets no character gap, while a position past a shortened text still gets one.
        if (!present || sent != u'@')
            playSilence(timing_.Charspace);
        ++FmessagePos;
        ++counter;

        const int pauseAfter = host.PauseAfterChars();
        // With pauseAfter 10, the loop pauses after every tenth position, spaces included, because
        // counter rises on every pass.
        if (pauseAfter >= 1 && counter >= pauseAfter) {
            host.PauseToggle();
            counter = 0;
        }
    }
}

} // namespace morse
