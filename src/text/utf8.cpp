/*
 * Converts between code page 437 and UTF-8 one character at a time, with Unicode code points as
 * the step between. decodeUtf8 reports bad input by length 0, and cp437FromUtf8 relies on that to
 * put "?" and go on, so no input makes it fail.
 */
#include "text/utf8.h"

#include "text/cp437.h"

namespace mq {

// `i` must be below s.size(), as the first byte is read unchecked. For C3 A9 the lead byte gives
// 3, and 3 << 6 | 0x29 is 0xE9 with length 2.
Utf8Char decodeUtf8(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return {c, 1};
    std::size_t n = 0;
    char32_t code = 0;
    // C0 and C1 could only begin overlong forms, so leaving them out here spares two-byte
    // sequences a check below.
    if (c >= 0xC2 && c <= 0xDF) n = 2, code = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, code = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, code = c & 0x07;
    else return {};
    if (i + n > s.size()) return {};
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return {};
        code = (code << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are no UTF-8.
    if ((n == 3 && code < 0x800) || (n == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {code, n};
}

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
    // Byte 127 goes through the table as well, because this character set has a picture there and
    // not ASCII's delete.
    for (unsigned char b : text) appendUtf8(out, b < 128 ? char32_t(b) : cp437ToUnicode(b));
    return out;
}

std::string cp437FromUtf8(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const Utf8Char d = decodeUtf8(utf8, i);
        if (d.length == 0) {
            out += '?';
            // Steps one byte only, so that a good character right after a broken sequence is still
            // read; a cut-off E2 82 gives two "?".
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
