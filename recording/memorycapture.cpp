/*
 * A scripted CaptureDevice that hands out its packets in order, cycling through the list once per
 * repeat. It records each step in a Trace shared with the test. A poll ends when the script runs
 * out or when packetsPerPoll packets have been given back.
 */
#include "recording/memorycapture.h"

#include <string>

namespace morse {

// A null trace is replaced by a private one, so every method can write to it.
MemoryCapture::MemoryCapture(Script script, std::shared_ptr<Trace> trace)
    : script_(std::move(script)), trace_(trace ? std::move(trace) : std::make_shared<Trace>()) {}

MemoryCapture::~MemoryCapture() {
    trace_->destroyed = true;
}

CaptureDeviceFactory MemoryCapture::Factory(Script script, std::shared_ptr<Trace> trace) {
    return [script = std::move(script), trace = std::move(trace)] {
        return std::make_unique<MemoryCapture>(script, trace);
    };
}

void MemoryCapture::Open(bool loopback) {
    trace_->loopback = loopback;
    if (script_.failOpen)
        throw ECapture("Scripted failure to open the device");
    trace_->opened = true;
}

void MemoryCapture::Start() {
    trace_->started = true;
}

void MemoryCapture::Stop() {
    trace_->stopped = true;
}

std::uint32_t MemoryCapture::NextPacketSize() {
    // With 5 packets and packetsPerPoll 2, successive polls hand out 2, 2 and 1. Each empty answer
    // resets the count and counts as a drain.
    const bool pollFull = script_.packetsPerPoll != 0 && givenThisPoll_ >= script_.packetsPerPoll;
    if (next_ >= total() || pollFull) {
        givenThisPoll_ = 0;
        ++trace_->drains;
        return 0;
    }
    // The size is given in frames: 8 bytes at a block alignment of 4 are 2 frames.
    return static_cast<std::uint32_t>(current().bytes.size() / script_.format.nBlockAlign);
}

CapturePacket MemoryCapture::GetPacket() {
    if (next_ >= total())
        throw ECapture("No packet is waiting");
    if (script_.failFetchAt && *script_.failFetchAt == next_)
        throw ECapture("Scripted failure to fetch packet " + std::to_string(next_));
    const Packet& p = current();
    lent_ = true;
    return {p.bytes.data(), static_cast<std::uint32_t>(p.bytes.size() / script_.format.nBlockAlign),
            p.silent};
}

void MemoryCapture::ReleasePacket(std::uint32_t) {
    // Only a lent packet advances the script, so a second release without a fetch never skips a
    // packet.
    if (!lent_)
        return;
    lent_ = false;
    ++next_;
    ++givenThisPoll_;
    ++trace_->released;
    if (next_ == total())
        trace_->exhausted = true;
}

} // namespace morse
