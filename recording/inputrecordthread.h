#pragma once
// One recording: a capture thread that writes a WAV image of what a capture device delivers
// into a memory stream of its own, and tells the user-interface thread when it has ended.

#include "recording/capturedevice.h"
#include "recording/pulsecapture.h"
#include "recording/stream.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace morse {

/// A recording run by its own capture thread. Created held: nothing is recorded until
/// Start. The object lives on the user-interface thread, which creates it, starts it, may
/// request its end and receives `finished`; only the capture thread writes the stream while
/// the recording runs. Several recordings may run at once, each with its own device.
class TInputRecordThread : public QObject {
    Q_OBJECT

public:
    /// `factory` makes the back end on the capture thread (PulseCapture unless a test
    /// injects another).
    explicit TInputRecordThread(CaptureDeviceFactory factory = PulseCapture::Factory(),
                                QObject* parent = nullptr);
    /// Requests the end and waits for the capture thread if it still runs.
    ~TInputRecordThread() override;
    TInputRecordThread(const TInputRecordThread&) = delete;
    TInputRecordThread& operator=(const TInputRecordThread&) = delete;

    /// Record what the default output plays (true) or the default input (false). Set
    /// before Start.
    bool FLoopback = false;
    /// Free the object (deleteLater) once `finished` has been delivered, like a thread that
    /// frees itself; the receivers of `finished` must not keep a pointer to it. When false,
    /// the creator owns the object. Set before Start.
    bool FreeOnTerminate = true;

    /// Replaces the poll interval computed from the device's buffer (half of it); for tests
    /// that should not wait half a second per poll. Set before Start.
    void SetPollInterval(std::chrono::milliseconds interval) { pollOverride_ = interval; }

    /// User-interface thread: starts the capture thread. Only the first call counts.
    void Start();
    /// Any thread: asks the capture thread to end. It wakes from its poll at once, takes
    /// what the device still holds, stops the device and patches the WAV header.
    void Terminate();
    bool TerminateRequested() const { return terminate_.load(); }
    /// User-interface thread: started, and `finished` not yet delivered.
    bool Running() const { return started_ && !notified_; }
    /// Any thread: the device has been started and the capture loop runs.
    bool Capturing() const { return capturing_.load(); }
    /// User-interface thread: blocks until the capture thread's body has ended. `finished`
    /// still follows through the event loop.
    void Wait();

    /// User-interface thread: the WAV image with its position at 0, empty when the device
    /// never started. Meant for `finished` or after Wait; an earlier call waits for the end.
    MemoryStream& Data();
    /// User-interface thread, once the body has ended: why the recording ended by itself;
    /// empty when it ended on request. Nothing is shown to the user by this class.
    QString ErrorText() const;
    /// The poll interval in use; known once Capturing() has been true.
    std::chrono::milliseconds PollInterval() const { return pollInterval_.load(); }

signals:
    /// Delivered on the user-interface thread after the capture thread's body has ended,
    /// whether on request or by a failure, and before the object is freed.
    void finished(morse::TInputRecordThread* sender);
    /// Internal: emitted by the capture thread as its last act.
    void bodyEnded(QPrivateSignal);

private:
    void body();
    void captureInto(CaptureDevice& device);
    void drain(CaptureDevice& device, std::uint16_t frameBytes);
    void deliverFinished();

    CaptureDeviceFactory factory_;
    MemoryStream FData;
    QString errorText_; // written by the capture thread before it ends; read after the join
    std::optional<std::chrono::milliseconds> pollOverride_;
    std::atomic<std::chrono::milliseconds> pollInterval_{std::chrono::milliseconds(0)};

    std::atomic<bool> terminate_{false};
    std::atomic<bool> capturing_{false};
    // Only lets Terminate wake the poll at once; the request itself is the atomic flag.
    std::mutex wakeMutex_;
    std::condition_variable wake_;

    std::thread thread_;
    bool started_ = false;  // user-interface thread only
    bool notified_ = false; // user-interface thread only
};

} // namespace morse
