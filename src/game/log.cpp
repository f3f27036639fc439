/*
 * Builds one JSON object as text for each play event and hands it to the platform. The two string
 * functions each return a complete quoted literal, one from single-byte game text and the other
 * from UTF-8, both in plain ASCII. logEvent escapes nothing itself, so callers must pass text
 * values through one of them before placing them in the fields.
 */
#include "game/log.h"

#include <cstdio>

#include "text/utf8.h"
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

std::string jsonUtf8String(std::string_view utf8) {
    std::string out = "\"";
    auto escape = [&](unsigned code) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "\\u%04x", code);
        out += buf;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char d = decodeUtf8(utf8, i);
        const char32_t c = d.length == 0 ? U'\uFFFD' : d.code;
        // An undecodable byte still moves on by one, or the loop would never end.
        i += d.length == 0 ? 1 : d.length;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else if (c < 0x10000) {
            escape(static_cast<unsigned>(c));
        } else {
            // Beyond the first 65536: a pair of surrogates, as JSON writes it.
            const unsigned v = static_cast<unsigned>(c) - 0x10000;
            // For U+1F600, v is 0xF600, which gives D83D followed by DE00.
            escape(0xD800 + (v >> 10));
            escape(0xDC00 + (v & 0x3FF));
        }
    }
    return out + "\"";
}

void logEvent(Game& g, const char* event, const std::string& fields) {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", g.platform->elapsedSeconds());
    g.platform->playLog(std::string("{\"t\":") + t + ",\"event\":\"" + event + "\"" + fields + "}");
}

}  // namespace mq
