#include "audio/pulse_waveout.h"

#include <pulse/error.h>
#include <pulse/rtclock.h>
#include <pulse/timeval.h>

#include <algorithm>

namespace morse {

namespace {

const char* const AppName = "TOVIK Morse";

// What the stream asks of the server: about 50 ms from write to ear. We write whole buffers far
// ahead of that, so this only sets how much the sink holds back, and with it how early a
// report of "read by the server" is from "heard".
constexpr pa_usec_t TargetLatencyUsec = 50 * PA_USEC_PER_MSEC;
// A server that neither answers nor refuses must not hang the caller.
constexpr pa_usec_t ConnectTimeoutUsec = 5 * PA_USEC_PER_SEC;
// Bounds on how long to wait before asking for a fresh timing report.
constexpr pa_usec_t MinPollUsec = 2 * PA_USEC_PER_MSEC;
constexpr pa_usec_t MaxPollUsec = 100 * PA_USEC_PER_MSEC;

struct ConnectWait {
    pa_threaded_mainloop* loop = nullptr;
    bool timedOut = false;
};

void connectTimedOut(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* wait) {
    auto* w = static_cast<ConnectWait*>(wait);
    w->timedOut = true;
    pa_threaded_mainloop_signal(w->loop, 0);
}

void signalLoop(pa_context*, void* loop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

// Starts a threaded loop and connects a context to `server`; 0 or a libpulse error code.
int connectServer(const std::string& server, pulse::MainloopPtr& loop, pulse::ContextPtr& context) {
    loop.reset(pa_threaded_mainloop_new());
    if (!loop)
        return PA_ERR_INTERNAL;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop.get());
    context.reset(pa_context_new(api, AppName));
    if (!context)
        return PA_ERR_INTERNAL;
    pa_context_set_state_callback(context.get(), signalLoop, loop.get());
    if (pa_context_connect(context.get(), server.empty() ? nullptr : server.c_str(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return pa_context_errno(context.get());
    if (pa_threaded_mainloop_start(loop.get()) < 0)
        return PA_ERR_INTERNAL;

    pulse::MainloopLock lock(loop.get());
    ConnectWait wait{loop.get()};
    pulse::TimeEventPtr timeout(
        pa_context_rttime_new(context.get(), pa_rtclock_now() + ConnectTimeoutUsec, connectTimedOut, &wait),
        pulse::TimeEventDeleter{api});
    pa_context_state_t state;
    while ((state = pa_context_get_state(context.get())) != PA_CONTEXT_READY &&
           PA_CONTEXT_IS_GOOD(state) && !wait.timedOut)
        pa_threaded_mainloop_wait(loop.get());
    timeout.reset();
    if (state == PA_CONTEXT_READY)
        return 0;
    if (wait.timedOut)
        return PA_ERR_TIMEOUT;
    const int code = pa_context_errno(context.get());
    return code != 0 ? code : PA_ERR_CONNECTIONREFUSED;
}

// Frees a context and its loop in the only safe order: the loop thread stopped first.
void disconnect(pulse::MainloopPtr& loop, pulse::ContextPtr& context) {
    if (loop)
        pa_threaded_mainloop_stop(loop.get());
    context.reset();
    loop.reset();
}

int formatError(const WaveFormat& format, pa_sample_spec& sampleSpec) {
    sampleSpec.format = PA_SAMPLE_S16NE;
    sampleSpec.rate = format.SampRate > 0 ? static_cast<std::uint32_t>(format.SampRate) : 0;
    sampleSpec.channels = format.Channels > 0 && format.Channels <= 255
                        ? static_cast<std::uint8_t>(format.Channels)
                        : 0;
    if (format.BitsPerSample != 16 || !pa_sample_spec_valid(&sampleSpec))
        return PA_ERR_NOTSUPPORTED;
    return 0;
}

} // namespace

PulseWaveOut::PulseWaveOut(std::string server) : server_(std::move(server)) {}

PulseWaveOut::~PulseWaveOut() { Close(); }

std::string PulseWaveOut::ErrorText(int code) const { return pa_strerror(code); }

int PulseWaveOut::CheckFormat(const WaveFormat& format) {
    pa_sample_spec sampleSpec{};
    if (int code = formatError(format, sampleSpec))
        return code;
    pulse::MainloopPtr loop;
    pulse::ContextPtr context;
    const int code = connectServer(server_, loop, context);
    disconnect(loop, context);
    return code;
}

int PulseWaveOut::Open(const WaveFormat& format, int maxQueued, WaveOutClient& client) {
    if (mainloop_)
        return PA_ERR_EXIST;
    if (int code = formatError(format, spec_))
        return code;
    if (maxQueued < 1)
        return PA_ERR_INVALID;
    int code = connectServer(server_, mainloop_, context_);
    if (code == 0) {
        pulse::MainloopLock lock(mainloop_.get());
        code = openStream();
        if (code == 0) {
            timer_ = pulse::TimeEventPtr(
                pa_context_rttime_new(context_.get(), PA_USEC_INVALID, timerFired, this),
                pulse::TimeEventDeleter{pa_threaded_mainloop_get_api(mainloop_.get())});
            pendingEnds_.assign(static_cast<std::size_t>(maxQueued), 0);
            pendingHead_ = pendingCount_ = 0;
            written_ = 0;
            haveReport_ = needReport_ = reportInFlight_ = false;
            failed_ = false;
            failCode_ = 0;
            client_ = &client;
            open_ = true;
        }
    }
    if (code != 0)
        Close();
    return code;
}

int PulseWaveOut::openStream() {
    stream_.reset(pa_stream_new(context_.get(), "Morse", &spec_, nullptr));
    if (!stream_)
        return pa_context_errno(context_.get());
    pa_buffer_attr attr;
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(TargetLatencyUsec, &spec_));
    // Start on the first frame: whole buffers arrive at once, and a larger threshold could
    // hold a short last buffer back for ever.
    attr.prebuf = static_cast<std::uint32_t>(pa_frame_size(&spec_));
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    pa_context_set_state_callback(context_.get(), contextStateChanged, this);
    pa_stream_set_state_callback(stream_.get(), streamStateChanged, this);
    if (pa_stream_connect_playback(stream_.get(), nullptr, &attr, PA_STREAM_ADJUST_LATENCY,
                                   nullptr, nullptr) < 0)
        return pa_context_errno(context_.get());
    pa_stream_state_t state;
    while ((state = pa_stream_get_state(stream_.get())) == PA_STREAM_CREATING)
        pa_threaded_mainloop_wait(mainloop_.get());
    if (state == PA_STREAM_READY)
        return 0;
    const int code = pa_context_errno(context_.get());
    return code != 0 ? code : PA_ERR_UNKNOWN;
}

int PulseWaveOut::Prepare(WaveHeader&) { return 0; }

int PulseWaveOut::Unprepare(WaveHeader&) { return 0; }

int PulseWaveOut::Write(WaveHeader& header) {
    if (!mainloop_)
        return PA_ERR_BADSTATE;
    pulse::MainloopLock lock(mainloop_.get());
    if (!open_)
        return PA_ERR_BADSTATE;
    if (failed_) {
        client_->OnBufferDone();
        return failCode_;
    }
    if (pendingCount_ == pendingEnds_.size()) {
        // More buffers in flight than announced at Open: a caller's fault. Completing at once
        // keeps its count of free buffers right instead of starving it.
        client_->OnBufferDone();
        return PA_ERR_TOOLARGE;
    }
    // libpulse copies the data, so the buffer could be reused at once; it still completes only
    // when heard, because that completion is what paces the producer.
    if (pa_stream_write(stream_.get(), header.data, header.byteLength, nullptr, 0,
                        PA_SEEK_RELATIVE) < 0) {
        const int code = pa_context_errno(context_.get());
        client_->OnBufferDone();
        fail(code != 0 ? code : PA_ERR_UNKNOWN);
        return failCode_;
    }
    written_ += header.byteLength;
    pendingEnds_[(pendingHead_ + pendingCount_) % pendingEnds_.size()] = written_;
    ++pendingCount_;
    evaluate();
    return 0;
}

int PulseWaveOut::waitFor(pa_operation* op) {
    if (!op)
        return pa_context_errno(context_.get());
    pulse::OperationPtr owner(op);
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(mainloop_.get());
    return pa_operation_get_state(op) == PA_OPERATION_DONE ? 0 : PA_ERR_KILLED;
}

int PulseWaveOut::Reset() {
    if (!mainloop_)
        return 0;
    pulse::MainloopLock lock(mainloop_.get());
    if (!open_)
        return 0;
    int code = 0;
    if (!failed_) {
        code = waitFor(pa_stream_flush(stream_.get(), operationDone, this));
        // The flush moves the server's write index; learn where it is now, so that the ends of
        // later buffers are counted from the right place.
        if (code == 0 && !failed_) {
            reportInFlight_ = true;
            code = waitFor(pa_stream_update_timing_info(stream_.get(), operationDone, this));
            reportInFlight_ = false;
            const pa_timing_info* info = pa_stream_get_timing_info(stream_.get());
            if (code == 0 && info)
                written_ = info->write_index;
        }
        if (failed_)
            code = 0; // the failure has been reported already; nothing is left to stop
    }
    while (pendingCount_ > 0)
        completeOldest();
    haveReport_ = needReport_ = false;
    armTimer(PA_USEC_INVALID);
    return code;
}

void PulseWaveOut::closeLocked() {
    open_ = false;
    while (pendingCount_ > 0 && client_)
        completeOldest();
    pendingCount_ = 0;
    client_ = nullptr;
    timer_.reset();
}

int PulseWaveOut::Close() {
    if (!mainloop_)
        return 0;
    {
        pulse::MainloopLock lock(mainloop_.get());
        closeLocked();
    }
    pa_threaded_mainloop_stop(mainloop_.get());
    stream_.reset();
    disconnect(mainloop_, context_);
    return 0;
}

void PulseWaveOut::contextStateChanged(pa_context* c, void* self) {
    auto* me = static_cast<PulseWaveOut*>(self);
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(c)) && me->open_) {
        const int code = pa_context_errno(c);
        me->fail(code != 0 ? code : PA_ERR_CONNECTIONTERMINATED);
    }
    pa_threaded_mainloop_signal(me->mainloop_.get(), 0);
}

void PulseWaveOut::streamStateChanged(pa_stream* s, void* self) {
    auto* me = static_cast<PulseWaveOut*>(self);
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(s)) && me->open_) {
        const int code = pa_context_errno(me->context_.get());
        me->fail(code != 0 ? code : PA_ERR_KILLED);
    }
    pa_threaded_mainloop_signal(me->mainloop_.get(), 0);
}

