// Reading the files the menu holds.
#include "menu/menu_state.h"

#include "menu/convert_screen.h"
#include "text/language.h"

namespace mq::menu {

void MenuState::load(MenuPlatform& p) {
    SettingsRead s = readSettings(p);
    settings = s.settings;
    settingsRead = s.result;
    TitlesRead t = readTitles(p);
    titles = t.titles;
    titlesRead = t.result;
    MenuOptionsRead o = readMenuOptions(p);
    options = o.options;
    optionsRead = o.result;
    // Comes last because it overrides the result above: with a note, even titles that read well
    // count as Unreadable, and knownTitles() then gives null.
    if (std::string note = editorFileNote(p, TitlesFile); !note.empty()) titlesRead = {ReadState::Unreadable, note};
}

void useMenuLanguage(MenuPlatform& p, const MenuOptions& options) {
    useLanguage(pickLanguage(p.languages(), options.language));
    // Told only after the switch, when the new language is already in use.
    p.languageChosen();
}

}  // namespace mq::menu
