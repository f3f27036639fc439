/*
 * Recognises Windows-1252 text by its bytes and turns it into UTF-8. editorForm joins the two
 * steps: it asks looksLikeWindows1252 first and, on a yes, hands back the converted text;
 * otherwise it hands back the bytes unchanged, with what editorTextSigns says of them. The guess
 * needs two signs in the same text: a byte that does not decode as UTF-8, and such a byte that is
 * an accented letter beside a plain one.
 */
#include "data/ansi_text.h"

#include "data/editor_text.h"
#include "text/utf8.h"

namespace mq {

namespace {

// Windows-1252's characters at bytes 128 to 159 (0: not defined).
constexpr char16_t High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                               0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                               0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool plainLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// À to ÿ without × and ÷: the letters an ANSI editor writes as one byte.
bool accentedLetter(unsigned char b) { return b >= 0xC0 && b != 0xD7 && b != 0xF7; }

}  // namespace

bool looksLikeWindows1252(std::string_view bytes) {
    bool allUtf8 = true, letterBeside = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Char d = decodeUtf8(bytes, i);
        if (d.length != 0) {
            i += d.length;
            continue;
        }
        allUtf8 = false;
        const auto b = static_cast<unsigned char>(bytes[i]);
        // A high byte alone proves little, since the game's own letters are high bytes too. In
        // "caf\xE9" byte 233 follows an f and counts; between two digits it would not.
        if (accentedLetter(b) &&
            ((i > 0 && plainLetter(bytes[i - 1])) || (i + 1 < bytes.size() && plainLetter(bytes[i + 1]))))
            letterBeside = true;
        ++i;
    }
    return !allUtf8 && letterBeside;
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 26) break;  // the end of the text, as in the game's own files
        if (b < 0x80) out += c;
        else if (b < 0xA0) appendUtf8(out, High[b - 0x80] ? char32_t(High[b - 0x80]) : U'\uFFFD');
        else appendUtf8(out, b);
    }
    return out;
}

EditorForm editorForm(std::string_view bytes) {
    if (looksLikeWindows1252(bytes)) return {"Windows-1252 text of an ANSI editor", windows1252ToUtf8(bytes), true};
    return {editorTextSigns(bytes), std::string(bytes), false};
}

}  // namespace mq
