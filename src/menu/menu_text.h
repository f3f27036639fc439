// The menu's texts: translated into the language in use and given in the
// game's character set, which the menu draws with.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "text/language.h"
#include "text/utf8.h"

namespace mq::menu {

inline std::string mt(std::string_view english) { return trGame(english); }

// mt() of a pattern with {1}, {2}, ... filled in; the values are already in
// the game's character set.
inline std::string mtFill(std::string_view english, std::initializer_list<std::string_view> values) {
    return fill(mt(english), values);
}

}  // namespace mq::menu
