#include "game/log.h"

#include <cstdio>

#include "devices/codepage.h"
#include "platform/platform.h"

namespace mq {

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        char buf[8];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c >= 127) {
            unsigned code = c < 32 ? c : static_cast<unsigned>(cp437ToUnicode(c));
            std::snprintf(buf, sizeof buf, "\\u%04x", code);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

void logEvent(Game& g, const char* event, const std::string& fields) {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", g.platform->elapsedSeconds());
    g.platform->playLog(std::string("{\"t\":") + t + ",\"event\":\"" + event + "\"" + fields + "}");
}

}  // namespace mq
