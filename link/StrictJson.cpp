/*
 * Checks bytes against the JSON grammar by recursive descent, without building any values. The
 * first byte of a value selects the method that reads it, and containers call back into readValue
 * for their contents. The methods share one cursor, which they move past what they accept. On a
 * mismatch they return false and leave the cursor where it stopped, so a failure has to be passed
 * straight up and the reader dropped.
 */
#include "link/StrictJson.h"

#include <cstdint>

namespace velmora::link
{
namespace
{
// A cursor over the text that checks one production of the grammar at a time.
class StrictReader
{
public:
    StrictReader(const char* text, int numBytes, int maxNesting)
        : p(reinterpret_cast<const unsigned char*>(text)), end(p + numBytes), depthLeft(maxNesting)
    {
    }

    bool readWholeText()
    {
        skipWhitespace();
        if (! readValue())
            return false;
        skipWhitespace();
        // A complete value is not enough: in "1 2" the cursor stops on the 2, short of the end,
        // and the text is refused.
        return p == end;
    }

private:
    bool readValue()
    {
        // Reached for empty or blank text, and for text cut off after a colon or comma.
        if (p == end)
            return false;
        switch (*p)
        {
            case '{': return readContainer('}', true);
            case '[': return readContainer(']', false);
            case '"': return readString();
            case 't': return readWord("true");
            case 'f': return readWord("false");
            case 'n': return readWord("null");
            // Any other byte lands here and fails for want of a digit, which also refuses the
            // bracket in "[1,]".
            default: return readNumber();
        }
    }

    // An object or an array, one level deeper.
    bool readContainer(unsigned char close, bool isObject)
    {
        // Checked before recursing, which bounds the call stack. With a limit of 2, "[[1]]"
        // passes, while a third bracket takes the count to -1 and fails.
        if (--depthLeft < 0)
            return false;
        ++p;
        const bool whole = readItems(close, isObject);
        // Handing the level back lets siblings use it again: "[[],[]]" needs two levels, not
        // three.
        ++depthLeft;
        return whole;
    }

    // Members or elements separated by commas, none after the last, then `close`.
    bool readItems(unsigned char close, bool isObject)
    {
        skipWhitespace();
        // The one place where the closing byte may come without an item before it, for an empty
        // container.
        if (accept(close))
            return true;
        for (;;)
        {
            if (isObject && ! readMemberName())
                return false;
            skipWhitespace();
            if (! readValue())
                return false;
            skipWhitespace();
            if (accept(close))
                return true;
            if (! accept(','))
                return false;
            // The next pass must find an item, not the closing byte. The space is skipped here
            // because readMemberName expects the quote at once.
            skipWhitespace();
        }
    }

    bool readMemberName()
    {
        if (! readString())
            return false;
        skipWhitespace();
        return accept(':');
    }

    // What follows the word is left to the caller: "truex" stops on the x, which is no comma,
    // closing byte or end.
    bool readWord(const char* word)
    {
        for (; *word != 0; ++word, ++p)
            if (p == end || *p != static_cast<unsigned char>(*word))
                return false;
        return true;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool readNumber()
    {
        accept('-');
        if (accept('0'))
        {
            // A leading zero must stand alone: "0.5" goes on to the fraction, "01" fails.
            if (p != end && isDigit(*p))
                return false;
        }
        else if (! readDigits())
            return false;
        if (accept('.') && ! readDigits())
            return false;
        if (accept('e') || accept('E'))
        {
            // One sign at most: after a plus the minus is not tried, so "1e+-5" fails in
            // readDigits.
            if (! accept('+'))
                accept('-');
            return readDigits();
        }
        return true;
    }

    bool readDigits()
    {
        const auto* start = p;
        while (p != end && isDigit(*p))
            ++p;
        // False when no digit was read, which is what refuses "1." and "1e".
        return p != start;
    }

    bool readString()
    {
        if (! accept('"'))
            return false;
        while (p != end)
        {
            const unsigned char c = *p;
            if (c < 0x20)
                return false;
            if (c >= 0x80)
            {
                // Needs the cursor still on the lead byte, and moves it past the whole character,
                // hence no further step before the next pass.
                if (! readUtf8Sequence())
                    return false;
                continue;
            }
            ++p;
            if (c == '"')
                return true;
            // readEscape consumes the byte after the backslash, so an escaped quote does not end
            // the string.
            if (c == '\\' && ! readEscape())
                return false;
        }
        return false;
    }

    // After the backslash.
    bool readEscape()
    {
        if (p == end)
            return false;
        const unsigned char c = *p++;
        if (c != 'u')
            return c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't';

        const int unit = readHexUnit();
        if (unit < 0 || (unit >= 0xdc00 && unit < 0xe000))
            return false; // broken, or a low surrogate on its own
        if (unit < 0xd800 || unit >= 0xdc00)
            return true;
        // A high surrogate needs its low one next.
        if (! (accept('\\') && accept('u')))
            return false;
        const int low = readHexUnit();
        return low >= 0xdc00 && low < 0xe000;
    }

    int readHexUnit()
    {
        int unit = 0;
        for (int i = 0; i < 4; ++i, ++p)
        {
            if (p == end)
                return -1;
            const unsigned char c = *p;
            // Setting bit 0x20 folds capitals to lower case: 'F' (0x46) becomes 'f' (0x66) and
            // gives 15.
            const int digit = isDigit(c) ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
            if (digit < 0)
                return -1;
            unit = unit * 16 + digit;
        }
        return unit;
    }

    // One multi-byte UTF-8 character: the shortest form of a code point up to U+10FFFF that is
    // no surrogate (RFC 3629).
    bool readUtf8Sequence()
    {
        const unsigned char lead = *p;
        int length = 0;
        std::uint32_t codePoint = 0, smallest = 0;
        // Leads 0xc0 and 0xc1 could encode nothing above 0x7f, and those over 0xf4 start beyond
        // U+10FFFF, so neither range appears here.
        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2, codePoint = lead & 0x1f, smallest = 0x80;
        else if (lead >= 0xe0 && lead <= 0xef)
            length = 3, codePoint = lead & 0x0f, smallest = 0x800;
        else if (lead >= 0xf0 && lead <= 0xf4)
            length = 4, codePoint = lead & 0x07, smallest = 0x10000;
        else
            return false;
        // Must come before the loop, which reads the following bytes without checking the end.
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i)
        {
            if ((p[i] & 0xc0) != 0x80)
                return false;
            // Each following byte adds six bits: e2 82 ac goes 0x2, 0x82, 0x20ac.
            codePoint = (codePoint << 6) | (p[i] & 0x3f);
        }
        p += length;
        // The lower bound refuses overlong forms: e0 80 80 decodes to 0, under the 0x800 that
        // three bytes must reach.
        return codePoint >= smallest && codePoint <= 0x10ffff && ! (codePoint >= 0xd800 && codePoint < 0xe000);
    }

    void skipWhitespace()
    {
        while (p != end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
    }

    bool accept(unsigned char c)
    {
        if (p == end || *p != c)
            return false;
        ++p;
        return true;
    }

    static bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

    const unsigned char* p;
    const unsigned char* const end;
    // Levels that may still be opened from the cursor's position.
    int depthLeft;
};
} // namespace

bool isStrictJson(const char* text, int numBytes, int maxNesting)
{
    return StrictReader(text, numBytes, maxNesting).readWholeText();
}

} // namespace velmora::link
