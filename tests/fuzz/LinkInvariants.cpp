/*
 * Turns the rules for the link's documents, replies and counters into checks that end the process
 * at the first breach. A published or replied status document goes through the same field-by-field
 * check, while an error reply is also held against the status from before the message. FuzzedLink
 * remembers the last document it checked and MeasurementCounters the last readings, so both have
 * to be called again after each step to notice a change. Checking replies also empties the list
 * for the next message.
 */
#include "LinkInvariants.h"

#include "support/StrictJson.h"

#include <cstdio>
#include <cstdlib>

namespace velmora::fuzz
{

void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "invariant broken: %s\n%s\n", what, detail.c_str());
    // libFuzzer treats the abort as a crash and keeps the input that led to it.
    std::abort();
}

void checkStatusDocument(const std::string& text)
{
    static const char* const keys[] = { "v", "product", "version", "type", "instanceId", "port", "sessionId", "songId",
                                        "revision", "state", "code", "message", "durationSeconds", "elapsedSeconds",
                                        "liveVoicedSeconds", "referenceVoicedSeconds", "pairedSeconds", "audioSeconds",
                                        "liveDb", "voiced", "monitorVersion", "referenceConnected", "referencePlaying",
                                        "referenceDb", "displaySongId", "displayRevision", "plotGeneration",
                                        "currentPercent", "result" };
    const auto document = test::parseStrictly(text);
    if (! document)
        fail("documents are RFC 8259 JSON", text);
    // The count also keeps `keys[i++]` below within its 29 entries, and the order check then
    // guarantees that "state" and "result" exist.
    if (! document->is_object() || document->size() != 29)
        fail("29 fields", text);
    std::size_t i = 0;
    for (const auto& [key, value] : document->items())
        if (key != keys[i++])
            fail("field order", text);

    const auto state = (*document)["state"].get<std::string>();
    if (state != "idle" && state != "measuring" && state != "complete" && state != "error" && state != "cancelled")
        fail("known state", state);
    // The second half is needed for values that are neither object nor null: "idle" with a result
    // of 0 passes the first comparison and fails only there.
    if ((state == "complete") != (*document)["result"].is_object() || (state != "complete" && ! (*document)["result"].is_null()))
        fail("result only while complete", text);
}

void FuzzedLink::checkPublished()
{
    const auto document = shared.status.get();
    // Compares identity, not content, so a document altered in place would go unnoticed.
    // `lastChecked` keeps its object alive, so a new document can't reappear at the same address.
    if (document.getDynamicObject() == lastChecked.getDynamicObject())
        return;
    checkStatusDocument(link::toJsonText(document).toStdString());
    lastChecked = document;
}

void checkReplies(FuzzedLink& link, const juce::var* statusBefore)
{
    if (link.replies.replies.size() > 1)
        fail("one datagram at most for one message", std::to_string(link.replies.replies.size()));
    for (const auto& text : link.replies.replies)
    {
        const auto reply = test::parseStrictly(text);
        if (! reply || ! reply->is_object() || ! reply->contains("type"))
            fail("replies are RFC 8259 JSON objects with a type", text);
        const auto type = (*reply)["type"];
        if (type == "error")
        {
            if (reply->size() != 5)
                fail("error reply of five fields", text);
            if (statusBefore != nullptr && link.statusText() != link::toJsonText(*statusBefore))
                fail("a refused request changes nothing", (link::toJsonText(*statusBefore) + "\n" + link.statusText()).toStdString());
        }
        else if (type == "status" || type == "hello")
            checkStatusDocument(text);
        else
            fail("reply type", text);
    }
    // Without this, the reply to the next message would be counted together with these.
    link.replies.replies.clear();
}

void checkAfterMessage(FuzzedLink& link, const juce::var& statusBefore)
{
    link.checkPublished();
    checkReplies(link, &statusBefore);
}

void MeasurementCounters::check(const link::MeasurementSession& s)
{
    const double now[] = { s.audioSeconds, s.liveVoicedSeconds, s.referenceVoicedSeconds, s.pairedSeconds,
                           static_cast<double>(s.liveFrames.size()), static_cast<double>(s.referenceFrames.size()) };
    // The start time is compared as well as the id, because a measurement started again under the
    // same id may begin from zero.
    const bool sameMeasurement = s.sessionId == sessionId && s.startMs == startMs;
    for (std::size_t i = 0; sameMeasurement && i < std::size(now); ++i)
        if (now[i] < last[i])
            fail("counters never go backwards within a measurement", (s.sessionId + " counter " + juce::String(i)).toStdString());
    // Stored for a new measurement too, whose first readings become the baseline for the next
    // call.
    std::copy(std::begin(now), std::end(now), std::begin(last));
    sessionId = s.sessionId;
    startMs = s.startMs;
}

} // namespace velmora::fuzz
