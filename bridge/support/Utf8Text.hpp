#ifndef QUILLMORPH_UTF8_TEXT_HPP
#define QUILLMORPH_UTF8_TEXT_HPP

#include <string>

namespace bridge {

// The interpreter's strings are UTF-8 (RFC 3629); JNI reads modified UTF-8.
// Handing one over for the other would let bytes that are not UTF-8 name a
// different, existing file, so paths are checked and re-encoded here.
class Utf8Text {
public:
    // True when every byte belongs to a well-formed sequence: no overlong
    // form, no surrogate, nothing above U+10FFFF.
    static bool valid(const std::string &bytes);

    // The same characters as NewStringUTF reads them: each supplementary
    // character as its surrogate pair, each half in three bytes. The text
    // must be valid.
    static std::string modified(const std::string &bytes);

    // UTF-8 for text that GetStringUTFChars gave in modified UTF-8: a
    // surrogate pair becomes its 4-byte form and C0 80 a U+0000. Anything
    // else, a lone surrogate or a malformed byte among them, stays as it is,
    // for printable to show escaped.
    static std::string fromModified(const std::string &bytes);

    // The text as it may be shown to a user: bytes outside a well-formed
    // sequence, C0 and C1 controls, DEL, and the characters that reorder or
    // break a displayed line (bidirectional controls and marks, U+2028,
    // U+2029) appear as \xHH, byte by byte, so that no text can drive the
    // user's terminal; a backslash before x or X and two hex digits appears
    // as \x5c, so that no text can pass for another path, while a Windows
    // path (help\xml\page.xml) reads as it is.
    static std::string printable(const std::string &bytes);
};

}

#endif
