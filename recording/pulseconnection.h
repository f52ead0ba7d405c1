#pragma once
// One connection to the PulseAudio server on a threaded main loop of its own, shared by the
// loopback capture, the master volume and the start-up reachability check. Every blocking
// wait has a deadline, so a server that accepts the connection and then stays silent cannot
// hang the caller.

#include <pulse/context.h>
#include <pulse/operation.h>
#include <pulse/thread-mainloop.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace morse {

/// A failure talking to the sound server; the message names the step and the server's reason.
class EPulse : public std::runtime_error {
public:
    explicit EPulse(const std::string& message) : std::runtime_error(message) {}
};

namespace pulse_detail {
struct MainloopDeleter {
    void operator()(pa_threaded_mainloop* m) const { pa_threaded_mainloop_free(m); }
};
struct ContextDeleter {
    void operator()(pa_context* c) const { pa_context_unref(c); }
};
struct OperationDeleter {
    void operator()(pa_operation* o) const { pa_operation_unref(o); }
};
} // namespace pulse_detail

using OperationPtr = std::unique_ptr<pa_operation, pulse_detail::OperationDeleter>;

/// A connected context on its own libpulse thread; stops the thread and disconnects when
/// destroyed. It is used from one thread at a time, never from the libpulse thread itself;
/// the members that take a Lock are called with that lock held, the others without it.
class PulseConnection {
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{3000};

    /// Connects as `clientName` (never spawning a server); throws EPulse when the server
    /// refuses, fails or does not answer within `timeout`.
    explicit PulseConnection(const char* clientName,
                             std::chrono::milliseconds timeout = DefaultTimeout);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    pa_threaded_mainloop* loop() const { return loop_.get(); }
    pa_context* context() const { return context_.get(); }

    /// Holds the main loop's lock for a scope; libpulse objects are touched only under it.
    class Lock {
    public:
        explicit Lock(const PulseConnection& c) : loop_(c.loop()) {
            pa_threaded_mainloop_lock(loop_);
        }
        ~Lock() { pa_threaded_mainloop_unlock(loop_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* loop_;
    };

    /// With the lock held: waits on the main loop until `done()` is true. Returns false when
    /// the deadline passes first or the context fails meanwhile.
    bool WaitUntil(const Lock& held, const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = DefaultTimeout) const;

    /// With the lock held: waits for `op` to finish; throws EPulse naming `what` when it is
    /// cancelled, the context fails or the deadline passes.
    void Complete(const Lock& held, OperationPtr op, const char* what,
                  std::chrono::milliseconds timeout = DefaultTimeout) const;

    /// With the lock held: the context's last error as text.
    std::string ErrorText() const;

    /// Ends the libpulse thread (unlocked, idempotent). Afterwards no callback runs any more,
    /// so the owner may free its streams and callback targets without the lock.
    void StopLoop();

    /// A libpulse callback target that only wakes the waiting thread; userdata: the main loop.
    static void Wake(void* loop) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
    }

private:
    void shutdown();

    std::unique_ptr<pa_threaded_mainloop, pulse_detail::MainloopDeleter> loop_;
    std::unique_ptr<pa_context, pulse_detail::ContextDeleter> context_;
    bool running_ = false;
};

} // namespace morse
