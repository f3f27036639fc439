#include "platform/common/locale_environment.h"

#include <cstdlib>
#include <string_view>

namespace mq {

std::string environmentLanguages() {
    // The locale of messages: the first set of LC_ALL, LC_MESSAGES and LANG.
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // As in GNU gettext, the C locale (also when nothing is set) means the
    // texts as written, whatever LANGUAGE lists: scripts that read the
    // programs' output set LC_ALL=C for it.
    const std::string_view l = locale;
    if (l.empty() || l == "C" || l == "POSIX" || l.starts_with("C.")) return "C";
    const char* list = std::getenv("LANGUAGE");
    return list && *list ? std::string(list) + ":" + locale : locale;
}

}  // namespace mq
