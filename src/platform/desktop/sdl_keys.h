// The desktop's key mapping: SDL key presses and text input to the game's key
// strings of the shared table (key_strings.h). Pure functions on SDL's key
// codes (a header-only part of SDL), so they are tested without a display;
// sdl_keys.cpp does the event translation.
#pragma once

#include "platform/common/key_strings.h"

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
    if (windowCommandFor(sym, mod) != WindowCommand::None) return "";
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return keyString(PcKey::Enter);
        case SDLK_ESCAPE: return keyString(PcKey::Escape);
        case SDLK_BACKSPACE: return keyString(PcKey::Backspace);
        case SDLK_TAB: return keyString(PcKey::Tab);
        case SDLK_UP: return keyString(PcKey::Up);
        case SDLK_DOWN: return keyString(PcKey::Down);
        case SDLK_LEFT: return keyString(PcKey::Left);
        case SDLK_RIGHT: return keyString(PcKey::Right);
        case SDLK_HOME: return keyString(PcKey::Home);
        case SDLK_END: return keyString(PcKey::End);
        case SDLK_PAGEUP: return keyString(PcKey::PageUp);
        case SDLK_PAGEDOWN: return keyString(PcKey::PageDown);
        case SDLK_INSERT: return keyString(PcKey::Insert);
        case SDLK_DELETE: return keyString(PcKey::Delete);
        default: break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10)
        return keyString(static_cast<PcKey>(static_cast<int>(PcKey::F1) + static_cast<int>(sym - SDLK_F1)));
    if ((mod & KMOD_NUM) == 0) {  // the keypad's second layer
        static constexpr struct {
            SDL_Keycode sym;
            char key;
        } keypad[] = {{SDLK_KP_0, '0'}, {SDLK_KP_1, '1'}, {SDLK_KP_2, '2'}, {SDLK_KP_3, '3'}, {SDLK_KP_4, '4'},
                      {SDLK_KP_6, '6'}, {SDLK_KP_7, '7'}, {SDLK_KP_8, '8'}, {SDLK_KP_9, '9'}, {SDLK_KP_PERIOD, '.'}};
        for (const auto& k : keypad)
            if (k.sym == sym) return keyString(*keypadNavigationKey(k.key));
    }
    return "";
}

}  // namespace mq

union SDL_Event;

namespace mq {
// One SDL event as game keys (key presses and text input); empty for others.
std::vector<std::string> keysForEvent(const SDL_Event& event);
}  // namespace mq
