#pragma once

#include "link/JsonText.h"
#include "link/LinkRequestHandler.h"
#include "measurement/LinkWorker.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

// libFuzzer's entry point, defined by each target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// What must hold whatever the link is sent: shared by the fuzz targets.
namespace velmora::fuzz
{

inline const juce::String kInstanceId = "0123456789abcdef0123456789abcdef";

[[noreturn]] inline void fail(const char* what, const juce::String& detail)
{
    std::fprintf(stderr, "invariant broken: %s\n%s\n", what, detail.toRawUTF8());
    std::abort();
}

// Replies kept as text, to be checked.
class KeptReplies final : public link::ReplyChannel
{
public:
    void write(const char* utf8, int numBytes, int) override { replies.emplace_back(utf8, static_cast<size_t>(numBytes)); }
    std::vector<std::string> replies;
};

// The request handler and the worker's turns on their own, with a clock moved by the input.
struct FuzzedLink
{
    ManualClock clock;
    SharedState shared;
    std::atomic<float> gateDb { -45.0f }, pathOffsetDb { 0.0f };
    KeptReplies replies;
    link::LinkRequestHandler handler { { kInstanceId, clock, shared, { gateDb, pathOffsetDb }, replies } };
    LinkWorker worker { handler, shared, { gateDb, pathOffsetDb }, clock };

    FuzzedLink() { handler.publishStatus(); } // as the processor's constructor does

    juce::String statusText() const { return link::toJsonText(handler.buildStatusDocument()); }
};

// 29 fields in their order, a known state, a result exactly while "complete".
inline void checkStatusDocument(const juce::var& document)
{
    static const char* const keys[] = { "v", "product", "version", "type", "instanceId", "port", "sessionId", "songId",
                                        "revision", "state", "code", "message", "durationSeconds", "elapsedSeconds",
                                        "liveVoicedSeconds", "referenceVoicedSeconds", "pairedSeconds", "audioSeconds",
                                        "liveDb", "voiced", "monitorVersion", "referenceConnected", "referencePlaying",
                                        "referenceDb", "displaySongId", "displayRevision", "plotGeneration",
                                        "currentPercent", "result" };
    auto* object = document.getDynamicObject();
    if (object == nullptr || object->getProperties().size() != 29)
        fail("29 fields", link::toJsonText(document));
    for (int i = 0; i < 29; ++i)
        if (object->getProperties().getName(i).toString() != keys[i])
            fail("field order", link::toJsonText(document));

    const auto state = document["state"].toString();
    if (! juce::StringArray { "idle", "measuring", "complete", "error", "cancelled" }.contains(state))
        fail("known state", state);
    if ((state == "complete") != document["result"].isObject() || (state != "complete" && ! document["result"].isVoid()))
        fail("result only while complete", link::toJsonText(document));
}

// After one message: the documents are whole, and a refused request changed nothing.
inline void checkAfterMessage(FuzzedLink& link, const juce::String& statusBefore)
{
    checkStatusDocument(link.handler.buildStatusDocument());
    checkStatusDocument(link.shared.status.get());
    for (const auto& text : link.replies.replies)
    {
        const auto reply = juce::JSON::parse(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())));
        const auto type = reply["type"].toString();
        if (type == "error")
        {
            if (reply.getDynamicObject()->getProperties().size() != 5)
                fail("error reply of five fields", juce::String(text));
            if (link.statusText() != statusBefore)
                fail("a refused request changes nothing", statusBefore + "\n" + link.statusText());
        }
        else if (type == "status" || type == "hello")
            checkStatusDocument(reply);
        else
            fail("reply type", juce::String(text));
    }
    link.replies.replies.clear();
}

} // namespace velmora::fuzz
