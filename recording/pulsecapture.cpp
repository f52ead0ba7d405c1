#include "recording/pulsecapture.h"

#include <pulse/introspect.h>

#include <string>

namespace morse {

namespace {

/// What the server tells about the device we record from.
struct DeviceQuery {
    pa_threaded_mainloop* loop = nullptr;
    std::string defaultName;
    std::string recordFrom; // the source to connect: the sink's monitor or the source itself
    pa_sample_spec sampleSpec{};
    pa_channel_map map{};
    bool found = false;
};

void serverInfo(pa_context*, const pa_server_info* info, void* userdata) {
    auto* q = static_cast<DeviceQuery*>(userdata);
    if (info)
        q->defaultName = info->default_sink_name ? info->default_sink_name : "";
}

void sourceServerInfo(pa_context*, const pa_server_info* info, void* userdata) {
    auto* q = static_cast<DeviceQuery*>(userdata);
    if (info)
        q->defaultName = info->default_source_name ? info->default_source_name : "";
}

void sinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
    auto* q = static_cast<DeviceQuery*>(userdata);
    if (eol == 0 && info) {
        q->recordFrom = info->monitor_source_name ? info->monitor_source_name : "";
        q->sampleSpec = info->sample_spec;
        q->map = info->channel_map;
        q->found = !q->recordFrom.empty();
    }
}

void sourceInfo(pa_context*, const pa_source_info* info, int eol, void* userdata) {
    auto* q = static_cast<DeviceQuery*>(userdata);
    if (eol == 0 && info) {
        q->recordFrom = info->name;
        q->sampleSpec = info->sample_spec;
        q->map = info->channel_map;
        q->found = true;
    }
}

} // namespace

CaptureDeviceFactory PulseCapture::Factory() {
    return [] { return std::make_unique<PulseCapture>(); };
}

PulseCapture::~PulseCapture() {
    if (!connection_)
        return;
    // With the libpulse thread ended nothing can call back into the stream while it goes.
    connection_->StopLoop();
    if (stream_) {
        pa_stream_set_state_callback(stream_.get(), nullptr, nullptr);
        pa_stream_disconnect(stream_.get());
        stream_.reset();
    }
    connection_.reset();
}

void PulseCapture::Open(bool loopback) {
    try {
        connection_ = std::make_unique<PulseConnection>("Morse trainer recording");
    } catch (const EPulse& e) {
        throw ECapture(e.what());
    }
    PulseConnection& c = *connection_;
    PulseConnection::Lock held(c);
    try {
        DeviceQuery q;
        c.Complete(held,
                   OperationPtr(pa_context_get_server_info(
                       c.context(), loopback ? serverInfo : sourceServerInfo, &q)),
                   "Cannot ask the sound server for its devices");
        if (q.defaultName.empty())
            throw ECapture(loopback ? "There is no default output device"
                                    : "There is no default input device");
        c.Complete(held,
                   OperationPtr(loopback ? pa_context_get_sink_info_by_name(
                                               c.context(), q.defaultName.c_str(), sinkInfo, &q)
                                         : pa_context_get_source_info_by_name(
                                               c.context(), q.defaultName.c_str(), sourceInfo, &q)),
                   "Cannot read the default device");
        if (!q.found)
            throw ECapture("The default device \"" + q.defaultName + "\" has gone");

        // Integer samples at the device's own rate and channel layout: the server converts
        // only the sample type, never resamples or remixes what it hands us.
        const pa_sample_spec sampleSpec{PA_SAMPLE_S16LE, q.sampleSpec.rate, q.sampleSpec.channels};
        format_ = Pcm16Format(sampleSpec.rate, sampleSpec.channels);
        stream_.reset(pa_stream_new(c.context(), "Recording", &sampleSpec, &q.map));
        if (!stream_)
            throw ECapture("Cannot create a record stream: " + c.ErrorText());
        pa_stream_set_state_callback(
            stream_.get(), [](pa_stream*, void* loop) { PulseConnection::Wake(loop); }, c.loop());

        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(
            pa_usec_to_bytes(std::uint64_t{BufferMilliseconds} * 1000, &sampleSpec));
        // Small fragments keep what reaches us at a terminate request close to what was
        // played; the one-second buffer still absorbs a late poll. Adjusting the latency
        // passes the small fragments on to the sink behind a monitor: an idle sink would
        // otherwise mix seconds ahead and hand the monitor its data in bursts that long.
        attr.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(20 * 1000, &sampleSpec));
        attr.tlength = attr.prebuf = attr.minreq = static_cast<std::uint32_t>(-1);
        if (pa_stream_connect_record(stream_.get(), q.recordFrom.c_str(), &attr,
                                     static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED |
                                                                    PA_STREAM_ADJUST_LATENCY)) < 0)
            throw ECapture("Cannot record from \"" + q.recordFrom + "\": " + c.ErrorText());
        const bool ready = c.WaitUntil(held, [&] {
            const pa_stream_state_t s = pa_stream_get_state(stream_.get());
            return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
        });
        if (!ready || pa_stream_get_state(stream_.get()) != PA_STREAM_READY)
            throw ECapture("Cannot record from \"" + q.recordFrom + "\": " + c.ErrorText());

        const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream_.get());
        bufferFrames_ = granted ? granted->maxlength / format_.nBlockAlign : 0;
    } catch (const EPulse& e) {
        throw ECapture(e.what());
    }
}

void PulseCapture::cork(bool paused, const char* what) {
    PulseConnection& c = *connection_;
    PulseConnection::Lock held(c);
    try {
        c.Complete(held,
                   OperationPtr(pa_stream_cork(stream_.get(), paused ? 1 : 0, nullptr, nullptr)),
                   what);
    } catch (const EPulse& e) {
        throw ECapture(e.what());
    }
}

void PulseCapture::Start() {
    cork(false, "Cannot start recording");
}

void PulseCapture::Stop() {
    cork(true, "Cannot stop recording");
}

std::uint32_t PulseCapture::NextPacketSize() {
    const std::uint32_t frameBytes = format_.nBlockAlign;
    if (peeked_)
        return static_cast<std::uint32_t>(peekBytes_ / frameBytes);
    PulseConnection::Lock held(*connection_);
    for (;;) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream_.get(), &data, &bytes) < 0)
            throw ECapture("Recording failed: " + connection_->ErrorText());
        if (bytes == 0)
            return 0;
        if (bytes >= frameBytes) {
            // A null pointer with a length is a hole in the stream: that many frames of
            // nothing, which the recording keeps as silence.
            peekData_ = data;
            peekBytes_ = bytes;
            peeked_ = true;
            return static_cast<std::uint32_t>(bytes / frameBytes);
        }
        // A scrap shorter than one frame cannot be recorded; the server aligns fragments
        // to frames, so this is only a guard against looping on it.
        pa_stream_drop(stream_.get());
    }
}

CapturePacket PulseCapture::GetPacket() {
    const std::uint32_t frames = NextPacketSize();
    if (!peeked_)
        throw ECapture("Recording failed: no packet is waiting");
    CapturePacket p;
    p.data = static_cast<const std::uint8_t*>(peekData_);
    p.frames = frames;
    p.silent = peekData_ == nullptr;
    return p;
}

void PulseCapture::ReleasePacket(std::uint32_t) {
    if (!peeked_)
        return;
    PulseConnection::Lock held(*connection_);
    peeked_ = false;
    peekData_ = nullptr;
    peekBytes_ = 0;
    if (pa_stream_drop(stream_.get()) < 0)
        throw ECapture("Recording failed: " + connection_->ErrorText());
}

} // namespace morse