void PulseWaveOut::operationDone(pa_stream*, int, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseWaveOut*>(self)->mainloop_.get(), 0);
}

void PulseWaveOut::fail(int code) {
    if (failed_)
        return;
    failed_ = true;
    failCode_ = code;
    while (pendingCount_ > 0)
        completeOldest();
    armTimer(PA_USEC_INVALID);
    client_->OnDeviceFailed(code);
}

void PulseWaveOut::completeOldest() {
    pendingHead_ = (pendingHead_ + 1) % pendingEnds_.size();
    --pendingCount_;
    client_->OnBufferDone();
}

void PulseWaveOut::armTimer(pa_usec_t at) {
    if (timer_)
        pa_context_rttime_restart(context_.get(), timer_.get(), at);
}

pa_usec_t PulseWaveOut::heardAt(std::int64_t end) const {
    // The bytes between `end` and the read index were still in the sink, whose latency is the
    // whole of what it held, when the report came.
    const pa_usec_t behind = pa_bytes_to_usec(static_cast<std::uint64_t>(reportRead_ - end), &spec_);
    return reportTime_ + (reportSinkUsec_ > behind ? reportSinkUsec_ - behind : 0);
}

void PulseWaveOut::evaluate() {
    if (failed_ || !open_)
        return;
    const pa_usec_t now = pa_rtclock_now();
    while (pendingCount_ > 0) {
        const std::int64_t end = pendingEnds_[pendingHead_];
        if (!haveReport_ || end > reportRead_ || now < heardAt(end))
            break;
        completeOldest();
    }
    if (pendingCount_ == 0) {
        needReport_ = false;
        armTimer(PA_USEC_INVALID);
        return;
    }
    const std::int64_t end = pendingEnds_[pendingHead_];
    if (haveReport_ && end <= reportRead_) {
        // The server has read all of it: the report alone says when it will have been heard.
        needReport_ = false;
        armTimer(heardAt(end));
        return;
    }
    // Not read yet: ask again about when it would be heard if playback runs on undisturbed.
    needReport_ = true;
    pa_usec_t wait = 10 * PA_USEC_PER_MSEC; // no report yet: ask soon
    if (haveReport_) {
        const pa_usec_t ahead = pa_bytes_to_usec(static_cast<std::uint64_t>(end - reportRead_), &spec_) +
                                reportSinkUsec_;
        const pa_usec_t since = now - reportTime_;
        wait = ahead > since ? ahead - since : 0;
    }
    armTimer(now + std::clamp(wait, MinPollUsec, MaxPollUsec));
}

void PulseWaveOut::timerFired(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    auto* me = static_cast<PulseWaveOut*>(self);
    if (me->failed_ || !me->open_)
        return;
    if (!me->needReport_) {
        me->evaluate();
        return;
    }
    if (me->reportInFlight_)
        return; // its reply evaluates again
    pa_operation* op = pa_stream_update_timing_info(me->stream_.get(), timingUpdated, me);
    if (!op) {
        // The stream is going down; its state change reports the failure. Look again later.
        me->armTimer(pa_rtclock_now() + MaxPollUsec);
        return;
    }
    me->reportInFlight_ = true;
    pa_operation_unref(op);
}

void PulseWaveOut::timingUpdated(pa_stream* s, int success, void* self) {
    auto* me = static_cast<PulseWaveOut*>(self);
    me->reportInFlight_ = false;
    const pa_timing_info* info = success ? pa_stream_get_timing_info(s) : nullptr;
    if (info && !info->read_index_corrupt) {
        me->haveReport_ = true;
        me->reportRead_ = info->read_index;
        me->reportSinkUsec_ = info->sink_usec;
        me->reportTime_ = pa_rtclock_now();
    }
    me->evaluate();
}

} // namespace morse
