#include "platform/browser/web_keys.h"

#include "platform/common/key_strings.h"
#include "text/utf8.h"

namespace mq {

namespace {

struct NamedKey {
    std::string_view name;
    PcKey key;
};

// The browser's names of the keys that do not type text. The keypad without
// Num Lock already comes under these names ("ArrowUp" for the keypad's 8).
constexpr NamedKey NamedKeys[] = {
    {"Enter", PcKey::Enter},
    {"Escape", PcKey::Escape},
    {"Esc", PcKey::Escape},
    {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab},
    {"ArrowUp", PcKey::Up},
    {"ArrowDown", PcKey::Down},
    {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right},
    {"Up", PcKey::Up},
    {"Down", PcKey::Down},
    {"Left", PcKey::Left},
    {"Right", PcKey::Right},
    {"Home", PcKey::Home},
    {"End", PcKey::End},
    {"PageUp", PcKey::PageUp},
    {"PageDown", PcKey::PageDown},
    {"Insert", PcKey::Insert},
    {"Delete", PcKey::Delete},
    {"Del", PcKey::Delete},
    {"F1", PcKey::F1},
    {"F2", PcKey::F2},
    {"F3", PcKey::F3},
    {"F4", PcKey::F4},
    {"F5", PcKey::F5},
    {"F6", PcKey::F6},
    {"F7", PcKey::F7},
    {"F8", PcKey::F8},
    {"F9", PcKey::F9},
    {"F10", PcKey::F10},
};

// One character (one code point) as UTF-8: what a key that types text gives.
bool isOneCharacter(std::string_view s) { return !s.empty() && decodeUtf8(s, 0).length == s.size(); }

}  // namespace

WebKey webKeyFor(std::string_view key, unsigned modifiers) {
    const bool altGraph = (modifiers & WebAltGraph) != 0;
    const bool alt = (modifiers & WebAlt) != 0 && !altGraph;
    const bool shortcut = (modifiers & (WebCtrl | WebMeta)) != 0 && !altGraph;
    if (key == "F11" || (alt && key == "Enter")) return {WebKeyAction::Fullscreen, {}};
    if (shortcut || alt) return {};  // the browser's and the system's shortcuts stay theirs
    for (const auto& k : NamedKeys)
        if (k.name == key) return {WebKeyAction::Game, {keyString(k.key)}};
    // A key that types: its character, if the game's code page has it. A
    // character the code page lacks still belongs to the game (nothing typed).
    if (isOneCharacter(key)) return {WebKeyAction::Game, keysForText(key)};
    return {};
}

std::string webPageValues(std::string_view folder) {
    auto number = [](auto v) { return std::to_string(static_cast<unsigned>(v)); };
    std::string json = "{\"folder\":\"" + std::string(folder) + "\",\"actions\":{";
    json += "\"game\":" + number(WebKeyAction::Game) + ",\"fullscreen\":" + number(WebKeyAction::Fullscreen) +
            ",\"browser\":" + number(WebKeyAction::Browser) + "},\"modifiers\":{";
    json += "\"shift\":" + number(WebShift) + ",\"ctrl\":" + number(WebCtrl) + ",\"alt\":" + number(WebAlt) +
            ",\"meta\":" + number(WebMeta) + ",\"altGraph\":" + number(WebAltGraph) + "},\"named\":[";
    for (const auto& k : NamedKeys) json += std::string(&k == NamedKeys ? "" : ",") + "\"" + std::string(k.name) + "\"";
    json += "]}";
    return json;
}

}  // namespace mq
