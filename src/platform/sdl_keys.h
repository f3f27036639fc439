// The desktop's key mapping: SDL key presses and text input to the game's key
// strings. Pure functions on SDL's key codes (a header-only part of SDL), so
// they are tested without a display; sdl_keys.cpp does the event translation.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mq {

// What the window does itself with a key press; such keys never reach the game.
enum class WindowCommand { None, ToggleFullscreen, Screenshot };

inline WindowCommand windowCommandFor(SDL_Keycode sym, std::uint16_t mod) {
    if (sym == SDLK_F11) return WindowCommand::ToggleFullscreen;
    if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT)) return WindowCommand::ToggleFullscreen;
    if (sym == SDLK_F12) return WindowCommand::Screenshot;
    return WindowCommand::None;
}

// The key string of a key press that gives no text input: control keys and the
// extended keys (code 0 and the PC scan code). "" for keys that come as text
// (letters, digits, space; the keypad digits with Num Lock on) or not at all.
inline std::string keyStringForPress(SDL_Keycode sym, std::uint16_t mod) {
    auto ext = [](int scan) { return std::string(1, '\0') + static_cast<char>(scan); };
    if (windowCommandFor(sym, mod) != WindowCommand::None) return "";
    const bool numLock = (mod & KMOD_NUM) != 0;
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "\r";
    case SDLK_ESCAPE: return "\x1b";
    case SDLK_BACKSPACE: return "\b";
    case SDLK_TAB: return "\t";
    case SDLK_UP: return ext(72);
    case SDLK_DOWN: return ext(80);
    case SDLK_LEFT: return ext(75);
    case SDLK_RIGHT: return ext(77);
    case SDLK_HOME: return ext(71);
    case SDLK_END: return ext(79);
    case SDLK_PAGEUP: return ext(73);
    case SDLK_PAGEDOWN: return ext(81);
    case SDLK_INSERT: return ext(82);
    case SDLK_DELETE: return ext(83);
    default: break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return ext(59 + static_cast<int>(sym - SDLK_F1));
    if (!numLock) {  // the keypad's second layer
        switch (sym) {
        case SDLK_KP_8: return ext(72);
        case SDLK_KP_2: return ext(80);
        case SDLK_KP_4: return ext(75);
        case SDLK_KP_6: return ext(77);
        case SDLK_KP_7: return ext(71);
        case SDLK_KP_1: return ext(79);
        case SDLK_KP_9: return ext(73);
        case SDLK_KP_3: return ext(81);
        case SDLK_KP_0: return ext(82);
        case SDLK_KP_PERIOD: return ext(83);
        default: break;
        }
    }
    return "";
}

// Code page 437 byte of a Unicode character, 0 when it has none.
inline int cp437Byte(char32_t c) {
    static constexpr char16_t high[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
        0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
        0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
        0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
        0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
        0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
        0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
        0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
        0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
        0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
    };
    if (c >= 32 && c < 127) return static_cast<int>(c);
    for (int i = 0; i < 128; ++i)
        if (high[i] == c) return 128 + i;
    return 0;
}

// The keys of one text input (UTF-8): one key per character that code page 437
// has; other characters and broken sequences are dropped.
inline std::vector<std::string> keysForText(std::string_view utf8) {
    std::vector<std::string> keys;
    std::size_t i = 0;
    while (i < utf8.size()) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) {
            ++i;
            continue;
        }
        char32_t c = length == 1 ? b : (b & (0x7F >> length));
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            unsigned char t = static_cast<unsigned char>(utf8[i + k]);
            if ((t & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (t & 0x3F);
        }
        i += ok ? length : 1;
        if (!ok) continue;
        if (int code = cp437Byte(c)) keys.emplace_back(1, static_cast<char>(static_cast<unsigned char>(code)));
    }
    return keys;
}

}  // namespace mq

union SDL_Event;

namespace mq {
// One SDL event as game keys (key presses and text input); empty for others.
std::vector<std::string> keysForEvent(const SDL_Event& event);
}  // namespace mq
