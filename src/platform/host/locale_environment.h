// The user's languages as the environment names them, for the native back
// ends and the tools.
#pragma once

#include <string>

namespace mq {

// LANGUAGE (a ':' list of its own), then the first set of LC_ALL,
// LC_MESSAGES and LANG, joined with ':'; "" when none is set.
std::string environmentLanguages();

}  // namespace mq
