// The menu's screen and keyboard: the MenuKit every screen draws and reads
// with, on the game's own screen services. The joystick, when the settings
// switch it on, gives arrows, Enter and Esc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu/menu_kit.h"
#include "menu/menu_state.h"

namespace mq::menu {

class MenuUi final : public MenuKit {
public:
    // `cut`, when given, collects every text the screens had to cut to
    // fit (for the test of every screen in every language).
    MenuUi(Game& g, MenuPlatform& p, const MenuState& state, std::vector<std::string>* cut = nullptr);

    Game& game() override { return g_; }
    MenuPlatform& platform() override { return p_; }
    std::string key() override;
    void put(int row, int column, std::string_view text) override;
    void frame(const std::string& heading, const std::string& help) override;
    void drawList(const std::vector<std::string>& lines, ListView& view) override;
    bool move(ListView& view, const std::string& k, int count) override;
    bool editText(const std::string& prompt, std::string& text, int maxLength, std::string_view allowed = {},
                  bool hidden = false) override;
    int askYesNo(const std::string& question) override;
    void setStatus(const std::string& text) override { status_ = text; }
    const std::string& status() const override { return status_; }

private:
    std::string stickKey();
    void drawStatus(const std::string& text);
    void noteCut(std::string_view text, std::size_t room);

    Game& g_;
    MenuPlatform& p_;
    const MenuState& state_;
    std::vector<std::uint8_t> bar_;
    std::string status_;
    std::vector<std::string>* cut_;

    bool stickCentred_ = false;
    int stickDirection_ = 0;
    double stickSince_ = 0;
    bool button1_ = false, button2_ = false;
};

}  // namespace mq::menu
