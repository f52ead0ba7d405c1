#include "app/capturewindow.h"

#include "app/safewrite.h"
#include "app/textfile.h"
#include "app/placement.h"
#include "recording/mastervolume.h"
#include "recording/stream.h"

#include <QApplication>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace morse {

namespace {

/// Sets a flag for one scope and clears it on the way out, also when the scope throws.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace

TfmMain::TfmMain(const AppServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      dialogs_(services.dialogs), captureDevice_(services.captureDevice),
      masterVolume_(services.masterVolume), soundServerReachable_(services.soundServerReachable) {
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Vista and 7 Sound"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(ClientWidth, ClientHeight);
    setAttribute(Qt::WA_QuitOnClose, false);
    MoveToScreenCentre(this);

    lbMasterVolume = new QLabel(QStringLiteral("Master volume"), this);
    lbMasterVolume->setObjectName(QStringLiteral("lbMasterVolume"));
    lbMasterVolume->setGeometry(16, 48, 186, 16);

    tbMaster = new QSlider(Qt::Horizontal, this);
    tbMaster->setObjectName(QStringLiteral("tbMaster"));
    tbMaster->setRange(0, 100);
    tbMaster->setTickPosition(QSlider::NoTicks);
    tbMaster->setGeometry(8, 72, 202, 33);
    connect(tbMaster, &QSlider::valueChanged, this, &TfmMain::tbMasterChange);

    FormCreate();
}

TfmMain::~TfmMain() {
    // The binding's server thread is stopped here, before any member it reports to is gone.
    FEndpoint.reset();
}

void TfmMain::FormCreate() {
    if (!soundServerReachable_ || !soundServerReachable_()) {
        available_ = false;
        dialogs_->ShowMessage(nullptr, QStringLiteral("For Vista and above only."));
        return;
    }
    InitMasterVolume();
}

void TfmMain::InitMasterVolume() {
    if (!masterVolume_)
        return;
    try {
        FEndpoint = masterVolume_();
        if (!FEndpoint)
            return;
        // Reports come on a server thread; the track bar is moved on ours. The binding is
        // dropped before this window goes, so `this` outlives every report.
        FEndpoint->Subscribe([this](double scalar) {
            QMetaObject::invokeMethod(
                this, [this, scalar] { VolumeReported(scalar); }, Qt::QueuedConnection);
        });
        ShowMasterVolume();
    } catch (const std::exception&) {
        // The server went away between the check and the binding: the track bar stays at 0
        // and unbound, and recording will fail quietly as any lost server makes it.
        FEndpoint.reset();
    }
}

int TfmMain::VolumePosition(double scalar) {
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<int>(std::clamp(std::nearbyint(scalar * 100.0), 0.0, 100.0));
}

void TfmMain::moveTrackBar(double scalar) {
    const FlagScope updating(FVolumeUpdating);
    tbMaster->setValue(VolumePosition(scalar));
}

void TfmMain::ShowMasterVolume() {
    // Under the guard: merely starting the program must not snap the user's volume to a whole
    // percent (0.537 stays 0.537 while the track bar shows 54).
    if (FEndpoint)
        moveTrackBar(FEndpoint->Volume());
}

void TfmMain::VolumeReported(double scalar) {
    moveTrackBar(scalar);
}

void TfmMain::tbMasterChange() {
    if (FVolumeUpdating || !FEndpoint)
        return;
    FEndpoint->SetVolume(tbMaster->value() / 100.0);
}

TInputRecordThread* TfmMain::NewRecordThread(bool loopback) {
    // A child of this window, so a recording still running when the program ends is stopped
    // and joined with the window rather than left running.
    auto* recording = new TInputRecordThread(captureDevice_, this);
    recording->FLoopback = loopback;
    connect(recording, &TInputRecordThread::finished, this, &TfmMain::InputRecordTerminateHandler);
    pending_.append(recording);
    return recording;
}

void TfmMain::EndRecordings() {
    for (const QPointer<TInputRecordThread>& recording : pending_) {
        if (recording && recording->Running())
            recording->Terminate();
    }
}

TInputRecordThread* TfmMain::RunningLoopbackRecording() const {
    TInputRecordThread* recording = FLoopbackRecordThread.data();
    return recording != nullptr && recording->Running() ? recording : nullptr;
}

void TfmMain::InputRecordTerminateHandler(TInputRecordThread* Sender) {
    if (FLoopbackRecordThread == Sender)
        FLoopbackRecordThread.clear();
    const MemoryStream& image = Sender->Data();
    // A failed save asks again, so the recording is lost only when the user cancels.
    for (;;) {
        const std::optional<QString> name = dialogs_->SaveFileName(
            QApplication::activeWindow(), QStringLiteral("wav"), QStringLiteral("Wave (*.wav)"));
        if (!name || trySave(image, *name))
            break;
    }
    pending_.removeIf([Sender](const QPointer<TInputRecordThread>& r) { return !r || r == Sender; });
    if (pending_.isEmpty())
        emit RecordingsSettled();
}

bool TfmMain::trySave(const MemoryStream& image, const QString& path) {
    try {
        SaveWaveImage(image, path);
        return true;
    } catch (const std::exception& e) {
        dialogs_->ShowMessage(QApplication::activeWindow(), QString::fromStdString(e.what()));
        return false;
    }
}

void SaveWaveImage(const MemoryStream& image, const QString& path) {
    const std::vector<std::uint8_t>& bytes = image.bytes();
    WriteFileSafely(path, QByteArrayView(reinterpret_cast<const char*>(bytes.data()),
                                         static_cast<qsizetype>(bytes.size())));
}

} // namespace morse
