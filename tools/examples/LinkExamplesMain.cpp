// velmora_link_examples: the examples of docs/protocol.md, captured from a real exchange. A
// processor of the plug-in on a hand-moved clock, fed with sung audio, answers the reference
// player's messages over loopback; every datagram between them is recorded. The document's
// example blocks are then rewritten from the recording (--update) or compared with it (--check),
// so that they cannot go stale.

#include "common/ToolOptions.h"
#include "link/JsonReader.h"
#include "link/JsonText.h"
#include "player/GainCurves.h"
#include "player/StagedPlugin.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <map>
#include <set>

namespace
{
using namespace velmora;

// Fixed in the examples: an instance makes a new id each time it loads.
constexpr const char* kExampleInstanceId = "6f1c0e9a4d2b47a8b3e5c7d9f0a1b2c3";
constexpr const char* kExamplePort = "39840";

struct Datagram
{
    bool fromPlayer;
    std::string text;
};

// The datagrams of each named moment of the exchange, and all of them in order.
class Recording
{
public:
    void add(bool fromPlayer, const std::string& text) { current.push_back({ fromPlayer, text }); }

    // Everything recorded since the last mark becomes the example of this name.
    void mark(const juce::String& name)
    {
        examples[name] = current;
        whole.insert(whole.end(), current.begin(), current.end());
        current.clear();
    }

    // What was recorded since the last mark belongs to the whole exchange only.
    void keepUnnamed()
    {
        whole.insert(whole.end(), current.begin(), current.end());
        current.clear();
    }

    std::map<juce::String, std::vector<Datagram>> examples;
    std::vector<Datagram> whole;

private:
    std::vector<Datagram> current;
};

// One measurement of 10 s, the player's original vocal 6 dB above the singer, with the moments
// a player developer meets on the way.
Recording recordExchange()
{
    Recording recording;
    player::StagedPlugin staged(6.0);
    staged.playerLink().observe([&](bool sent, const std::string& text) { recording.add(sent, text); });
    auto& link = staged.playerLink();
    const int port = staged.pluginPort();
    // A poll recorded as an example of its own; what came before it stays in the whole exchange.
    const auto pollAlone = [&](const char* name) {
        recording.keepUnnamed();
        link.ask(player::pollMessage(staged.player()), port);
        recording.mark(name);
    };

    link.ask(player::discoverMessage(), port);
    recording.mark(link::messageType::discover);
    staged.sing(3.0, false);
    recording.mark(link::messageType::monitor);
    staged.startMeasurement(10.0);
    recording.mark(link::messageType::start);
    staged.sing(5.0, true);
    recording.mark(link::messageType::reference);
    link.ask(player::pollMessage(staged.player()), port);
    recording.mark("poll-measuring");

    player::PlayerLink other;
    other.observe([&](bool sent, const std::string& text) { recording.add(sent, text); });
    auto otherPlayer = staged.player();
    otherPlayer.clientId = "another-player";
    otherPlayer.sessionId = "another-measurement";
    other.ask(player::startMessage(otherPlayer, player::quadraticGainCurve(), 100.0, 20.0), port);
    recording.mark("error-busy");
    auto wrongSession = staged.player();
    wrongSession.sessionId = "an-old-measurement";
    link.ask(player::pollMessage(wrongSession), port);
    recording.mark("error-session-mismatch");

    staged.sing(5.2, true);
    pollAlone("poll-complete");

    // When a failure is decided: the references stop 3 s into a 10 s measurement. The
    // measurement runs on (a poll at 5 s still says "measuring") and ends at its time with the
    // first completion test that fails, here too little singing paired with the reference.
    staged.nameSession("references-stop-early");
    staged.startMeasurement(10.0);
    staged.sing(3.0, true);
    staged.sing(2.0, false);
    pollAlone("poll-references-stopped");
    staged.sing(5.2, false);
    pollAlone("poll-overlap-too-short");

    // The references stop 0.7 s before the end, after enough paired singing: "reference_lost".
    staged.nameSession("references-stop-late");
    staged.startMeasurement(10.0);
    staged.sing(9.3, true);
    staged.sing(0.9, false);
    pollAlone("poll-reference-lost");
    return recording;
}

// The instance's id and port as the examples show them.
std::string withExampleIdentity(std::string text, const juce::String& instanceId, int port)
{
    for (std::size_t at = text.find(instanceId.toStdString()); at != std::string::npos; at = text.find(instanceId.toStdString(), at))
        text.replace(at, static_cast<std::size_t>(instanceId.length()), kExampleInstanceId);
    const auto portText = "\"port\": " + std::to_string(port);
    if (const auto at = text.find(portText); at != std::string::npos)
        text.replace(at, portText.size(), std::string("\"port\": ") + kExamplePort);
    return text;
}

// A document laid out one member a line, each member's value as the link writes it.
std::string laidOut(const std::string& text)
{
    const auto value = link::readJson(text.data(), static_cast<int>(text.size()), 32).value_or(juce::var());
    auto* object = value.getDynamicObject();
    if (object == nullptr)
        return text;
    std::string out = "{\n";
    const auto& members = object->getProperties();
    for (int i = 0; i < members.size(); ++i)
        out += "  \"" + members.getName(i).toString().toStdString() + "\": " + link::toJsonText(members.getValueAt(i)).toStdString()
             + (i + 1 < members.size() ? ",\n" : "\n");
    return out + "}";
}

std::string direction(const Datagram& d)
{
    return d.fromPlayer ? "player → plug-in" : "plug-in → player";
}

// An example block: each datagram under its direction, one member a line.
std::string exampleBlock(const std::vector<Datagram>& datagrams)
{
    std::string block;
    for (const auto& d : datagrams)
        block += "*" + direction(d) + "*\n\n```json\n" + laidOut(d.text) + "\n```\n\n";
    return block;
}

std::string typeOf(const Datagram& d)
{
    return link::readJson(d.text.data(), static_cast<int>(d.text.size()), 32).value_or(juce::var())["type"].toString().toStdString();
}

// The first datagram of this type, alone.
std::vector<Datagram> firstOfType(const std::vector<Datagram>& datagrams, const juce::String& type)
{
    for (const auto& d : datagrams)
        if (typeOf(d) == type.toStdString())
            return { d };
    return {};
}

bool isLevel(const Datagram& d)
{
    const auto type = typeOf(d);
    return type == link::messageType::monitor || type == link::messageType::reference;
}

// The whole exchange, one datagram a line; in each run of monitor and reference levels, only the
// first and the last two are shown.
std::string exchangeBlock(const std::vector<Datagram>& datagrams)
{
    constexpr std::size_t kShownAtEachEnd = 2;
    std::string block = "```text\n";
    const auto line = [&](const Datagram& d) { block += direction(d) + "  " + d.text + "\n"; };
    for (std::size_t i = 0; i < datagrams.size();)
    {
        std::size_t end = i;
        while (end < datagrams.size() && isLevel(datagrams[end]))
            ++end;
        if (end - i <= 2 * kShownAtEachEnd + 1)
        {
            for (const auto last = std::max(end, i + 1); i < last; ++i)
                line(datagrams[i]);
            continue;
        }
        for (std::size_t k = i; k < i + kShownAtEachEnd; ++k)
            line(datagrams[k]);
        block += "                  … " + std::to_string(end - i - 2 * kShownAtEachEnd) + " more level messages like these, one of each kind every 100 ms …\n";
        for (std::size_t k = end - kShownAtEachEnd; k < end; ++k)
            line(datagrams[k]);
        i = end;
    }
    return block + "```\n";
}

// The document with the text between each "<!-- example NAME -->" and "<!-- /example -->"
// replaced by that example; false when a name is unknown, or an example is shown nowhere.
bool filledIn(juce::String& document, const std::map<juce::String, std::string>& blocks, juce::String& error)
{
    juce::String out;
    std::set<juce::String> shown;
    for (int from = 0;;)
    {
        const int open = document.indexOf(from, "<!-- example ");
        if (open < 0)
        {
            for (const auto& [name, block] : blocks)
                if (shown.count(name) == 0)
                {
                    error = "shows no example \"" + name + "\" (mark its place with <!-- example " + name + " --><!-- /example -->)";
                    return false;
                }
            document = out + document.substring(from);
            return true;
        }
        const int nameEnd = document.indexOf(open, " -->");
        const int close = document.indexOf(nameEnd, "<!-- /example -->");
        const auto name = document.substring(open + 13, nameEnd);
        const auto block = blocks.find(name);
        if (nameEnd < 0 || close < 0 || block == blocks.end())
        {
            error = "no example named \"" + name + "\"";
            return false;
        }
        shown.insert(name);
        out += document.substring(from, nameEnd + 4) + "\n" + juce::String::fromUTF8(block->second.c_str()) + document.substring(close, close + 17);
        from = close + 17;
    }
}
} // namespace

