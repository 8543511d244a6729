#include "editor/EditorFonts.h"

#include "plugin/JuceCompat.h"

namespace velmora::editor
{
namespace
{
// Debian's CJK fonts come as .ttc collections, which JUCE cannot find by name; loaded from
// memory, the collection's first face is used.
constexpr const char* kFallbackFiles[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};

struct TypefaceChoice
{
    bool hasNamedTypeface = false;
    juce::Typeface::Ptr fallback;
};

juce::Typeface::Ptr loadFallback()
{
    for (const auto* path : kFallbackFiles)
    {
        juce::MemoryBlock data;
        if (juce::File(path).loadFileAsData(data))
            if (auto typeface = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize()))
                return typeface;
    }
    return nullptr;
}

const TypefaceChoice& choice()
{
    static const TypefaceChoice chosen = [] {
        TypefaceChoice c;
        c.hasNamedTypeface = juce::Font::findAllTypefaceNames().contains(kTypefaceName);
        if (! c.hasNamedTypeface)
            c.fallback = loadFallback();
        return c;
    }();
    return chosen;
}
} // namespace

juce::Font editorFont(float height, bool bold)
{
    const auto& c = choice();
    if (c.hasNamedTypeface || c.fallback == nullptr)
        return compat::makeFont(kTypefaceName, height, bold);
    return compat::makeFont(c.fallback, height);
}

} // namespace velmora::editor
