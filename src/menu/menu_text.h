// The menu's texts: translated into the language in use and given in the
// game's character set, which the menu draws with (trCp437, text/language.h).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "text/language.h"
#include "text/utf8.h"

namespace mq::menu {

// trCp437() of a pattern with {1}, {2}, ... filled in; the values are already in
// the game's character set.
inline std::string trCp437Fill(std::string_view english, std::initializer_list<std::string_view> values) {
    return fill(trCp437(english), values);
}

}  // namespace mq::menu
