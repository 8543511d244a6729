#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Files the tools write replace the old ones whole or not at all. Header-only, like the rest of
// tools/common.
namespace velmora::tools
{

// Writes `file` through `write`, which writes the temporary file it is given (beside `file`, on
// the same file system) and says whether all went well; only then does the temporary file
// replace `file`. A failed write leaves the old file as it was and no temporary file behind.
inline bool writeBeside(const juce::File& file, const std::function<bool(const juce::File& temporary)>& write)
{
    juce::TemporaryFile temporary(file);
    return write(temporary.getFile()) && temporary.overwriteTargetFileWithTemporary();
}

// writeBeside for what writes into a stream: `write` writes the file's contents into the stream
// it is given and says whether all went well. A stream that failed on the way (a full disk, a
// limit on file sizes) counts as a failed write too, whatever `write` said.
inline bool writeStreamBeside(const juce::File& file, const std::function<bool(juce::OutputStream& out)>& write)
{
    return writeBeside(file, [&write](const juce::File& temporary) {
        juce::FileOutputStream out(temporary);
        if (! out.openedOk() || ! write(out))
            return false;
        out.flush();
        return out.getStatus().wasOk();
    });
}

} // namespace velmora::tools
