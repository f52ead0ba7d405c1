#pragma once
// The hidden capture window: checks at start-up that the output can be recorded, keeps the
// master-volume track bar in step with the sound server, and saves every finished recording
// through the save dialog. It is never shown.

#include "app/services.h"
#include "recording/inputrecordthread.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QSlider;

namespace morse {

class MasterVolume;
class MemoryStream;

/// The capture window, the single instance fmMain. Everything here runs on the user-interface
/// thread; volume changes reported on a sound-server thread are handed over by a queued call.
class TfmMain : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 218;
    static constexpr int ClientHeight = 168;

    /// Checks that a sound server answers (if not, says so and becomes unavailable) and binds
    /// the master volume.
    explicit TfmMain(const AppServices& services, QWidget* parent = nullptr);
    /// Unbinds the master volume first, so no report can arrive for a window half gone; then
    /// recordings still running end with the window, unsaved.
    ~TfmMain() override;
    TfmMain(const TfmMain&) = delete;
    TfmMain& operator=(const TfmMain&) = delete;

    /// False when the output cannot be recorded; the program then ends.
    bool Available() const { return available_; }

    QLabel* lbMasterVolume = nullptr;
    QSlider* tbMaster = nullptr; ///< the master volume in percent, 0 to 100

    /// The loopback recording last started by the main window; cleared when it ends, so an
    /// ended recording is never touched through it.
    QPointer<TInputRecordThread> FLoopbackRecordThread;
    /// Set while the track bar follows a volume that is already the server's, so that
    /// tbMasterChange does not write it back.
    bool FVolumeUpdating = false;

    /// A recording held before running: the capture back end of this window's services, this
    /// window's terminate handler, freed by itself once that handler has run (or with this
    /// window, unsaved, if it still runs then).
    TInputRecordThread* NewRecordThread(bool loopback);
    /// FLoopbackRecordThread while it still runs; nullptr otherwise.
    TInputRecordThread* RunningLoopbackRecording() const;
    /// Recordings made here that have not yet been offered to the save dialog.
    int PendingRecordings() const { return static_cast<int>(pending_.size()); }
    /// Asks every running recording to end; each is then offered to the save dialog.
    void EndRecordings();

    /// Binds the master volume and its change reports, then shows the volume.
    void InitMasterVolume();
    /// Moves the track bar to the current master volume without writing it back.
    void ShowMasterVolume();
    /// The track bar moved: the user's choice becomes the master volume.
    void tbMasterChange();
    /// A recording has ended: offers to save it until the save succeeds or the user cancels.
    void InputRecordTerminateHandler(TInputRecordThread* Sender);
    /// A volume the server reported; runs on the user-interface thread.
    void VolumeReported(double scalar);

    /// The track bar position for a volume scalar: percent, rounded half to even, 0 to 100.
    static int VolumePosition(double scalar);

signals:
    /// The last pending recording has been offered to the save dialog (saved or cancelled).
    void RecordingsSettled();

private:
    void FormCreate();
    void moveTrackBar(double scalar);
    /// Tries one save; false (after showing why) when it failed.
    bool trySave(const MemoryStream& image, const QString& path);

    std::shared_ptr<Dialogs> dialogs_;
    CaptureDeviceFactory captureDevice_;
    std::function<std::unique_ptr<MasterVolume>()> masterVolume_;
    std::function<bool()> soundServerReachable_;
    std::unique_ptr<MasterVolume> FEndpoint;
    bool available_ = true;
    QList<QPointer<TInputRecordThread>> pending_;
};

/// Writes a WAV image to `path` whole or not at all (temporary file, then rename); an
/// existing file is replaced. Throws EFileError when it cannot.
void SaveWaveImage(const MemoryStream& image, const QString& path);

} // namespace morse
