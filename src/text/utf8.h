// Text between the game's character set (code page 437, one byte a
// character) and UTF-8, the text of command lines, logs and reports.
#pragma once

#include <string>
#include <string_view>

namespace mq {

// One UTF-8 sequence at byte `i` of `s`: its character and length in bytes,
// or length 0 when the bytes there are no well-formed UTF-8 (overlong forms,
// surrogates and values past Unicode included).
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 0;
};
Utf8Char decodeUtf8(std::string_view s, std::size_t i);

std::string utf8FromCp437(std::string_view text);
// Characters the game's character set lacks, and bytes that are not UTF-8,
// become "?".
std::string cp437FromUtf8(std::string_view utf8);
// Appends the UTF-8 bytes of one character.
void appendUtf8(std::string& out, char32_t c);

}  // namespace mq
