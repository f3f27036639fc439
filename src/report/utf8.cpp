#include "report/utf8.h"

#include "devices/codepage.h"

namespace mq {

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
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        bool good = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
        for (int k = 1; good && k < length; ++k) {
            const unsigned char t = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            good = (t & 0xC0) == 0x80;
            c = (c << 6) | (t & 0x3F);
        }
        if (!good) {
            out += '?';
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(length);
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
