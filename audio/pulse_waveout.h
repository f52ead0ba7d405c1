#pragma once
// The PulseAudio back end of the sound output: one playback stream on the default sink, run by
// libpulse's threaded main loop. A buffer completes when the server has played it, judged from
// the stream's timing reports, so the producer is paced by what is heard.

#include "audio/pulse_handles.h"
#include "audio/wavedevice.h"

#include <pulse/sample.h>

#include <cstdint>
#include <string>
#include <vector>

namespace morse {

/// Plays written buffers through a PulseAudio (or PipeWire) server. Error codes are libpulse's
/// (pa_error_code_t) and ErrorText gives pa_strerror's text.
///
/// Threads: the loop thread of libpulse runs the completions (WaveOutClient::OnBufferDone) and
/// the failure report; after a failure, Write completes its buffer on the calling thread. All
/// state is guarded by the loop's lock, which only the transfer thread (in Write), the owner's
/// thread (Open, Reset, Close) and the loop thread take; the producer never does.
class PulseWaveOut : public WaveOutDevice {
public:
    /// `server` as libpulse takes it ("unix:/path/native"); empty for the default server.
    explicit PulseWaveOut(std::string server = {});
    ~PulseWaveOut() override;
    PulseWaveOut(const PulseWaveOut&) = delete;
    PulseWaveOut& operator=(const PulseWaveOut&) = delete;

    /// 0 when a server can be reached and accepts a 16-bit stream of this rate and channels.
    int CheckFormat(const WaveFormat& format) override;
    int Open(const WaveFormat& format, int maxQueued, WaveOutClient& client) override;
    int Prepare(WaveHeader& header) override;
    int Unprepare(WaveHeader& header) override;
    int Write(WaveHeader& header) override;
    /// Flushes the stream and completes every queued buffer. After a failure there is nothing
    /// left to stop, and it succeeds.
    int Reset() override;
    int Close() override;
    std::string ErrorText(int code) const override;

private:
    static void contextStateChanged(pa_context* c, void* self);
    static void streamStateChanged(pa_stream* s, void* self);
    static void timerFired(pa_mainloop_api* api, pa_time_event* e, const struct timeval* tv,
                           void* self);
    static void timingUpdated(pa_stream* s, int success, void* self);
    static void operationDone(pa_stream* s, int success, void* self);

    // All below run on the loop thread or with the loop's lock held.
    void evaluate();
    void completeOldest();
    void fail(int code);
    void armTimer(pa_usec_t at);
    pa_usec_t heardAt(std::int64_t end) const;
    int openStream();
    int waitFor(pa_operation* op);
    void closeLocked();

    const std::string server_;
    pulse::MainloopPtr mainloop_;
    pulse::ContextPtr context_;
    pulse::StreamPtr stream_;
    pulse::TimeEventPtr timer_; // freed in Close, before the loop stops

    WaveOutClient* client_ = nullptr;
    pa_sample_spec spec_{};
    bool open_ = false;
    bool failed_ = false;
    int failCode_ = 0;

    // Stream write index (bytes) at the end of each queued buffer, oldest first: a ring sized
    // once at Open, so the loop thread never allocates.
    std::vector<std::int64_t> pendingEnds_;
    std::size_t pendingHead_ = 0;
    std::size_t pendingCount_ = 0;
    std::int64_t written_ = 0;

    // The latest timing report: the server's read index, the sink's latency behind it, and
    // our clock when the report arrived (a little after it was true, so never early).
    bool haveReport_ = false;
    std::int64_t reportRead_ = 0;
    pa_usec_t reportSinkUsec_ = 0;
    pa_usec_t reportTime_ = 0;
    bool needReport_ = false;
    bool reportInFlight_ = false;
};

} // namespace morse
