/*
 * Converts text between UTF-8 and code page 437, one character at a time. The way to the code page
 * loses what has no place there: such characters, control codes and broken UTF-8 become '?'.
 */
#include "report/utf8.h"

#include "data/editor_text.h"
#include "devices/codepage.h"

namespace mq {

// Picks the shortest form for the code: é, U+00E9, becomes 0xC3 0xA9. The code is not checked, so
// it must be a valid one.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string utf8FromCp437(std::string_view text) {
    std::string out;
    for (unsigned char b : text) appendUtf8(out, b < 128 ? char32_t(b) : cp437ToUnicode(b));
    return out;
}

std::string cp437FromUtf8(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const Utf8Char d = decodeUtf8(utf8, i);
        // Length 0 marks a byte that starts no valid sequence; stepping over it by hand keeps the
        // loop from standing still.
        if (d.length == 0) {
            out += '?';
            ++i;
            continue;
        }
        i += d.length;
        const char32_t c = d.code;
        if (c < 32) out += '?';
        else if (c < 127) out += static_cast<char>(c);
        else {
            const int byte = unicodeToCp437(c);
            out += byte >= 128 ? static_cast<char>(byte) : '?';
        }
    }
    return out;
}

}  // namespace mq
