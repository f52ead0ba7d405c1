/*
 * Implements the master volume twice: against the PulseAudio default sink over a connection of its
 * own, and in memory for tests, plus a probe that checks whether a server answers. The Pulse side
 * reads the default sink by name under the connection's lock, turns its per-channel raw volumes
 * into one scalar average, and writes scaled channels back. Change events run on the libpulse
 * thread and lead to a fresh read that is reported only when the average differs from the one last
 * reported. The memory side guards its state with a mutex and calls the handler outside it.
 */
#include "recording/mastervolume.h"

#include "recording/pulseconnection.h"

#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <pulse/volume.h>

#include <algorithm>
#include <cmath>

namespace morse {

namespace {

/// The default sink as last read: its name and per-channel volume.
struct SinkVolume {
    std::string name;
    pa_cvolume volume{};
    bool found = false;
};

// The callback runs for the matching sink and once more with eol set at the end of the list. Only
// the real entry is copied, so `found` stays false when no sink answers to the name.
void readSink(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
    auto* v = static_cast<SinkVolume*>(userdata);
    if (eol == 0 && info) {
        v->name = info->name;
        v->volume = info->volume;
        v->found = true;
    }
}

// The server resolves this name to whatever sink is the default at the moment of asking.
constexpr const char* DefaultSink = "@DEFAULT_SINK@";

// The caller must already hold the connection's lock. Complete waits for the query to end, and a
// missing sink then becomes EMasterVolume.
SinkVolume defaultSink(const PulseConnection& c, const PulseConnection::Lock& held) {
    SinkVolume v;
    c.Complete(
        held,
        OperationPtr(pa_context_get_sink_info_by_name(c.context(), DefaultSink, readSink, &v)),
        "Cannot read the master volume");
    if (!v.found)
        throw EMasterVolume("There is no default output device");
    return v;
}

// A plain average of the channels against the normal volume: channels at PA_VOLUME_NORM and at
// half of it give 0.75.
double toScalar(const pa_cvolume& v) {
    return static_cast<double>(pa_cvolume_avg(&v)) / PA_VOLUME_NORM;
}

} // namespace

PulseMasterVolume::PulseMasterVolume() {
    try {
        // A failed connect is rethrown as EMasterVolume, so callers only ever see the interface's
        // exception type.
        connection_ = std::make_unique<PulseConnection>("Morse trainer volume");
    } catch (const EPulse& e) {
        throw EMasterVolume(e.what());
    }
}

PulseMasterVolume::~PulseMasterVolume() {
    // Ends the libpulse thread first, so no change report runs while the handler goes.
    connection_.reset();
}

double PulseMasterVolume::Volume() {
    PulseConnection::Lock held(*connection_);
    try {
        return toScalar(defaultSink(*connection_, held).volume);
    } catch (const EPulse& e) {
        throw EMasterVolume(e.what());
    }
}

void PulseMasterVolume::SetVolume(double scalar) {
    // The scalar is clamped, then rounded to raw units: 0.5 becomes lround(0.5 × 65536) = 32768.
    const auto target =
        static_cast<pa_volume_t>(std::lround(std::clamp(scalar, 0.0, 1.0) * PA_VOLUME_NORM));
    PulseConnection& c = *connection_;
    PulseConnection::Lock held(c);
    try {
        SinkVolume sink = defaultSink(c, held);
        pa_cvolume& v = sink.volume;
        const pa_volume_t average = pa_cvolume_avg(&v);
        // A muted sink averages 0, which cannot be divided by. Every channel is then set to the
        // target, so any balance is lost.
        if (average == PA_VOLUME_MUTED) {
            pa_cvolume_set(&v, v.channels, target);
        } else {
            // Every channel scaled by the same factor: the average moves to the target and
            // a balance the user set elsewhere survives.
            for (unsigned ch = 0; ch < v.channels; ++ch) {
                // For example, channels at 40000 and 20000 average 30000, and a target of 60000
                // gives 80000 and 40000. Each result is capped at PA_VOLUME_MAX.
                const double scaled = static_cast<double>(v.values[ch]) * target / average;
                v.values[ch] =
                    static_cast<pa_volume_t>(std::min<double>(std::lround(scaled), PA_VOLUME_MAX));
            }
        }
        // The write goes to the sink name just read, so the scaled channels land on the sink they
        // came from. Complete waits for the server's answer.
        c.Complete(held,
                   OperationPtr(pa_context_set_sink_volume_by_name(c.context(), sink.name.c_str(),
                                                                   &v, nullptr, nullptr)),
                   "Cannot set the master volume");
    } catch (const EPulse& e) {
        throw EMasterVolume(e.what());
    }
}

void PulseMasterVolume::Subscribe(ChangeHandler onChange) {
    PulseConnection& c = *connection_;
    PulseConnection::Lock held(c);
    try {
        onChange_ = std::move(onChange);
        // lastReported_ is seeded with the current average, so a later event that leaves the
        // volume unchanged is not reported.
        const SinkVolume now = defaultSink(c, held);
        lastReported_ = pa_cvolume_avg(&now.volume);
        pa_context_set_subscribe_callback(
            c.context(),
            [](pa_context*, pa_subscription_event_type_t type, std::uint32_t, void* self) {
                const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
                const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
                // A sink's own change, or the server's (another sink became the default).
                if ((facility == PA_SUBSCRIPTION_EVENT_SINK ||
                     facility == PA_SUBSCRIPTION_EVENT_SERVER) &&
                    kind == PA_SUBSCRIPTION_EVENT_CHANGE)
                    static_cast<PulseMasterVolume*>(self)->requestReport();
            },
            this);
        c.Complete(held,
                   OperationPtr(pa_context_subscribe(
                       c.context(),
                       static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK |
                                                           PA_SUBSCRIPTION_MASK_SERVER),
                       nullptr, nullptr)),
                   "Cannot follow the master volume");
    } catch (const EPulse& e) {
        throw EMasterVolume(e.what());
    }
}

