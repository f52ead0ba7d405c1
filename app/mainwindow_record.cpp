// Recording what a send plays: the Record Output box and the Stop Recording button. The
// recording itself is the capture window's (fmMain); this window keeps no reference to it.
#include "app/mainwindow.h"

#include "app/capturewindow.h"
#include "audio/outsound.h"
#include "recording/inputrecordthread.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>

namespace morse {

namespace {

/// How long the Send button waits for a new recording to capture before sending anyway: far
/// more than a sound server needs to open a record stream, short enough not to matter when
/// the server hangs.
constexpr qint64 CaptureStartLimitMs = 3000;
/// Extra time, beyond what the output can hold queued, that the end of a recording waits for
/// the output to play; only a device that stops completing its buffers would use it.
constexpr qint64 PlayedMarginMs = 2000;
constexpr int PlayedPollMs = 10;

} // namespace

void TForm1::RecordOutputBeforeSend() {
    if (!cbRecordOutput->isChecked() || fmMain == nullptr || !fmMain->Available())
        return;
    const QPointer<TInputRecordThread> recording = fmMain->NewRecordThread(true);
    fmMain->FLoopbackRecordThread = recording;
    recording->Start();
    // The first element must not be played before the capture listens: opening the record
    // stream takes a round trip or two to the server, while the output starts at once. A
    // recording that fails ends by itself and releases the wait at once.
    QElapsedTimer waited;
    waited.start();
    while (recording && recording->Running() && !recording->Capturing() &&
           waited.elapsed() < CaptureStartLimitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, PlayedPollMs);
        QThread::msleep(1);
    }
}

void TForm1::RecordOutputAfterSend() {
    if (!cbRecordOutput->isChecked() || fmMain == nullptr)
        return;
    TInputRecordThread* recording = fmMain->RunningLoopbackRecording();
    if (recording == nullptr)
        return;
    // When sending returns, the output still holds up to Buffers x BufferLength values not yet
    // heard; ending the capture now would cut off the end of the text. So the end is asked
    // for once the output has played everything handed to it (the last buffer flushed with
    // its silence), while the window stays live. The poll dies with the recording if that
    // ends first (Stop Recording, a failure).
    const qint64 queuedMs = qint64{OutSound1->Buffers()} * OutSound1->BufferLength() * 1000 /
                            (qint64{OutSound1->SampRate()} * OutSound1->Channels());
    const qint64 limitMs = queuedMs + PlayedMarginMs;
    auto* poll = new QTimer(recording);
    poll->setInterval(PlayedPollMs);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    connect(poll, &QTimer::timeout, this, [this, recording, poll, waited, limitMs] {
        if (!OutSound1->AllPlayed() && waited->elapsed() < limitMs)
            return;
        poll->stop();
        poll->deleteLater();
        recording->Terminate();
    });
    poll->start();
}

void TForm1::btnStopRecordingClick() {
    if (!cbRecordOutput->isChecked() || fmMain == nullptr)
        return;
    if (TInputRecordThread* recording = fmMain->RunningLoopbackRecording())
        recording->Terminate();
}

} // namespace morse
