/*
 * Builds and tears down a libpulse context on a threaded main loop, and waits on that loop with a
 * deadline. The constructor connects, starts the loop thread and blocks under the loop's lock
 * until the context is ready. WaitUntil arms a one-shot timer whose callback signals the loop,
 * just as Wake does from the state callbacks, so the waiting thread wakes and re-checks its
 * condition. Complete is WaitUntil for one operation. shutdown stops the thread before it detaches
 * callbacks and disconnects.
 */
#include "recording/pulseconnection.h"

#include <pulse/error.h>
#include <pulse/rtclock.h>
#include <pulse/subscribe.h>

namespace morse {

namespace {

// Lives on WaitUntil's stack. The timer callback sets `passed` on the libpulse thread, which holds
// the loop's lock while it runs callbacks, so the waiter reads it consistently.
struct Deadline {
    pa_threaded_mainloop* loop;
    bool passed = false;
};

// Signals after setting the flag, so the waiter leaves pa_threaded_mainloop_wait and sees the
// deadline.
void deadlinePassed(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata) {
    auto* d = static_cast<Deadline*>(userdata);
    d->passed = true;
    pa_threaded_mainloop_signal(d->loop, 0);
}

} // namespace

PulseConnection::PulseConnection(const char* clientName, std::chrono::milliseconds timeout) {
    loop_.reset(pa_threaded_mainloop_new());
    if (!loop_)
        throw EPulse("Cannot create the PulseAudio main loop");
    context_.reset(pa_context_new(pa_threaded_mainloop_get_api(loop_.get()), clientName));
    if (!context_)
        throw EPulse("Cannot create a PulseAudio context");
    // Every context state change wakes a waiter. The userdata is the loop, not this object.
    pa_context_set_state_callback(
        context_.get(), [](pa_context*, void* loop) { Wake(loop); }, loop_.get());
    try {
        // No autospawn: a trainer that starts a sound server behind the user's back would
        // hide the very condition the start-up check is there to report.
        if (pa_context_connect(context_.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            throw EPulse(std::string("Cannot connect to the sound server: ") +
                         pa_strerror(pa_context_errno(context_.get())));
        if (pa_threaded_mainloop_start(loop_.get()) < 0)
            throw EPulse("Cannot start the PulseAudio main loop");
        // Set before waiting, so the shutdown in the catch below also stops the thread just
        // started.
        running_ = true;
        // Taking the lock means no state change can slip in between WaitUntil's check and its
        // wait.
        Lock held(*this);
        const bool ready = WaitUntil(
            held, [this] { return pa_context_get_state(context_.get()) == PA_CONTEXT_READY; },
            timeout);
        // A context that left the good states has an error code to report. One still connecting at
        // the deadline means a server that stays silent.
        if (!ready) {
            const bool failed = !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_.get()));
            throw EPulse(failed ? "Cannot connect to the sound server: " + ErrorText()
                                : std::string("The sound server does not answer"));
        }
    } catch (...) {
        // The destructor does not run when the constructor throws, so the partly built connection
        // is released here.
        shutdown();
        throw;
    }
}

PulseConnection::~PulseConnection() {
    shutdown();
}

void PulseConnection::StopLoop() {
    if (running_) {
        pa_threaded_mainloop_stop(loop_.get());
        running_ = false;
    }
}

void PulseConnection::shutdown() {
    StopLoop();
    // Runs after StopLoop, so no callback can fire while the callbacks are detached and the
    // context is disconnected.
    if (context_) {
        pa_context_set_state_callback(context_.get(), nullptr, nullptr);
        pa_context_set_subscribe_callback(context_.get(), nullptr, nullptr);
        pa_context_disconnect(context_.get());
    }
    context_.reset();
    loop_.reset();
}

bool PulseConnection::WaitUntil(const Lock&, const std::function<bool()>& done,
                                std::chrono::milliseconds timeout) const {
    Deadline deadline{loop_.get()};
    // The deadline is absolute on the real-time clock. For example, the default 3000 ms becomes
    // 3,000,000 µs added to pa_rtclock_now().
    const auto usec = static_cast<pa_usec_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(timeout).count());
    pa_time_event* timer =
        pa_context_rttime_new(context_.get(), pa_rtclock_now() + usec, deadlinePassed, &deadline);
    bool result = true;
    while (!done()) {
        // Without the context check, a dead connection would keep the caller waiting until the
        // full deadline.
        if (deadline.passed || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_.get()))) {
            result = false;
            break;
        }
        pa_threaded_mainloop_wait(loop_.get());
    }
    // Freed on every exit, so the timer cannot fire into `deadline` after this frame is gone.
    if (timer)
        pa_threaded_mainloop_get_api(loop_.get())->time_free(timer);
    return result;
}

void PulseConnection::Complete(const Lock& held, OperationPtr op, const char* what,
                               std::chrono::milliseconds timeout) const {
    if (!op)
        throw EPulse(std::string(what) + ": " + ErrorText());
    // Wakes the waiter when the operation's state leaves RUNNING.
    pa_operation_set_state_callback(
        op.get(), [](pa_operation*, void* loop) { Wake(loop); }, loop_.get());
    const bool finished = WaitUntil(
        held, [&] { return pa_operation_get_state(op.get()) != PA_OPERATION_RUNNING; }, timeout);
    if (!finished) {
        // Cancelled before throwing, so the operation does not go on after the wait gave up.
        pa_operation_cancel(op.get());
        throw EPulse(std::string(what) + ": the sound server does not answer");
    }
    // Finished but not DONE means the operation was cancelled, for instance by a failing context.
    // The context's error text gives the reason.
    if (pa_operation_get_state(op.get()) != PA_OPERATION_DONE)
        throw EPulse(std::string(what) + ": " + ErrorText());
}

std::string PulseConnection::ErrorText() const {
    return pa_strerror(pa_context_errno(context_.get()));
}

} // namespace morse
