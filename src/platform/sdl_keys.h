// The desktop's key mapping: SDL key presses and text input to the game's key
// strings. Pure functions on SDL's key codes (a header-only part of SDL), so
// they are tested without a display; sdl_keys.cpp does the event translation.
#pragma once

#include "devices/codepage.h"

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
        if (int code = unicodeToCp437(c)) keys.emplace_back(1, static_cast<char>(static_cast<unsigned char>(code)));
    }
    return keys;
}

// A joystick axis (-32768 left or top .. 32767 right or bottom) as the game's
// stick value 0..255, small at the left and top.
inline int stickValue(int axis) { return (axis + 32768) >> 8; }

}  // namespace mq

union SDL_Event;

namespace mq {
// One SDL event as game keys (key presses and text input); empty for others.
std::vector<std::string> keysForEvent(const SDL_Event& event);
}  // namespace mq
