/*
 * Builds the play log's lines as JSON text. Each field method turns its value into JSON and passes
 * it to raw, which gathers the pieces in call order; the destructor puts the time and the event
 * name in front and hands the whole line to the platform. Text goes through one of two escapers,
 * for code page 437 or for UTF-8, and both give plain ASCII.
 */
#include "game/log.h"

#include <cstdio>
#include <exception>

#include "text/utf8.h"
#include "text/cp437.h"
#include "platform/game_platform.h"

namespace mq {

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    // Unsigned, because as signed char the bytes from 128 up would be negative and pass the c < 32
    // test.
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
        // A bad byte is passed over alone, so the loop moves on and decoding can pick up at the
        // next byte.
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
            // U+1F600 leaves v = F600 hex: the upper ten bits give D83D, the lower ten DE00.
            escape(0xD800 + (v >> 10));
            escape(0xDC00 + (v & 0x3FF));
        }
    }
    return out + "\"";
}

namespace {
std::string threeDecimals(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}
}  // namespace

LogEvent::~LogEvent() noexcept(false) {
    // A line whose fields were being gathered when an exception left its
    // statement stays unwritten rather than going out half made.
    if (std::uncaught_exceptions() > 0) return;
    std::string line = "{\"";
    line += fieldName(Field::Time);
    line += "\":" + threeDecimals(g_.platform->elapsedSeconds()) + ",\"";
    line += fieldName(Field::Event);
    line += "\":\"";
    line += eventName(event_);
    // fields_ brings its own leading comma, so an event without fields still closes as valid JSON.
    line += "\"" + fields_ + "}";
    g_.platform->playLog(line);
}

LogEvent& LogEvent::raw(Field f, std::string_view json) {
    fields_ += ",\"";
    fields_ += fieldName(f);
    fields_ += "\":";
    fields_ += json;
    return *this;
}

LogEvent& LogEvent::number(Field f, long long n) { return raw(f, std::to_string(n)); }
LogEvent& LogEvent::flag(Field f, bool b) { return raw(f, b ? "true" : "false"); }
LogEvent& LogEvent::null(Field f) { return raw(f, "null"); }
LogEvent& LogEvent::text(Field f, std::string_view cp437Text) { return raw(f, jsonString(cp437Text)); }
LogEvent& LogEvent::utf8(Field f, std::string_view utf8) { return raw(f, jsonUtf8String(utf8)); }
// NaN fails s > 0 as well and is written as 0.000, since JSON has no NaN.
LogEvent& LogEvent::seconds(Field f, double s) { return raw(f, threeDecimals(s > 0 ? s : 0.0)); }

LogEvent& LogEvent::pairs(Field f, const std::vector<std::pair<int, int>>& list) {
    std::string json = "[";
    for (const auto& [x, y] : list) {
        if (json.size() > 1) json += ",";
        json += "[" + std::to_string(x) + "," + std::to_string(y) + "]";
    }
    return raw(f, json + "]");
}

}  // namespace mq
