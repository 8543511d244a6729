#pragma once

#include "link/JsonText.h"
#include "link/LinkRequestHandler.h"
#include "measurement/LinkWorker.h"

#include <cstdint>
#include <string>
#include <vector>

// libFuzzer's entry point, defined by each target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// What must hold whatever the link is sent: shared by the fuzz targets. The checks are built
// without the fuzzer's coverage instrumentation (LinkInvariants.cpp), so that they cost little
// and the fuzzer steers by the link's code alone.
namespace velmora::fuzz
{

inline const juce::String kInstanceId = "0123456789abcdef0123456789abcdef";

[[noreturn]] void fail(const char* what, const std::string& detail);

// Replies kept as text, to be checked.
class KeptReplies final : public link::ReplyChannel
{
public:
    void write(const char* utf8, int numBytes, int) override { replies.emplace_back(utf8, static_cast<size_t>(numBytes)); }
    std::vector<std::string> replies;
};

// 29 fields in their order, a known state, a result exactly while "complete", and the whole
// text RFC 8259 JSON.
void checkStatusDocument(const std::string& text);

// The request handler and the worker's turns on their own, with a clock moved by the input:
// no socket, no thread, no sleep.
struct FuzzedLink
{
    plugin::ManualClock clock;
    plugin::SharedState shared;
    std::atomic<float> gateDb { -45.0f }, pathOffsetDb { 0.0f };
    KeptReplies replies;
    link::LinkRequestHandler handler { { kInstanceId, clock, shared, { gateDb, pathOffsetDb }, replies } };
    measurement::LinkWorker worker { handler, shared, { gateDb, pathOffsetDb }, clock };

    FuzzedLink() { handler.publishStatus(); } // as the processor's constructor does

    juce::String statusText() const { return link::toJsonText(handler.buildStatusDocument()); }

    // The published document, checked whenever another one has been published since.
    void checkPublished();
    // The published document taken as checked (one a fixed set-up published, say).
    void skipPublished() { lastChecked = shared.status.get(); }

private:
    juce::var lastChecked;
};

// After one message: at most one datagram answered it, each reply is RFC 8259 JSON and a whole
// document, and an error reply changed nothing (when `statusBefore`, the status document built
// just before the message, is given). The replies are taken.
void checkReplies(FuzzedLink& link, const juce::var* statusBefore = nullptr);

// After one message: the published document is whole, and so are the replies. `statusBefore`
// is the status document built just before the message.
void checkAfterMessage(FuzzedLink& link, const juce::var& statusBefore);

// The counters of one measurement only ever grow while it lasts.
class MeasurementCounters
{
public:
    void check(const link::MeasurementSession& s);

private:
    juce::String sessionId;
    double startMs = -1.0;
    double last[6] = {};
};

} // namespace velmora::fuzz
