/*
 * Turns SDL's typed text and key presses into game key strings.
 */
#include "platform/desktop/sdl_keys.h"

#include <SDL.h>

namespace mq {

std::vector<std::string> keysForEvent(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) return keysForText(event.text.text);
    if (event.type == SDL_KEYDOWN) {
        std::string k = keyStringForPress(event.key.keysym.sym, event.key.keysym.mod);
        // Letters are empty here: their text event brings them, once.
        if (!k.empty()) return {k};
    }
    return {};
}

}  // namespace mq
