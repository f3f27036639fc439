// The menu's screen and keyboard. Every screen is redrawn whole after each
// key: the screen is small and the services are fast, and nothing can be
// left over from an earlier state.
#include "menu/menu_ui.h"

#include <algorithm>
#include <cctype>

#include "devices/keyboard.h"
#include "devices/screen.h"
#include "devices/sound.h"
#include "menu/file_chooser.h"
#include "menu/menu_screens.h"
#include "menu/menu_text.h"
#include "platform/menu_platform.h"

namespace mq::menu {

namespace {

// Stick positions that count as pushed, and the repeat while it is held.
constexpr int StickLow = 64;
constexpr int StickHigh = 192;
constexpr double StickRepeatSeconds = 0.25;

}  // namespace

MenuUi::MenuUi(Game& g, MenuPlatform& p, const MenuState& state, std::vector<std::string>* cut)
    : g_(g), p_(p), state_(state), cut_(cut) {
    // A bar of colour 3 over columns 1..39 of one text row, drawn with the
    // xor action: the chosen line shows in reverse, its letters in the
    // background colour on the text colour, the strongest contrast every
    // palette offers.
    constexpr int width = 8 * LastColumn;
    const int bytesPerRow = spriteBytesPerRow(width);
    bar_.assign(static_cast<std::size_t>(4 + 8 * bytesPerRow), 0xFF);
    bar_[0] = static_cast<std::uint8_t>((2 * width) & 0xFF);
    bar_[1] = static_cast<std::uint8_t>((2 * width) >> 8);
    bar_[2] = 8;
    bar_[3] = 0;
}

// ------------------------------------------------------------------ input --

std::string MenuUi::key() {
    for (;;) {
        // F12 made a picture of the screen (the window's key, never one of
        // the menu's, taken while the last look for a key ran): where it
        // went, on the status rows.
        if (const std::string saved = p_.screenshotSaved(); !saved.empty()) {
            status_ = trCp437Fill("Screenshot saved: {1}", {shownName(saved, 2 * (LastColumn - 1) - 18, true)});
            drawStatus(status_);
        }
        std::string k = readKey(g_);
        if (!k.empty()) return k;
        if (state_.settings.joystickOn != 0) {
            k = stickKey();
            if (!k.empty()) return k;
        }
        p_.waitForInput(PollNanos, state_.settings.joystickOn != 0);
    }
}

std::string MenuUi::stickKey() {
    int x = stick(g_, 0);
    int y = stick(g_, 1);
    bool b1 = strig(g_, 1) == -1;
    bool b2 = strig(g_, 5) == -1;
    bool pressed1 = b1 && !button1_, pressed2 = b2 && !button2_;
    button1_ = b1;
    button2_ = b2;
    // A stick that is missing reads 0 on both axes for ever; it only counts
    // once it has been seen at rest in the middle.
    if (!stickCentred_) {
        stickCentred_ = x >= StickLow && x <= StickHigh && y >= StickLow && y <= StickHigh;
        return "";
    }
    if (pressed1) return KeyEnter;
    if (pressed2) return KeyEsc;
    int direction = 0;
    if (x < StickLow) direction = DirLeft;
    if (x > StickHigh) direction = DirRight;
    if (y < StickLow) direction = DirUp;
    if (y > StickHigh) direction = DirDown;
    double now = p_.elapsedSeconds();
    if (direction == 0 || (direction == stickDirection_ && now - stickSince_ < StickRepeatSeconds)) {
        if (direction == 0) stickDirection_ = 0;
        return "";
    }
    stickDirection_ = direction;
    stickSince_ = now;
    switch (direction) {
        case DirUp: return KeyUp;
        case DirDown: return KeyDown;
        case DirLeft: return KeyLeft;
        default: return KeyRight;
    }
}

// ---------------------------------------------------------------- drawing --

void MenuUi::noteCut(std::string_view text, std::size_t room) {
    const std::size_t end = text.find_last_not_of(' ');
    if (cut_ && end != std::string_view::npos && end >= room) cut_->emplace_back(text.substr(0, end + 1));
}

void MenuUi::put(int row, int column, std::string_view text) {
    if (column > LastColumn) return;
    noteCut(text, static_cast<std::size_t>(LastColumn - column + 1));
    locate(g_, row, column);
    printText(g_, text.substr(0, static_cast<std::size_t>(LastColumn - column + 1)));
}

void MenuUi::frame(const std::string& heading, const std::string& help) {
    clearScreen(g_);
    noteCut(heading, LastColumn);
    std::string h = heading.substr(0, LastColumn);
    put(HeadingRow, 1 + static_cast<int>(LastColumn - h.size()) / 2, h);
    fillBox(g_, 0, 11, 319, 12, 2);
    fillBox(g_, 0, 187, 319, 188, 2);
    put(HelpRow, 1, help);
    drawStatus(status_);
}

void MenuUi::drawStatus(const std::string& text) {
    for (int r = 0; r < 2; ++r) put(StatusRow + r, 1, std::string(LastColumn, ' '));
    auto rows = wrap(text, LastColumn - 1, 2);
    // What the two rows leave out of the message.
    std::size_t letters = 0;
    for (char c : text) letters += c != ' ';
    std::size_t shownLetters = 0;
    for (const std::string& r : rows)
        for (char c : r) shownLetters += c != ' ';
    if (cut_ && shownLetters < letters) cut_->push_back(text);
    for (std::size_t r = 0; r < rows.size(); ++r) put(StatusRow + static_cast<int>(r), 2, rows[r]);
}

void MenuUi::drawList(const std::vector<std::string>& lines, ListView& view) {
    const int count = static_cast<int>(lines.size());
    view.selected = std::clamp(view.selected, 0, std::max(0, count - 1));
    if (view.selected < view.top) view.top = view.selected;
    if (view.selected >= view.top + ListRows) view.top = view.selected - ListRows + 1;
    view.top = std::clamp(view.top, 0, std::max(0, count - ListRows));
    for (int r = 0; r < ListRows && view.top + r < count; ++r) {
        const int i = view.top + r;
        noteCut(lines[static_cast<std::size_t>(i)], LastColumn - 2);
        put(ListTop + r, 2, padded(lines[static_cast<std::size_t>(i)], LastColumn - 2));
        if (i == view.selected) putSprite(g_, 0, 8 * (ListTop + r - 1), bar_, PutAction::Xor);
    }
    // The markers of more lines above and below go in column 40, right of the
    // chosen line's bar, so that they never touch a line's last character.
    // (The cursor then moves on a row; these rows are far from the bottom,
    // so nothing scrolls.)
    const auto marker = [&](int row, std::string_view text) {
        locate(g_, row, LastColumn + 1);
        printText(g_, text);
    };
    if (view.top > 0) marker(ListTop, "^");
    if (view.top + ListRows < count) marker(ListBottom, "v");
}

bool MenuUi::move(ListView& view, const std::string& k, int count) {
    int s = view.selected;
    if (k == KeyUp) s = s > 0 ? s - 1 : count - 1;
    else if (k == KeyDown) s = s + 1 < count ? s + 1 : 0;
    else if (k == KeyHome) s = 0;
    else if (k == KeyEnd) s = count - 1;
    else if (k == KeyPageUp) s = std::max(0, s - ListRows);
    else if (k == KeyPageDown) s = std::min(count - 1, s + ListRows);
    else return false;
    view.selected = std::max(0, s);
    return true;
}

// -------------------------------------------------------------- dialogues --

bool MenuUi::editText(const std::string& prompt, std::string& text, int maxLength, std::string_view allowed,
                      bool hidden) {
    std::string edit = text;
    const int fieldColumn = 2;
    put(HelpRow, 1, padded(trCp437("Enter: keep  Esc: cancel"), LastColumn));
    std::string note;  // said once in place of the prompt
    for (;;) {
        for (int r = 0; r < 2; ++r) put(StatusRow + r, 1, std::string(LastColumn, ' '));
        put(StatusRow, 2, note.empty() ? prompt : note);
        note.clear();
        put(StatusRow + 1, fieldColumn, hidden ? std::string(edit.size(), '*') : edit);
        // The cursor: a line under the cell where the next character goes.
        const int x = 8 * (fieldColumn - 1 + static_cast<int>(edit.size()));
        fillBox(g_, x, 8 * StatusRow + 7, x + 7, 8 * StatusRow + 7, 3);
        std::string k = key();
        if (k == KeyEnter) {
            text = edit;
            return true;
        }
        if (k == KeyEsc) return false;
        if (k == KeyBackspace) {
            if (!edit.empty()) edit.pop_back();
            continue;
        }
        // Characters only; extended keys and control keys are ignored.
        if (k.size() != 1 || static_cast<unsigned char>(k[0]) < 32) continue;
        if (!allowed.empty() && allowed.find(k[0]) == std::string_view::npos) continue;
        if (static_cast<int>(edit.size()) < maxLength) {
            edit += k;
        } else {
            beep(g_);
            note = trCp437Fill("Full: at most {1} characters", {std::to_string(maxLength)});
        }
    }
}

int MenuUi::askYesNo(const std::string& question) {
    drawStatus(question);
    put(HelpRow, 1, padded(trCp437("Y: yes  N: no  Esc: go on here"), LastColumn));
    // Y and N answer in every language, and so do the language's own letters.
    // TRANSLATORS: the letters that answer yes and no, as the questions' (Y/N) name them
    const std::string letters = cp437FromUtf8(trc("yes and no keys", "YN"));
    auto is = [&](const std::string& k, char english, std::size_t own) {
        const char c = k.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(k[0]))) : 0;
        return c != 0 && (c == english || (own < letters.size() && c == letters[own]));
    };
    for (;;) {
        std::string k = key();
        if (is(k, 'Y', 0)) return 1;
        if (is(k, 'N', 1)) return 0;
        if (k == KeyEsc) return -1;
    }
}

}  // namespace mq::menu
