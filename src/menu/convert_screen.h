// Word lists and titles.txt saved by a text editor: the menu recognises them,
// shows what they hold once converted and, when asked, converts them (the old
// file kept as a backup, the new one saved atomically).
#pragma once

#include <string>

#include "data/content_files.h"
#include "menu/menu_kit.h"
#include "platform/menu_platform.h"

namespace mq::menu {

// "" when the file is missing or in the game's own form, else a short note
// for the status rows: "title3.txt was saved by a text editor: ...".
std::string editorFileNote(GameFiles& p, const std::string& name);

// When `name` (a word list or titles.txt) was saved by a text editor, shows
// what the file is and its converted content, and converts it on Y. True when
// the file was converted.
bool offerConversion(MenuKit& ui, const std::string& name);

// The word list of `topic` from a text editor, to put right in the topic
// editor: as the game reads it when it reads, else as converted (letters the
// game cannot show left out).
WordListRead editorWordList(GameFiles& p, int topic);

// UTF-8 text for the menu's screen: every character in the game's character
// set, others as U+XXXX.
std::string screenText(const std::string& utf8);

}  // namespace mq::menu
