// The list screens of the menu: lines the arrows choose from, each line with
// what its keys do, so a new line is one more item where the screen lists
// them, and the same head for every screen's loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "menu/menu_kit.h"

namespace mq::menu {

using ItemAction = std::function<void(const std::string& key)>;

struct ListItem {
    std::string text;
    ItemAction act = {};  // none: the line only shows something
};

// An action for Enter alone.
ItemAction onEnter(std::function<void()> f);

// A value's step for a key: Left -1, Right and Enter +1, other keys 0.
int changeStep(const std::string& key);

// One pass of a list screen: the frame, the items, then `extra` (drawn over
// the list) and a key. The status rows show their message until that key,
// which clears it. Returns the key, or "" when it moved the chosen line.
std::string listKey(MenuKit& ui, const std::string& heading, const std::string& help,
                    const std::vector<ListItem>& items, ListView& view, const std::function<void()>& extra = {});

// Hands the key to the chosen item's action, if it has one.
void actOn(const std::vector<ListItem>& items, const ListView& view, const std::string& key);

}  // namespace mq::menu
