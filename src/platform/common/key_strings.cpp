/*
 * Turns keypad characters and UTF-8 text into the game's keys, the first by a plain lookup and the
 * second by decoding one character at a time.
 */
#include "platform/common/key_strings.h"

#include "text/cp437.h"
#include "text/utf8.h"

namespace mq {

std::optional<PcKey> keypadNavigationKey(char keypadKey) {
    switch (keypadKey) {
        case '8': return PcKey::Up;
        case '2': return PcKey::Down;
        case '4': return PcKey::Left;
        case '6': return PcKey::Right;
        case '7': return PcKey::Home;
        case '1': return PcKey::End;
        case '9': return PcKey::PageUp;
        case '3': return PcKey::PageDown;
        case '0': return PcKey::Insert;
        case '.': return PcKey::Delete;
        default: return std::nullopt;
    }
}

std::vector<std::string> keysForText(std::string_view utf8) {
    std::vector<std::string> keys;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const Utf8Char d = decodeUtf8(utf8, i);
        i += d.length ? d.length : 1;  // a broken sequence: its first byte is dropped
        if (d.length == 0) continue;
        // A result of 0 adds no key. Codes above 127 pass through unsigned char, so the one-byte
        // string holds exactly that code.
        if (int code = unicodeToCp437(d.code))
            keys.emplace_back(1, static_cast<char>(static_cast<unsigned char>(code)));
    }
    return keys;
}

}  // namespace mq
