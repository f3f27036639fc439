// The list screens' shared loop head and item actions.
#include "menu/list_screen.h"

namespace mq::menu {

// The function is moved into the returned action, which owns it from then on. It must hold
// something callable, since Enter calls it unchecked.
ItemAction onEnter(std::function<void()> f) {
    return [f = std::move(f)](const std::string& key) {
        if (key == KeyEnter) f();
    };
}

int changeStep(const std::string& key) {
    if (key == KeyLeft) return -1;
    if (key == KeyRight || key == KeyEnter) return 1;
    return 0;
}

std::string listKey(MenuKit& ui, const std::string& heading, const std::string& help,
                    const std::vector<ListItem>& items, ListView& view, const std::function<void()>& extra) {
    std::vector<std::string> lines;
    lines.reserve(items.size());
    for (const ListItem& item : items) lines.push_back(item.text);
    ui.frame(heading, help);
    ui.drawList(lines, view);
    if (extra) extra();
    std::string k = ui.key();
    // Cleared before the caller acts on the key, so a message set by an item's action lasts until
    // the next pass draws it.
    ui.setStatus("");
    if (ui.move(view, k, static_cast<int>(lines.size()))) return "";
    return k;
}

void actOn(const std::vector<ListItem>& items, const ListView& view, const std::string& key) {
    // With an empty list `selected` may still be 0, and this stops it from being used as an index.
    if (view.selected < 0 || view.selected >= static_cast<int>(items.size())) return;
    const ListItem& item = items[static_cast<std::size_t>(view.selected)];
    if (item.act) item.act(key);
}

}  // namespace mq::menu
