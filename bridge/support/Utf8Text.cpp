#include "Utf8Text.hpp"

#include <cstdio>

namespace bridge {

namespace {

bool continuation(unsigned byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed sequence at position, or 0 if there is none.
std::string::size_type sequenceLength(const std::string &bytes, std::string::size_type position)
{
    // Past the end this yields 0, which lies below every range allowed for a following byte, so a
    // truncated sequence fails the checks below without a length test of its own.
    const auto at = [&](std::string::size_type offset) -> unsigned char {
        return position + offset < bytes.size() ? static_cast<unsigned char>(bytes[position + offset]) : 0;
    };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    // The second byte's range excludes overlong forms, surrogates and code
    // points above U+10FFFF (RFC 3629, section 4).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    std::string::size_type length;
    // C0 and C1 could only start overlong forms of ASCII, and 80 to BF are continuation bytes, so
    // the leads begin at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 80 to E0 9F BF would spell values below U+0800, which fit in two bytes; ED A0 80
        // to ED BF BF would spell U+D800 to U+DFFF.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at(1) < low || at(1) > high)
        return 0;
    for (std::string::size_type offset = 2; offset < length; ++offset)
        if (!continuation(at(offset)))
            return 0;
    return length;
}

// Expects a 16-bit unit of at least 0x800 and does not refuse surrogates, which modified relies
// on: 0xD83D becomes ED A0 BD.
void appendThreeBytes(std::string &text, unsigned unit)
{
    text += static_cast<char>(0xE0 | (unit >> 12));
    text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (unit & 0x3F));
}

void appendEscaped(std::string &text, unsigned char byte)
{
    // Holds the backslash, the x, two digits and the terminating NUL.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    text += escaped;
}

// A well-formed sequence of length bytes at position that a terminal or a
// bidirectional display would act on rather than show.
bool disruptive(const std::string &bytes, std::string::size_type position, std::string::size_type length)
{
    // Reads without a bounds check, so length must be what sequenceLength returned for this same
    // position.
    const auto at = [&](std::string::size_type offset) {
        return static_cast<unsigned char>(bytes[position + offset]);
    };
    switch (length) {
    case 1:
        return at(0) < 0x20 || at(0) == 0x7F;
    case 2: // U+0080 to U+009F, U+061C
        return (at(0) == 0xC2 && at(1) <= 0x9F) || (at(0) == 0xD8 && at(1) == 0x9C);
    case 3: // U+200E, U+200F, U+2028 to U+202E, U+2066 to U+2069
        return at(0) == 0xE2 && ((at(1) == 0x80 && (at(2) == 0x8E || at(2) == 0x8F)) ||
                                 (at(1) == 0x80 && at(2) >= 0xA8 && at(2) <= 0xAE) ||
                                 (at(1) == 0x81 && at(2) >= 0xA6 && at(2) <= 0xA9));
    default:
        return false;
    }
}

// A backslash that, followed by x and two hex digits, would read as one of
// the escapes printable writes; any other backslash (C:\\xml) is shown as is.
bool readsAsEscape(const std::string &bytes, std::string::size_type position)
{
    if (bytes[position] != '\\' || position + 3 >= bytes.size())
        return false;
    // Not isxdigit, which follows the locale.
    const auto hex = [&](std::string::size_type offset) {
        const char digit = bytes[position + offset];
        return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f') || (digit >= 'A' && digit <= 'F');
    };
    return (bytes[position + 1] == 'x' || bytes[position + 1] == 'X') && hex(2) && hex(3);
}

// The UTF-16 unit of a 3-byte sequence at position if it is a surrogate of
// the range [low, low + 0x400), otherwise 0.
unsigned surrogateAt(const std::string &bytes, std::string::size_type position, unsigned low)
{
    if (position + 3 > bytes.size())
        return 0;
    const auto byte = [&](std::string::size_type offset) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[position + offset]));
    };
    if (byte(0) != 0xED || !continuation(byte(1)) || !continuation(byte(2)))
        return 0;
    // ED A0 BD gives 0xD000 | 0x800 | 0x3D = 0xD83D. A second byte below A0 gives a unit under
    // 0xD800, which the range test turns into 0.
    const unsigned unit = 0xD000 | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    return unit >= low && unit < low + 0x400 ? unit : 0;
}

}

