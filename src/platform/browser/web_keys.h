// The browser's key mapping: a keydown event's `key` value (what the key means
// with the current layout, Num Lock and Shift) to the game's key strings of the
// shared table, and what the page itself does with it. Plain C++ without the
// browser, so it is tested natively.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mq {

// The page receives these numbers (see webPageValues()).
enum class WebKeyAction {
    Game = 0,        // the keys go to the game; the page keeps the browser from acting on the key
    Fullscreen = 1,  // F11 or Alt+Enter: the page goes full screen or back
    Browser = 2,     // not the game's (Ctrl/Alt shortcuts, F12, Shift alone, dead keys): left to the browser
};

struct WebKey {
    WebKeyAction action = WebKeyAction::Browser;
    std::vector<std::string> keys;  // for Game: the keys for the type-ahead buffer (may be empty)
};

// Modifier bits as the page passes them.
enum WebModifier : unsigned { WebShift = 1, WebCtrl = 2, WebAlt = 4, WebMeta = 8, WebAltGraph = 16 };

// `key`: KeyboardEvent.key in UTF-8 ("ArrowUp", "F5", "a", "é", " ").
WebKey webKeyFor(std::string_view key, unsigned modifiers);

// The values the page must use when it talks to the program, as one JSON
// object: {"folder": `folder`, "actions": {"game": 0, ...}, "modifiers":
// {"shift": 1, ...}, "named": ["Enter", ...]}: "named" are the names of the
// keys that do not type text and go to the game. The page reads it once at
// start instead of keeping copies of its own.
std::string webPageValues(std::string_view folder);

}  // namespace mq
