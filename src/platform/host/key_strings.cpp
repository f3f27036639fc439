/*
 * Turns keys and typed text into key strings: one byte for a key or character that has a code of
 * its own, and a zero byte followed by the scan code for the others.
 */
#include "platform/host/key_strings.h"

#include "devices/codepage.h"
#include "text/utf8.h"

namespace mq {

std::string keyString(PcKey key) {
    // The zero byte is built by count, since a string made from the literal "\0" would be empty.
    // Up becomes the two bytes 0 and 72.
    auto ext = [](int scan) { return std::string(1, '\0') + static_cast<char>(scan); };
    switch (key) {
    case PcKey::Enter: return "\r";
    case PcKey::Escape: return "\x1b";
    case PcKey::Backspace: return "\b";
    case PcKey::Tab: return "\t";
    case PcKey::Up: return ext(72);
    case PcKey::Down: return ext(80);
    case PcKey::Left: return ext(75);
    case PcKey::Right: return ext(77);
    case PcKey::Home: return ext(71);
    case PcKey::End: return ext(79);
    case PcKey::PageUp: return ext(73);
    case PcKey::PageDown: return ext(81);
    case PcKey::Insert: return ext(82);
    case PcKey::Delete: return ext(83);
    default: break;
    }
    // F1..F10 have the scan codes 59..68.
    return ext(59 + static_cast<int>(key) - static_cast<int>(PcKey::F1));
}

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
        // A character for which the lookup gives 0 is dropped, so the result may hold fewer keys
        // than the text has characters. An é, two bytes in UTF-8, becomes the single byte 130.
        if (int code = unicodeToCp437(d.code)) keys.emplace_back(1, static_cast<char>(static_cast<unsigned char>(code)));
    }
    return keys;
}

}  // namespace mq