int main(int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    CLI::App app("Records a real exchange of the link and fills in, or checks, the examples of docs/protocol.md.", "velmora_link_examples");
    std::string toCheck, toUpdate;
    auto* checkOption = tools::addText(app, "--check", toCheck, "fails unless the document shows what the link sends today");
    tools::addText(app, "--update", toUpdate, "rewrites the document's examples from the recording")->excludes(checkOption);
    app.require_option(1);
    if (const auto exit = tools::parse(app, argc, argv))
        return *exit;
    const bool check = ! toCheck.empty();
    const juce::String path(check ? toCheck : toUpdate);

    const auto recording = recordExchange();
    std::map<juce::String, std::string> blocks;
    juce::String instanceId;
    int port = 0;
    {
        const auto& hello = recording.examples.at(link::messageType::discover).back().text;
        const auto value = link::readJson(hello.data(), static_cast<int>(hello.size()), 32).value_or(juce::var());
        instanceId = value["instanceId"].toString();
        port = value["port"];
    }
    const auto example = [&](std::vector<Datagram> datagrams) {
        for (auto& d : datagrams)
            d.text = withExampleIdentity(d.text, instanceId, port);
        return datagrams;
    };
    for (const auto& [name, datagrams] : recording.examples)
    {
        const bool ofLevels = name == link::messageType::monitor || name == link::messageType::reference;
        blocks[name] = exampleBlock(example(ofLevels ? firstOfType(datagrams, name) : datagrams));
    }
    blocks["exchange"] = exchangeBlock(example(recording.whole));

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(path);
    const auto current = file.loadFileAsString();
    auto updated = current;
    juce::String error;
    if (! filledIn(updated, blocks, error))
        return tools::reportError(file.getFileName() + ": " + error);
    if (check)
    {
        if (updated == current)
            return 0;
        return tools::reportError(file.getFileName() + " shows examples the link no longer sends: run velmora_link_examples --update " + path);
    }
    if (! file.replaceWithText(updated, false, false, "\n"))
        return tools::reportError("cannot write " + file.getFullPathName());
    std::cout << "updated the examples of " << file.getFullPathName() << "\n";
    return 0;
}
