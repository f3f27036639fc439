/*
 * Collects the language settings of the environment into one list, skipping variables that are
 * unset or empty.
 */
#include "platform/host/locale_environment.h"

#include <cstdlib>

namespace mq {

std::string environmentLanguages() {
    std::string out;
    auto add = [&](const char* value) {
        if (!value || !*value) return false;
        if (!out.empty()) out += ':';
        out += value;
        return true;
    };
    add(std::getenv("LANGUAGE"));
    // An empty LC_ALL does not end the search; LC_MESSAGES is tried next.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (add(std::getenv(name))) break;
    return out;
}

}  // namespace mq
