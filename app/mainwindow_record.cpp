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

void TForm1::afterOutputPlayed(QObject* owner, const std::function<void()>& then) {
    // When sending returns, the output still holds up to Buffers x BufferLength values not yet
    // heard. The wait ends once everything handed to it has played (the last buffer flushed
    // with its silence), or after the longest that could take plus a margin, should the device
    // stop completing buffers. The window stays live meanwhile; the poll dies with `owner`.
    const qint64 queuedMs = qint64{OutSound1->Buffers()} * OutSound1->BufferLength() * 1000 /
                            (qint64{OutSound1->SampRate()} * OutSound1->Channels());
    const qint64 limitMs = queuedMs + PlayedMarginMs;
    auto* poll = new QTimer(owner);
    poll->setInterval(PlayedPollMs);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    connect(poll, &QTimer::timeout, this, [this, poll, waited, limitMs, then] {
        if (!OutSound1->AllPlayed() && waited->elapsed() < limitMs)
            return;
        poll->stop();
        poll->deleteLater();
        then();
    });
    poll->start();
}

void TForm1::RecordOutputAfterSend() {
    if (!cbRecordOutput->isChecked() || fmMain == nullptr)
        return;
    TInputRecordThread* recording = fmMain->RunningLoopbackRecording();
    if (recording == nullptr)
        return;
    // Ending the capture the moment sending returns would cut off the end of the text. If the
    // recording ends first (Stop Recording, a failure), the poll goes with it.
    afterOutputPlayed(recording, [recording] { recording->Terminate(); });
}

bool TForm1::EndRecordingsBeforeClosing() {
    if (fmMain == nullptr || fmMain->PendingRecordings() == 0)
        return false;
    if (closingRecordings_)
        return true;
    closingRecordings_ = true;
    // Every recording is offered to the save dialog before the program ends; the one of the
    // last send ends only once the output has played, as after any recorded send.
    connect(fmMain, &TfmMain::RecordingsSettled, this, &QWidget::close,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    afterOutputPlayed(this, [this] {
        if (fmMain != nullptr)
            fmMain->EndRecordings();
    });
    return true;
}

void TForm1::btnStopRecordingClick() {
    if (!cbRecordOutput->isChecked() || fmMain == nullptr)
        return;
    if (TInputRecordThread* recording = fmMain->RunningLoopbackRecording())
        recording->Terminate();
}

} // namespace morse
