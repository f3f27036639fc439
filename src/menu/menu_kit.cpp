// The helpers every menu screen shares.
#include "menu/menu_kit.h"

namespace mq::menu {

std::vector<std::string> wrap(const std::string& text, std::size_t width, std::size_t rows) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size() && out.size() < rows) {
        std::size_t end = std::min(text.size(), pos + width);
        if (end < text.size()) {
            // The search includes the character just after the row, so a word that ends at the
            // limit stays whole: "walk in now" at width 7 gives "walk in" and "now". A word longer
            // than the row is cut at the width.
            std::size_t blank = text.rfind(' ', end);
            if (blank != std::string::npos && blank > pos) end = blank;
        }
        out.push_back(text.substr(pos, end - pos));
        pos = end;
        while (pos < text.size() && text[pos] == ' ') ++pos;
    }
    return out;
}

}  // namespace mq::menu
