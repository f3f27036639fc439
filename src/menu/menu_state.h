// The files the menu holds while it runs: the game's settings, the topics'
// titles and the menu's own options, each with how it was read.
#pragma once

#include "data/content_files.h"
#include "menu/menu_options.h"
#include "platform/menu_platform.h"

namespace mq::menu {

struct MenuState {
    GameSettings settings;
    ReadResult settingsRead;
    Titles titles;
    ReadResult titlesRead;
    MenuOptions options;
    ReadResult optionsRead;

    // Reads all three again. An editor's titles.txt counts as unreadable:
    // it is never written over unconverted.
    void load(MenuPlatform& p);

    // The titles to name topics with; null when titles.txt did not read.
    const Titles* knownTitles() const { return titlesRead.ok() ? &titles : nullptr; }
};

// Switches the menu's texts to the language of `options` (the system's
// when it names none or one without texts).
void useMenuLanguage(MenuPlatform& p, const MenuOptions& options);

}  // namespace mq::menu
