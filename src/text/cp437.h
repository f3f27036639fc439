// The game's character set: code page 437, one byte per character.
#pragma once

namespace mq {

// The Unicode character of a byte (bytes below 128 are ASCII; 127 is the house).
char32_t cp437ToUnicode(unsigned char byte);
// The byte of a Unicode character: 32..126 as they are, 128..255 for the
// characters the upper half holds (and a few that look the same there, such
// as Greek beta for sharp s), 0 when the character set has none.
int unicodeToCp437(char32_t c);

}  // namespace mq
