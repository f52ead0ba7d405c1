/*
 * Helpers for tests that run against a real PulseAudio server. MonitorRecorder connects through a
 * threaded mainloop and opens a record stream on the default sink's monitor; the mainloop thread
 * appends samples under a mutex while the test polls counts and copies. PrivateServer forks a
 * pulseaudio child with its own runtime folders and socket; tests poll it with WaitUntil and end
 * it with Kill or the destructor, and both reap the child. FinishesWithin runs a body on a
 * detached thread and ends the whole process if the body overruns its limit.
 */
#pragma once
// Helpers for the tests that use a real sound server: a recorder of a sink's monitor, a private
// PulseAudio server that a test may kill, and a watchdog that ends a hung test quickly.

#include "audio/pulse_handles.h"

#include <pulse/error.h>
#include <pulse/pulseaudio.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared so that PrivateServer can copy the parent's environment into the child's.
extern char** environ;

namespace morse::testing {

/// Records 16-bit mono at 44100 Hz from the default sink's monitor, with small fragments so
/// that what the sink renders arrives within milliseconds.
class MonitorRecorder {
public:
    // Never throws: on any failure it leaves ready false and puts the server's error text in
    // error.
    explicit MonitorRecorder(const std::string& server = {}, int loudThreshold = 1000)
        : loud_(loudThreshold) {
        loop_.reset(pa_threaded_mainloop_new());
        context_.reset(pa_context_new(pa_threaded_mainloop_get_api(loop_.get()), "morse-test-recorder"));
        pa_context_set_state_callback(context_.get(), signal, loop_.get());
        // An empty server name passes nullptr, which selects the default server; NOAUTOSPAWN keeps
        // a missing server from being started.
        if (pa_context_connect(context_.get(), server.empty() ? nullptr : server.c_str(),
                               PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
            pa_threaded_mainloop_start(loop_.get()) < 0) {
            error = pa_strerror(pa_context_errno(context_.get()));
            return;
        }
        // pa_threaded_mainloop_wait releases this lock while it sleeps, and the state callbacks
        // signal it, so the checks below cannot miss a state change.
        pulse::MainloopLock lock(loop_.get());
        pa_context_state_t cs;
        // Stops on READY or on a failed or terminated state; in the second case the context's
        // errno supplies the text.
        while ((cs = pa_context_get_state(context_.get())) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(cs))
            pa_threaded_mainloop_wait(loop_.get());
        if (cs != PA_CONTEXT_READY) {
            error = pa_strerror(pa_context_errno(context_.get()));
            return;
        }
        const pa_sample_spec sampleSpec{PA_SAMPLE_S16NE, 44100, 1};
        stream_.reset(pa_stream_new(context_.get(), "monitor", &sampleSpec, nullptr));
        pa_stream_set_state_callback(stream_.get(), signalStream, loop_.get());
        pa_stream_set_read_callback(stream_.get(), readable, this);
        // -1 lets the server choose each field except fragsize: 5 ms at 44100 Hz is about 220
        // samples, roughly 440 bytes per fragment.
        pa_buffer_attr attr;
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = attr.prebuf = attr.minreq = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(5 * PA_USEC_PER_MSEC, &sampleSpec));
        pa_stream_connect_record(stream_.get(), "@DEFAULT_MONITOR@", &attr, PA_STREAM_ADJUST_LATENCY);
        pa_stream_state_t ss;
        // Any state other than CREATING ends the wait; only READY counts as success.
        while ((ss = pa_stream_get_state(stream_.get())) == PA_STREAM_CREATING)
            pa_threaded_mainloop_wait(loop_.get());
        if (ss != PA_STREAM_READY)
            error = pa_strerror(pa_context_errno(context_.get()));
        else
            ready = true;
    }

    // The mainloop is stopped first, so the read callback, which uses this object, cannot run
    // while the stream and context are freed.
    ~MonitorRecorder() {
        if (loop_)
            pa_threaded_mainloop_stop(loop_.get());
        stream_.reset();
        context_.reset();
        loop_.reset();
    }

    /// Waits until `n` samples have arrived; false after `timeout`.
    bool WaitForSamples(std::size_t n, std::chrono::milliseconds timeout) {
        // Polls every 2 ms, and the count grows only from the mainloop thread.
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (Count() < n) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Taken under the mutex because readable appends from the mainloop thread.
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return samples_.size();
    }
    /// Samples so far whose magnitude exceeds the loud threshold.
    std::size_t LoudCount() const { return loudCount_.load(); }
    // Returns a copy, so the caller can scan it while recording goes on.
    std::vector<std::int16_t> Samples() const {
        std::lock_guard lock(mutex_);
        return samples_;
    }

