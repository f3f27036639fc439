// The keys that type no text, and the key string the game reads for each:
// control keys as their control code, extended keys as code 0 followed by
// the key's PC scan code. The one table of those codes; the back ends map
// their own key codes onto PcKey, the game's tests compare key strings.
#pragma once

#include <string>

namespace mq {

enum class PcKey {
    Enter,
    Escape,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
};

// The key string the game reads for the key.
inline std::string keyString(PcKey key) {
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

// Function key n (1..10).
inline PcKey functionKey(int n) { return static_cast<PcKey>(static_cast<int>(PcKey::F1) + n - 1); }

}  // namespace mq
