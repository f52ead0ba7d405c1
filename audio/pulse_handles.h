#pragma once
// Owners for libpulse handles: each frees its handle exactly once. The stream and context
// owners also detach their callbacks first, so that tearing down never calls back into an
// object that is itself being torn down.

#include <pulse/context.h>
#include <pulse/operation.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <memory>

namespace morse::pulse {

struct MainloopDeleter {
    void operator()(pa_threaded_mainloop* m) const {
        // Stopping first is a no-op when the loop thread is not running.
        pa_threaded_mainloop_stop(m);
        pa_threaded_mainloop_free(m);
    }
};
using MainloopPtr = std::unique_ptr<pa_threaded_mainloop, MainloopDeleter>;

struct ContextDeleter {
    void operator()(pa_context* c) const {
        pa_context_set_state_callback(c, nullptr, nullptr);
        pa_context_disconnect(c);
        pa_context_unref(c);
    }
};
using ContextPtr = std::unique_ptr<pa_context, ContextDeleter>;

struct StreamDeleter {
    void operator()(pa_stream* s) const {
        pa_stream_set_state_callback(s, nullptr, nullptr);
        pa_stream_set_read_callback(s, nullptr, nullptr);
        pa_stream_set_write_callback(s, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(s)))
            pa_stream_disconnect(s);
        pa_stream_unref(s);
    }
};
using StreamPtr = std::unique_ptr<pa_stream, StreamDeleter>;

struct OperationDeleter {
    void operator()(pa_operation* o) const { pa_operation_unref(o); }
};
using OperationPtr = std::unique_ptr<pa_operation, OperationDeleter>;

/// A time event of a main loop; freed through the loop's API, with the loop's lock held or
/// the loop stopped.
struct TimeEventDeleter {
    pa_mainloop_api* api = nullptr;
    void operator()(pa_time_event* e) const { api->time_free(e); }
};
using TimeEventPtr = std::unique_ptr<pa_time_event, TimeEventDeleter>;

/// Holds a threaded main loop's lock for one scope. Never use it on the loop's own thread,
/// where callbacks already hold the lock.
class MainloopLock {
public:
    explicit MainloopLock(pa_threaded_mainloop* m) : m_(m) { pa_threaded_mainloop_lock(m_); }
    ~MainloopLock() { pa_threaded_mainloop_unlock(m_); }
    MainloopLock(const MainloopLock&) = delete;
    MainloopLock& operator=(const MainloopLock&) = delete;

private:
    pa_threaded_mainloop* m_;
};

} // namespace morse::pulse