bool Utf8Text::valid(const std::string &bytes)
{
    for (std::string::size_type position = 0; position < bytes.size();) {
        const std::string::size_type length = sequenceLength(bytes, position);
        if (length == 0)
            return false;
        position += length;
    }
    return true;
}

std::string Utf8Text::modified(const std::string &bytes)
{
    std::string text;
    // The worst case is text made of 4-byte sequences, each of which grows to 6 bytes, hence half
    // as much again.
    text.reserve(bytes.size() + bytes.size() / 2);
    for (std::string::size_type position = 0; position < bytes.size();) {
        const std::string::size_type length = sequenceLength(bytes, position);
        // Only 4-byte sequences are rewritten. A byte that starts no sequence is copied alone, so
        // the loop still moves on when the text is not valid.
        if (length != 4) {
            text.append(bytes, position, length == 0 ? 1 : length);
            position += length == 0 ? 1 : length;
            continue;
        }
        const auto byte = [&](std::string::size_type offset) {
            return static_cast<unsigned>(static_cast<unsigned char>(bytes[position + offset]));
        };
        const unsigned codePoint =
            ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
        // U+1F600 leaves 0xF600 here: its upper ten bits, 0x3D, give the unit 0xD83D and its lower
        // ten, 0x200, give 0xDE00, written as ED A0 BD ED B8 80.
        const unsigned offsetPoint = codePoint - 0x10000;
        appendThreeBytes(text, 0xD800 + (offsetPoint >> 10));
        appendThreeBytes(text, 0xDC00 + (offsetPoint & 0x3FF));
        position += 4;
    }
    return text;
}

std::string Utf8Text::fromModified(const std::string &bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::string::size_type position = 0; position < bytes.size();) {
        // At the last byte compare sees one byte against two and reports a difference, so a
        // trailing C0 is copied like any other byte.
        if (bytes.compare(position, 2, "\xC0\x80") == 0) {
            text += '\0';
            position += 2;
            continue;
        }
        const unsigned high = surrogateAt(bytes, position, 0xD800);
        // The second half is looked for only after a first one. A lone or reversed half therefore
        // falls to the byte copy below, and its two continuation bytes follow in the next rounds.
        const unsigned low = high == 0 ? 0 : surrogateAt(bytes, position + 3, 0xDC00);
        if (low == 0) {
            text += bytes[position++];
            continue;
        }
        // Reverses the split in modified: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        const unsigned codePoint = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
        position += 6;
    }
    return text;
}

// Apply this once, just before display: ESC becomes \x1b, and a second pass would turn that into
// \x5cx1b.
std::string Utf8Text::printable(const std::string &bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::string::size_type position = 0; position < bytes.size();) {
        const std::string::size_type length = sequenceLength(bytes, position);
        if (length == 0) {
            appendEscaped(text, static_cast<unsigned char>(bytes[position++]));
        } else if (readsAsEscape(bytes, position)) {
            // Written out, so that a path holding \x1b never reads as one holding ESC.
            appendEscaped(text, static_cast<unsigned char>(bytes[position++]));
        } else if (disruptive(bytes, position, length)) {
            // The whole sequence is escaped, since a part left raw would be malformed: U+202E
            // appears as \xe2\x80\xae.
            for (std::string::size_type offset = 0; offset < length; ++offset)
                appendEscaped(text, static_cast<unsigned char>(bytes[position + offset]));
            position += length;
        } else {
            text.append(bytes, position, length);
            position += length;
        }
    }
    return text;
}

}
