#include "recording/inputrecordthread.h"

#include "recording/waveimage.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace morse {

TInputRecordThread::TInputRecordThread(CaptureDeviceFactory factory, QObject* parent)
    : QObject(parent), factory_(std::move(factory)) {
    // Connected here, on the user-interface thread, so the capture thread only emits: the
    // delivery carries no data across, and deliverFinished joins the thread before it reads
    // anything the capture thread wrote.
    connect(this, &TInputRecordThread::bodyEnded, this, &TInputRecordThread::deliverFinished,
            Qt::QueuedConnection);
}

TInputRecordThread::~TInputRecordThread() {
    Terminate();
    Wait();
    // A `finished` still queued for this object is dropped with it by Qt.
}

void TInputRecordThread::Start() {
    if (started_)
        return;
    started_ = true;
    thread_ = std::thread([this] { body(); });
}

void TInputRecordThread::Terminate() {
    {
        // Setting the flag under the poll's mutex means the capture thread either sees it
        // before it waits or is already waiting and gets the notification.
        std::lock_guard<std::mutex> lock(wakeMutex_);
        terminate_ = true;
    }
    wake_.notify_all();
}

void TInputRecordThread::Wait() {
    if (thread_.joinable())
        thread_.join();
}

MemoryStream& TInputRecordThread::Data() {
    Wait();
    return FData;
}

QString TInputRecordThread::ErrorText() const {
    return started_ && !thread_.joinable() ? errorText_ : QString();
}

void TInputRecordThread::body() {
    try {
        std::unique_ptr<CaptureDevice> device = factory_();
        if (!device)
            throw ECapture("No capture device");
        captureInto(*device);
        // The device, and with it its server connection, goes here on the capture thread.
    } catch (const std::exception& e) {
        errorText_ = QString::fromUtf8(e.what());
    } catch (...) {
        errorText_ = QStringLiteral("Recording failed");
    }
    capturing_ = false;
    FData.SetPosition(0);
    // Last act of the capture thread: the notification is queued to this object, which
    // lives on the user-interface thread; if the object is destroyed first, Qt drops it.
    emit bodyEnded(QPrivateSignal());
}

void TInputRecordThread::captureInto(CaptureDevice& device) {
    device.Open(FLoopback);
    const WaveFormatEx format = device.Format();
    if (format.nSamplesPerSec == 0 || format.nBlockAlign == 0)
        throw ECapture("The device reports no usable format");
    // Half the device's buffer, in whole milliseconds, computed in 100-ns units first as
    // the buffer duration is; at least 1 ms so a tiny buffer cannot make the loop spin.
    const std::int64_t bufferHns =
        std::int64_t{device.BufferFrames()} * 10'000'000 / format.nSamplesPerSec;
    const auto computed =
        std::chrono::milliseconds(std::max<std::int64_t>(bufferHns / 10'000 / 2, 1));
    const std::chrono::milliseconds poll = pollOverride_.value_or(computed);
    pollInterval_ = poll;

    device.Start();
    TWaveImage image(FData);
    image.InitHeader(format);
    capturing_ = true;

    std::string failure;
    try {
        while (!terminate_) {
            {
                std::unique_lock<std::mutex> lock(wakeMutex_);
                wake_.wait_for(lock, poll, [this] { return terminate_.load(); });
            }
            drain(device, format.nBlockAlign);
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    capturing_ = false;
    try {
        device.Stop();
    } catch (const std::exception& e) {
        if (failure.empty())
            failure = e.what();
    }
    // Patched in every case, also after a failed fetch: the image then declares exactly the
    // data written before the failure and stays a valid WAV file.
    image.CorretHeader();
    if (!failure.empty())
        throw ECapture(failure);
}

void TInputRecordThread::drain(CaptureDevice& device, std::uint16_t frameBytes) {
    for (std::uint32_t frames = device.NextPacketSize(); frames != 0;
         frames = device.NextPacketSize()) {
        const CapturePacket packet = device.GetPacket();
        const std::size_t bytes = std::size_t{packet.frames} * frameBytes;
        if (packet.silent || packet.data == nullptr)
            FData.AppendZeros(bytes);
        else
            FData.Write(packet.data, bytes);
        device.ReleasePacket(packet.frames);
    }
}

void TInputRecordThread::deliverFinished() {
    Wait(); // the body has ended; this only collects the thread
    notified_ = true;
    // A receiver may free the sender itself (the creator owning it); then nothing is left
    // to do here.
    const QPointer<TInputRecordThread> self(this);
    emit finished(this);
    if (self && FreeOnTerminate)
        deleteLater();
}

} // namespace morse