    // Both are set only by the constructor.
    bool ready = false;
    std::string error;

private:
    // Wakes the constructor's wait on each context state change.
    static void signal(pa_context*, void* loop) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
    }
    static void signalStream(pa_stream*, void* loop) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
    }
    // Runs on the mainloop thread and drains every available fragment; bytes / 2 converts bytes to
    // 16-bit mono samples.
    static void readable(pa_stream* s, std::size_t, void* self) {
        auto* me = static_cast<MonitorRecorder*>(self);
        const void* data = nullptr;
        std::size_t bytes = 0;
        while (pa_stream_readable_size(s) > 0 && pa_stream_peek(s, &data, &bytes) == 0 && bytes > 0) {
            std::lock_guard lock(me->mutex_);
            const std::size_t n = bytes / 2;
            if (data) {
                const auto* v = static_cast<const std::int16_t*>(data);
                me->samples_.insert(me->samples_.end(), v, v + n);
                std::size_t loud = 0;
                for (std::size_t i = 0; i < n; ++i)
                    loud += std::abs(v[i]) > me->loud_;
                me->loudCount_ += loud;
            } else {
                // A hole is filled with zeros, so later samples keep their positions in time.
                me->samples_.insert(me->samples_.end(), n, 0); // a hole
            }
            // Every successful peek must be followed by a drop before the next fragment can be
            // peeked.
            pa_stream_drop(s);
        }
    }

    const int loud_;
    pulse::MainloopPtr loop_;
    pulse::ContextPtr context_;
    pulse::StreamPtr stream_;
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    // Atomic, so LoudCount reads it without taking the mutex.
    std::atomic<std::size_t> loudCount_{0};
};

/// A PulseAudio server of the test's own, with a null sink, in a temporary folder. It dies
/// with the test process, and the destructor kills it and removes the folder in any case.
class PrivateServer {
public:
    // If mkdtemp fails, dir_ stays empty and pid_ stays -1, so WaitUntil returns false at once and
    // Kill and the destructor do nothing.
    PrivateServer() {
        char pattern[] = "/tmp/morse-pa-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        dir_ = pattern;
        std::filesystem::create_directories(dir_ + "/runtime/pulse");
        std::filesystem::create_directories(dir_ + "/home");
        // owner_all gives the runtime folders mode 0700.
        std::filesystem::permissions(dir_ + "/runtime", std::filesystem::perms::owner_all);
        std::filesystem::permissions(dir_ + "/runtime/pulse", std::filesystem::perms::owner_all);
        socket_ = dir_ + "/runtime/native";

        // -n skips the default script and -F /dev/null loads none; an idle time of -1 keeps the
        // server running, and the log file is what Log reads.
        std::vector<std::string> args = {
            "pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
            "--realtime=no", "--high-priority=no", "--disallow-exit=no", "-F", "/dev/null",
            "--log-target=file:" + dir_ + "/pulseaudio.log",
            "--load=module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1",
            "--load=module-null-sink sink_name=morse_private"};
        std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir_ + "/runtime",
                                        "PULSE_RUNTIME_PATH=" + dir_ + "/runtime/pulse",
                                        "HOME=" + dir_ + "/home"};
        // rfind(prefix, 0) returns 0 only when the entry starts with that prefix, so an entry is
        // copied only if it matches none of the four variables set or dropped here.
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("XDG_RUNTIME_DIR=", 0) && entry.rfind("PULSE_RUNTIME_PATH=", 0) &&
                entry.rfind("HOME=", 0) && entry.rfind("PULSE_SERVER=", 0))
                env.push_back(entry);
        }
        // These pointers refer to the strings in args and env, so those vectors must stay
        // unchanged until exec.
        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        // A failed fork leaves pid_ at -1, which WaitUntil treats as a dead server.
        pid_ = fork();
        if (pid_ == 0) {
            // Kills the server if the test process dies; 127 is the exit status when exec fails.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execvpe("pulseaudio", argv.data(), envp.data());
            _exit(127);
        }
    }

    ~PrivateServer() {
        Kill();
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

    std::string Address() const { return "unix:" + socket_; }
    pid_t Pid() const { return pid_; }

    /// Waits until `reachable` says yes, for at most `timeout`.
    bool WaitUntil(const std::function<bool()>& reachable, std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            // WNOHANG returns the pid only when the child has exited, and reaps it; clearing pid_
            // keeps Kill from signalling a reused pid.
            if (pid_ <= 0 || waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false; // it died
            }
            if (reachable())
                return true;
            // Polls every 50 ms until the limit is reached.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string Log() const {
        std::string text;
        // Returns empty text if the log file cannot be opened.
        if (FILE* f = std::fopen((dir_ + "/pulseaudio.log").c_str(), "r")) {
            char buf[4096];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                text.append(buf, n);
            std::fclose(f);
        }
        return text;
    }

    void Kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            // The blocking waitpid reaps the child, and pid_ = -1 makes later calls do nothing.
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    std::string dir_;
    std::string socket_;
    pid_t pid_ = -1;
};

/// Runs `f` on its own thread; if it has not returned within `limit`, reports the hang and ends
/// the test program at once instead of letting it block until ctest's timeout.
inline void FinishesWithin(std::chrono::seconds limit, const char* what, std::function<void()> f) {
    // Shared with the detached thread, so the promise outlives whichever of the two finishes
    // first.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([f = std::move(f), done] {
        try {
            f();
            done->set_value();
        } catch (...) {
            // An exception from f is stored and rethrown on the caller's thread by the get below.
            done->set_exception(std::current_exception());
        }
    }).detach();
    if (finished.wait_for(limit) != std::future_status::ready) {
        std::fprintf(stderr, "HANG: %s did not finish within %lld s\n", what,
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        // _Exit skips destructors, so the still-running thread is never joined or destroyed.
        std::_Exit(1); // the private server dies with us (PR_SET_PDEATHSIG)
    }
    finished.get();
}

} // namespace morse::testing