void PulseMasterVolume::requestReport() {
    // Sink events also come for state and latency changes; only a changed average volume
    // is reported. The operation is not waited for: its answer arrives on this thread.
    pa_operation* op = pa_context_get_sink_info_by_name(
        connection_->context(), DefaultSink,
        [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
            auto* self = static_cast<PulseMasterVolume*>(userdata);
            if (eol != 0 || !info)
                return;
            const pa_volume_t average = pa_cvolume_avg(&info->volume);
            // The comparison is made in raw averaged units, so a balance change that keeps the
            // same average reports nothing.
            if (average == self->lastReported_)
                return;
            self->lastReported_ = average;
            if (self->onChange_)
                self->onChange_(toScalar(info->volume));
        },
        this);
    // A null operation means the request could not be sent and is skipped. Otherwise only this
    // reference is dropped, and nothing waits for the answer.
    if (op)
        pa_operation_unref(op);
}

double MemoryMasterVolume::Volume() {
    std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
}

void MemoryMasterVolume::SetVolume(double scalar) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Every call is counted, even one that leaves the volume unchanged.
        ++setCount_;
    }
    store(std::clamp(scalar, 0.0, 1.0));
}

void MemoryMasterVolume::ChangeElsewhere(double scalar) {
    // Unlike SetVolume this does not clamp, so a test can simulate a server that amplifies past 1.
    store(scalar);
}

void MemoryMasterVolume::Subscribe(ChangeHandler onChange) {
    std::lock_guard<std::mutex> lock(mutex_);
    onChange_ = std::move(onChange);
}

int MemoryMasterVolume::SetCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return setCount_;
}

void MemoryMasterVolume::store(double scalar) {
    ChangeHandler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // An equal value returns before the handler is called, matching the Pulse side, which
        // reports only changes.
        if (scalar == volume_)
            return;
        volume_ = scalar;
        handler = onChange_;
    }
    // Outside the lock, so a handler that reads the volume again does not deadlock.
    if (handler)
        handler(scalar);
}

bool SoundServerReachable(std::chrono::milliseconds timeout) {
    try {
        // The probe connection exists only for the check and closes when the function returns. Any
        // EPulse from connecting counts as unreachable.
        PulseConnection probe("Morse trainer start-up check", timeout);
        return true;
    } catch (const EPulse&) {
        return false;
    }
}

} // namespace morse
