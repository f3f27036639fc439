// The browser's key mapping onto the shared key strings, and what the page
// leaves to the browser.
#include <gtest/gtest.h>

#include "platform/common/key_strings.h"
#include "platform/browser/web_keys.h"

namespace mq {
namespace {

std::string ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(WebKeys, KeysGoToTheGameAsTheDesktopGivesThem) {
    using V = std::vector<std::string>;
    struct Case {
        const char* key;
        unsigned modifiers;
        V keys;
    };
    const Case cases[] = {
        {"Enter", 0, {"\r"}},
        {"Escape", 0, {"\x1b"}},
        {"Backspace", 0, {"\b"}},
        {"Tab", 0, {"\t"}},
        {"ArrowUp", 0, {ext(72)}},
        {"ArrowDown", WebShift, {ext(80)}},
        {"ArrowLeft", 0, {ext(75)}},
        {"ArrowRight", 0, {ext(77)}},
        {"Home", 0, {ext(71)}},
        {"End", 0, {ext(79)}},
        {"PageUp", 0, {ext(73)}},
        {"PageDown", 0, {ext(81)}},
        {"Insert", 0, {ext(82)}},
        {"Delete", 0, {ext(83)}},
        {"F1", 0, {ext(59)}},
        {"F5", 0, {ext(63)}},
        {"F10", 0, {ext(68)}},
        {" ", 0, {" "}},
        {"a", 0, {"a"}},
        {"N", WebShift, {"N"}},
        {"7", 0, {"7"}},
        {"\xc3\xa9", 0, {"\x82"}},                     // é
        {"@", WebCtrl | WebAlt | WebAltGraph, {"@"}},  // AltGr on a German layout
        {"\xe2\x82\xac", 0, {}},                       // € is the game's key, but the code page has no place for it
    };
    for (const auto& c : cases) {
        WebKey k = webKeyFor(c.key, c.modifiers);
        EXPECT_EQ(k.action, WebKeyAction::Game) << c.key;
        EXPECT_EQ(k.keys, c.keys) << c.key;
    }
}

TEST(WebKeys, FullscreenAndTheBrowsersOwnKeys) {
    EXPECT_EQ(webKeyFor("F11", 0).action, WebKeyAction::Fullscreen);
    EXPECT_EQ(webKeyFor("Enter", WebAlt).action, WebKeyAction::Fullscreen);
    for (const char* key : {"F12", "Shift", "Control", "Dead", "Unidentified", "CapsLock", "Clear"})
        EXPECT_EQ(webKeyFor(key, 0).action, WebKeyAction::Browser) << key;
    // Shortcuts stay the browser's: reload, close, copy, the menu bar.
    EXPECT_EQ(webKeyFor("r", WebCtrl).action, WebKeyAction::Browser);
    EXPECT_EQ(webKeyFor("w", WebMeta).action, WebKeyAction::Browser);
    EXPECT_EQ(webKeyFor("f", WebAlt).action, WebKeyAction::Browser);
    EXPECT_EQ(webKeyFor("ArrowLeft", WebAlt).action, WebKeyAction::Browser);  // back in history
}

// The page decides at once, before the program sees a key, whether the
// browser keeps its action: by the named keys it is given and the rule above.
TEST(WebKeys, ThePageIsGivenEveryNamedKeyOfTheGame) {
    const std::string values = webPageValues("/game");
    const auto named = values.find("\"named\":[");
    ASSERT_NE(named, std::string::npos) << values;
    const std::string list = values.substr(named);
    for (const char* key :
         {"Enter", "Escape", "Backspace", "Tab", "ArrowUp", "Home", "PageDown", "Delete", "F1", "F10"}) {
        EXPECT_NE(list.find(std::string("\"") + key + "\""), std::string::npos) << key;
        EXPECT_EQ(webKeyFor(key, 0).action, WebKeyAction::Game) << key;
    }
    EXPECT_EQ(list.find("\"F11\""), std::string::npos);
    EXPECT_EQ(values.back(), '}');
}

TEST(KeyStrings, KeypadWithoutNumLockSteers) {
    EXPECT_EQ(keypadNavigationKey('8'), PcKey::Up);
    EXPECT_EQ(keypadNavigationKey('.'), PcKey::Delete);
    EXPECT_EQ(keypadNavigationKey('5'), std::nullopt);
    EXPECT_EQ(keyString(PcKey::F10), ext(68));
}

}  // namespace
}  // namespace mq
