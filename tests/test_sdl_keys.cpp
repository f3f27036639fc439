// The desktop's key mapping: key presses, text input and the window's own keys.
// Only SDL's key-code header is needed, no display.
#if defined(MQ_HAVE_SDL) || __has_include(<SDL2/SDL_keycode.h>)

#include <gtest/gtest.h>

#include "platform/desktop/sdl_keys.h"

namespace mq {
namespace {

std::string ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(SdlKeys, PressesGiveControlAndExtendedKeys) {
    struct Case {
        SDL_Keycode sym;
        std::uint16_t mod;
        std::string key;
    };
    const Case cases[] = {
        {SDLK_RETURN, 0, "\r"},
        {SDLK_KP_ENTER, KMOD_NUM, "\r"},
        {SDLK_ESCAPE, 0, "\x1b"},
        {SDLK_BACKSPACE, 0, "\b"},
        {SDLK_TAB, 0, "\t"},
        {SDLK_UP, 0, ext(72)},
        {SDLK_DOWN, KMOD_SHIFT, ext(80)},
        {SDLK_LEFT, 0, ext(75)},
        {SDLK_RIGHT, 0, ext(77)},
        {SDLK_F1, 0, ext(59)},
        {SDLK_F5, 0, ext(63)},
        {SDLK_F10, 0, ext(68)},
        {SDLK_HOME, 0, ext(71)},
        {SDLK_END, 0, ext(79)},
        {SDLK_PAGEUP, 0, ext(73)},
        {SDLK_PAGEDOWN, 0, ext(81)},
        {SDLK_INSERT, 0, ext(82)},
        {SDLK_DELETE, 0, ext(83)},
        // The keypad without Num Lock steers like the arrows; with Num Lock it types digits (as text).
        {SDLK_KP_8, 0, ext(72)},
        {SDLK_KP_2, 0, ext(80)},
        {SDLK_KP_4, 0, ext(75)},
        {SDLK_KP_6, 0, ext(77)},
        {SDLK_KP_7, 0, ext(71)},
        {SDLK_KP_3, 0, ext(81)},
        {SDLK_KP_0, 0, ext(82)},
        {SDLK_KP_PERIOD, 0, ext(83)},
        {SDLK_KP_8, KMOD_NUM, ""},
        // Printable keys come as text input, not as presses.
        {SDLK_a, 0, ""},
        {SDLK_SPACE, 0, ""},
        {SDLK_1, KMOD_SHIFT, ""},
        // The window's keys never reach the game.
        {SDLK_F11, 0, ""},
        {SDLK_F12, 0, ""},
        {SDLK_RETURN, KMOD_LALT, ""},
        {SDLK_LSHIFT, KMOD_LSHIFT, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(keyStringForPress(c.sym, c.mod), c.key) << SDL_Keycode(c.sym);
}

TEST(SdlKeys, StickAxesScaleToTheGamePortRange) {
    struct Case {
        int axis, value;
    };
    const Case cases[] = {{-32768, 0}, {-32513, 0}, {-32512, 1}, {-1, 127}, {0, 128}, {32512, 255}, {32767, 255}};
    for (const auto& c : cases) EXPECT_EQ(stickValue(c.axis), c.value) << c.axis;
    // Ordered like the game port: a larger axis never gives a smaller value.
    for (int a = -32768; a < 32767; a += 97) EXPECT_LE(stickValue(a), stickValue(a + 97));
}

TEST(SdlKeys, WindowCommands) {
    EXPECT_EQ(windowCommandFor(SDLK_F11, 0), WindowCommand::ToggleFullscreen);
    EXPECT_EQ(windowCommandFor(SDLK_RETURN, KMOD_RALT), WindowCommand::ToggleFullscreen);
    EXPECT_EQ(windowCommandFor(SDLK_F12, KMOD_SHIFT), WindowCommand::Screenshot);
    EXPECT_EQ(windowCommandFor(SDLK_RETURN, KMOD_CTRL), WindowCommand::None);
    EXPECT_EQ(windowCommandFor(SDLK_F10, 0), WindowCommand::None);
}

TEST(SdlKeys, TextInputBecomesCodePage437Keys) {
    using V = std::vector<std::string>;
    EXPECT_EQ(keysForText("aB 7"), (V{"a", "B", " ", "7"}));
    EXPECT_EQ(keysForText("\xc3\xa9"), (V{"\x82"}));                                  // é
    EXPECT_EQ(keysForText("\xc3\x84\xc3\xb6\xc3\x9f"), (V{"\x8e", "\x94", "\xe1"}));  // Ä ö ß
    EXPECT_EQ(keysForText("\xc3\xb1\xc2\xa3"), (V{"\xa4", "\x9c"}));                  // ñ £
    EXPECT_EQ(keysForText("\xe2\x82\xac"
                          "x"),
              (V{"x"}));                              // € has no place: dropped
    EXPECT_EQ(keysForText("\xf0\x9f\x98\x80"), V{});  // an emoji
    EXPECT_EQ(keysForText("\xc3"
                          "a\x80"
                          "b"),
              (V{"a", "b"}));  // broken sequences skipped
    EXPECT_EQ(keysForText(""), V{});
}

}  // namespace
}  // namespace mq

#endif
