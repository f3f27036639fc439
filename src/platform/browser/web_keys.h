// The browser's key mapping: a keydown event's `key` value (what the key means
// with the current layout, Num Lock and Shift) to the game's key strings of the
// shared table, and what the page itself does with it. Plain C++ without the
// browser, so it is tested natively.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mq {

enum class WebKeyAction {
    Game,        // the keys go to the game; the page keeps the browser from acting on the key
    Fullscreen,  // F11 or Alt+Enter: the page goes full screen or back
    Browser,     // not the game's (Ctrl/Alt shortcuts, F12, Shift alone, dead keys): left to the browser
};

struct WebKey {
    WebKeyAction action = WebKeyAction::Browser;
    std::vector<std::string> keys;  // for Game: the keys for the type-ahead buffer (may be empty)
};

// Modifier bits as the page passes them.
enum WebModifier : unsigned { WebShift = 1, WebCtrl = 2, WebAlt = 4, WebMeta = 8, WebAltGraph = 16 };

// `key`: KeyboardEvent.key in UTF-8 ("ArrowUp", "F5", "a", "é", " ").
WebKey webKeyFor(std::string_view key, unsigned modifiers);

}  // namespace mq
