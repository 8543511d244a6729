#pragma once

#include "editor/EditorTexts.h"
#include "link/LinkProtocol.h"

#include <juce_core/juce_core.h>

namespace velmora::test
{

// Every message the plug-in's window can show, from the lists the code shows them from: the
// link's status messages and error replies, the pieces of a completed measurement's text, and
// the window's own messages.
inline juce::StringArray everyMessageShown()
{
    juce::StringArray messages;
    for (const auto* message : link::texts::every)
        messages.add(message->messageText());
    for (const char* piece : { link::completion::recommended.message, link::completion::recommendedTail, link::completion::reduceVocal.message,
                               link::completion::reduceVocalTail, link::completion::spreadHead, link::completion::spreadTail })
        messages.add(juce::String::fromUTF8(piece).trim());
    for (const char* text : editor::texts::every)
        messages.add(juce::String::fromUTF8(text).trim());
    return messages;
}

} // namespace velmora::test
