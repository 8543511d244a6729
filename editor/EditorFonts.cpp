#include "editor/EditorFonts.h"

#include "plugin/JuceCompat.h"

namespace velmora::editor
{
namespace
{
// Where the named typeface is missing, a typeface with Chinese and Latin glyphs, first by name
// (Windows lists its CJK fonts by family, collections included; so does Wine for the host's)...
constexpr const char* kFallbackNames[] = { "Microsoft YaHei", "SimSun", "WenQuanYi Micro Hei" };

// ...else from a file: Debian's CJK fonts come as .ttc collections, which JUCE on Linux cannot
// find by name; loaded from memory, the collection's first face is used.
constexpr const char* kFallbackFiles[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};

// A named typeface (bold where it has a bold face), or one loaded from a file.
struct TypefaceChoice
{
    juce::String name { kTypefaceName };
    juce::Typeface::Ptr loaded;
};

juce::Typeface::Ptr loadFallbackFile()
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

TypefaceChoice chooseTypeface()
{
    const auto installed = juce::Font::findAllTypefaceNames();
    if (installed.contains(kTypefaceName))
        return {};
    for (const auto* name : kFallbackNames)
        if (installed.contains(name))
            return { name, nullptr };
    return { kTypefaceName, loadFallbackFile() };
}

const TypefaceChoice& choice()
{
    static const TypefaceChoice chosen = chooseTypeface();
    return chosen;
}
} // namespace

juce::Font editorFont(float height, bool bold)
{
    const auto& c = choice();
    if (c.loaded == nullptr)
        return plugin::compat::makeFont(c.name, height, bold);
    return plugin::compat::makeFont(c.loaded, height);
}

} // namespace velmora::editor
