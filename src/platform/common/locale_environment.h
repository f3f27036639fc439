// The user's languages as the environment names them, for the native back
// ends and the tools.
#pragma once

#include <string>

namespace mq {

// LANGUAGE (a ':' list of its own), then the first set of LC_ALL,
// LC_MESSAGES and LANG, joined with ':'; "C" when that locale is C or
// POSIX or none is set, which LANGUAGE does not override.
std::string environmentLanguages();

}  // namespace mq
