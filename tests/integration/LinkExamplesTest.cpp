// velmora_link_examples --check, which keeps the examples of docs/protocol.md what the link sends
// today (LinkExamples.DocumentShowsWhatTheLinkSends runs it on the document): a document that
// leaves an example out, or shows none, fails it.

#include "support/TestFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{
// The document without the example block named `name`.
juce::String without(const juce::String& document, const juce::String& name)
{
    const int open = document.indexOf("<!-- example " + name + " -->");
    const int close = document.indexOf(open, "<!-- /example -->");
    return open < 0 || close < 0 ? juce::String() : document.substring(0, open) + document.substring(close + 17);
}

TEST(LinkExamples, ACheckFailsUnlessTheDocumentShowsEveryExample)
{
    const test::TestFolder folder;
    const auto protocol = juce::File(VELMORA_SOURCE_DIR).getChildFile("docs/protocol.md").loadFileAsString();
    ASSERT_TRUE(without(protocol, "monitor").isNotEmpty()) << "docs/protocol.md shows no monitor example";
    const struct
    {
        const char* what;
        juce::String document;
        const char* says;
    } cases[] = {
        { "no example marked", "# The link\n\nNo examples.\n", "shows no example \"discover\"" },
        { "an example left out", without(protocol, "monitor"), "shows no example \"monitor\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto document = folder / "protocol.md";
        ASSERT_TRUE(document.replaceWithText(c.document));
        const auto run = test::runTool(VELMORA_EXAMPLES_PATH, { "--check", document.getFullPathName() });
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(run.output.contains(c.says)) << run.output;
    }
}

} // namespace
} // namespace velmora
