// What a screen of the menu draws and reads with: the menu's rows and
// columns, its keys, and the drawing and dialogue helpers every screen
// shares. Screens in files of their own take a MenuKit.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "devices/key_codes.h"
#include "devices/keyboard.h"
#include "game/game.h"
#include "platform/menu_platform.h"

namespace mq::menu {

inline const std::string KeyEnter = "\r";
inline const std::string KeyEsc = "\x1b";
inline const std::string KeyBackspace = "\b";
inline const std::string KeyHome = keyString(PcKey::Home);
inline const std::string KeyEnd = keyString(PcKey::End);
inline const std::string KeyPageUp = keyString(PcKey::PageUp);
inline const std::string KeyPageDown = keyString(PcKey::PageDown);

// Text stays in columns 1..39: a character in column 40 moves the cursor to
// the next row, which scrolls the screen on the two bottom rows.
constexpr int LastColumn = 39;
constexpr int HeadingRow = 1;
constexpr int ListTop = 3;
constexpr int ListBottom = 21;
constexpr int ListRows = ListBottom - ListTop + 1;
constexpr int StatusRow = 22;  // two rows: 22 and 23
constexpr int HelpRow = 25;
constexpr int LabelWidth = 15;

struct ListView {
    int selected = 0;
    int top = 0;
};

inline std::string padded(std::string text, std::size_t width) {
    if (text.size() > width) text.resize(width);
    text.append(width - text.size(), ' ');
    return text;
}

// A label and its value in the value's column; a label too long for its
// column keeps its end and pushes the value on (which the list then shows
// cut), rather than losing letters unseen.
inline std::string labelled(const std::string& label, const std::string& value, std::size_t width) {
    return label.size() < width ? padded(label, width) + value : label + " " + value;
}
inline std::string line(const std::string& label, const std::string& value) {
    return labelled(label, value, LabelWidth);
}

// Up to `rows` rows of at most `width` characters, broken at blanks.
std::vector<std::string> wrap(const std::string& text, std::size_t width, std::size_t rows);

class MenuKit {
public:
    virtual ~MenuKit() = default;
    virtual Game& game() = 0;
    // The machine as the menu sees it: the game's face and the menu's extras.
    virtual MenuPlatform& platform() = 0;
    virtual std::string key() = 0;  // waits for the next key
    virtual void put(int row, int column, std::string_view text) = 0;
    // A cleared screen with its heading, the help row and the status rows.
    virtual void frame(const std::string& heading, const std::string& help) = 0;
    virtual void drawList(const std::vector<std::string>& lines, ListView& view) = 0;
    // Moves the chosen line for an arrow or paging key; false for other keys.
    virtual bool move(ListView& view, const std::string& k, int count) = 0;
    // `hidden`: the field shows a star for each character (a PIN).
    virtual bool editText(const std::string& prompt, std::string& text, int maxLength, std::string_view allowed = {},
                          bool hidden = false) = 0;
    virtual int askYesNo(const std::string& question) = 0;  // 1 yes, 0 no, -1 Esc
    // The message the next frame shows on the status rows.
    virtual void setStatus(const std::string& text) = 0;
    virtual const std::string& status() const = 0;
};

}  // namespace mq::menu
