// The language of the menu, the report and the tools: the English texts in
// the code are the message ids, and the catalogues built into the programs
// (po/LANG.po) translate them. One language is in use in a program at a time.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace mq {

// The language codes there are texts in: "en" (the texts themselves) first,
// then each catalogue's.
std::vector<std::string> knownLanguages();
// A language's name in that language ("English", "Deutsch"), from its
// catalogue's X-Language-Name; the code itself when there is none.
std::string languageName(std::string_view code);

// The language to use: `setting` when it is a known code, else the first
// known language of `preferences`, locale names separated by ':' most wanted
// first ("de_DE.UTF-8", "de-AT:en"); "en" when none is known or the first
// is the C locale.
std::string pickLanguage(std::string_view preferences, std::string_view setting);

// Switches the texts to `code` (English when it has no catalogue).
void useLanguage(std::string_view code);
const std::string& currentLanguage();

// The text in the language in use (UTF-8), `english` itself when its
// catalogue has none.
std::string tr(std::string_view english);
// tr() of a text whose translation depends on its use, told by `context`
// (gettext's msgctxt): the same English text may be translated otherwise
// elsewhere.
std::string trc(std::string_view context, std::string_view english);
// The form of a text for the number n (gettext's ngettext): `singular` and
// `plural` are the English forms, and the catalogue's Plural-Forms chooses
// among its own (one, two or more of them).
std::string trn(std::string_view singular, std::string_view plural, unsigned long n);

// tr() in the game's character set (code page 437), for the texts the
// game's font draws: the menu's and those of the checks it shows.
std::string trCp437(std::string_view english);

// Marks a text for the catalogue where it is kept untranslated (a table of
// texts); tr() translates it where it is used.
constexpr const char* N_(const char* english) { return english; }

// `pattern` with {1}, {2}, ... replaced by the values, in whatever order the
// translation puts them.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace mq
