/*
 * Finds a link key by its text without making an Identifier: the key list becomes a sorted array
 * of pointers on the first call, and later calls only search it.
 */
#include "link/LinkKeys.h"

#include <algorithm>
#include <array>

namespace velmora::link::keys
{
namespace
{
std::string_view nameOf(const juce::Identifier& key) noexcept
{
    // sizeInBytes counts the terminating zero, which is no part of the name.
    const auto text = key.getCharPointer();
    return { text.getAddress(), text.sizeInBytes() - 1 };
}

// Every key, sorted by name once, for a binary search that compares bytes and makes nothing.
const auto& sortedKeys()
{
    static const auto sorted = [] {
#define VELMORA_LINK_KEY_ADDRESS(name) &name,
        std::array all { VELMORA_LINK_KEYS(VELMORA_LINK_KEY_ADDRESS) };
#undef VELMORA_LINK_KEY_ADDRESS
        std::sort(all.begin(), all.end(), [](const auto* a, const auto* b) { return nameOf(*a) < nameOf(*b); });
        return all;
    }();
    return sorted;
}
} // namespace

const juce::Identifier* find(std::string_view name) noexcept
{
    const auto& sorted = sortedKeys();
    const auto found = std::lower_bound(sorted.begin(), sorted.end(), name,
                                        [](const juce::Identifier* key, std::string_view n) { return nameOf(*key) < n; });
    // lower_bound stops at the first name not below the one sought: "ver" lands on "version", so
    // equality still has to be tested.
    return found != sorted.end() && nameOf(**found) == name ? *found : nullptr;
}

} // namespace velmora::link::keys
