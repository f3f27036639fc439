/*
 * Turns the text of a key file into a list of timed events, or stops at the first bad line with
 * its number and a message. Both entry points cut their input into lines and hand each to
 * takeLine, which splits it into tokens, has parseLine fill one event and appends it. The events
 * are sorted only after the last line, so after a failure the list still holds the events of the
 * lines before it, in file order.
 */
#include "platform/common/keyfile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <istream>
#include <limits>

#include "devices/key_codes.h"

namespace mq {

namespace {

std::string lower(std::string_view s) {
    std::string r(s);
    // std::tolower is undefined for negative values other than EOF, hence the step through
    // unsigned char for bytes above 127.
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Non-negative decimal seconds (digits, optionally a fraction) to nanoseconds,
// without going through floating point.
std::optional<std::int64_t> parseSeconds(std::string_view s) {
    // The limit also keeps the result in range: 10^9 seconds are 10^18 nanoseconds, and an int64
    // holds about 9.2 * 10^18. It is tested after each digit, so a long row of digits cannot
    // overflow `seconds` either.
    constexpr std::int64_t maxSeconds = 1'000'000'000;  // about 31 years of virtual time
    std::size_t dot = s.find('.');
    std::string_view whole = s.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
    // One side of the dot may be empty: "5." and ".5" are times, "." alone is not.
    if (whole.empty() && fraction.empty()) return std::nullopt;
    std::int64_t seconds = 0;
    for (char c : whole) {
        if (c < '0' || c > '9') return std::nullopt;
        seconds = seconds * 10 + (c - '0');
        if (seconds > maxSeconds) return std::nullopt;
    }
    std::int64_t nanos = 0, scale = 100'000'000;
    for (char c : fraction) {
        if (c < '0' || c > '9') return std::nullopt;
        // For "1.25" this adds 2 * 100,000,000 and 5 * 10,000,000, giving 250,000,000. After nine
        // digits the scale is 0: further digits are still checked but add nothing.
        nanos += (c - '0') * scale;
        scale /= 10;
    }
    return seconds * 1'000'000'000 + nanos;
}

std::optional<int> parseInt(std::string_view s, int lo, int hi) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be the number: "12x" stops before the end and is refused, and an empty
    // text is an error of from_chars.
    if (ec != std::errc{} || p != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// The flag keeps typed text apart from key words: up is the arrow key, while "up" in quotes is the
// letters u and p.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and double-quoted texts; '#' outside quotes ends it.
bool tokenize(std::string_view line, std::vector<Token>& tokens, std::string& message) {
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '"') {
            // The next quote always closes the text, as there is no escape for one inside it. A
            // '#' between the quotes is kept as text.
            std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                message = "unterminated text";
                return false;
            }
            tokens.push_back({std::string(line.substr(i + 1, end - i - 1)), true});
            i = end + 1;
            continue;
        }
        std::size_t start = i;
        // A quote ends a word without a blank between them, so down"abc" gives two tokens.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#' &&
               line[i] != '"')
            ++i;
        tokens.push_back({std::string(line.substr(start, i - start)), false});
    }
    return true;
}

// Needs at least one token, which takeLine ensures by skipping empty lines before the call.
bool parseLine(const std::vector<Token>& t, KeyEvent& e, std::string& message) {
    if (t[0].quoted) {
        message = "a line must begin with its time in seconds";
        return false;
    }
    auto at = parseSeconds(t[0].text);
    if (!at) {
        message = "bad time \"" + t[0].text + "\"";
        return false;
    }
    e.atNanos = *at;
    if (t.size() == 1) {
        e.kind = KeyEvent::Kind::Mark;
        return true;
    }
    // A quoted second token leaves the command empty, so a text such as "stick" is typed as keys
    // instead of being run.
    std::string command = t[1].quoted ? std::string() : lower(t[1].text);
    if (command == "stick") {
        e.kind = KeyEvent::Kind::Stick;
        // The size is tested first, so t[2] and t[3] are read only when they exist. A missing or
        // surplus word gives the same message as a bad number.
        auto x = t.size() == 4 && !t[2].quoted ? parseInt(t[2].text, 0, 255) : std::nullopt;
        auto y = t.size() == 4 && !t[3].quoted ? parseInt(t[3].text, 0, 255) : std::nullopt;
        if (!x || !y) {
            message = "stick needs two positions 0 to 255";
            return false;
        }
        e.x = *x;
        e.y = *y;
        return true;
    }
    if (command == "button") {
        e.kind = KeyEvent::Kind::Button;
        auto n = t.size() == 4 && !t[2].quoted ? parseInt(t[2].text, 1, 2) : std::nullopt;
        std::string state = t.size() == 4 ? lower(t[3].text) : std::string();
        if (!n || (state != "down" && state != "up")) {
            message = "button needs 1 or 2 and down or up";
            return false;
        }
        e.button = *n;
        e.down = state == "down";
        return true;
    }
    if (command == "snap") {
        e.kind = KeyEvent::Kind::Snap;
        // The name may be quoted, which allows blanks in it, and it keeps its letter case because
        // only the command word was lowered.
        if (t.size() != 3 || t[2].text.empty()) {
            message = "snap needs one file name";
            return false;
        }
        e.name = t[2].text;
        return true;
    }
    e.kind = KeyEvent::Kind::Keys;
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (t[i].quoted) {
            // Each byte of the text becomes a key of its own, with no UTF-8 decoding.
            for (char c : t[i].text) e.addKey(std::string(1, c));
            continue;
        }
        auto key = keyWordString(t[i].text);
        if (!key) {
            message = "unknown key \"" + t[i].text + "\"";
            return false;
        }
        e.addKey(*key);
    }
    return true;
}

}  // namespace

std::optional<std::string> keyWordString(std::string_view word) {
    std::string w = lower(word);
    struct Named {
        const char* name;
        PcKey key;
    };
    static constexpr Named names[] = {
        {"up", PcKey::Up},
        {"down", PcKey::Down},
        {"left", PcKey::Left},
        {"right", PcKey::Right},
        {"home", PcKey::Home},
        {"end", PcKey::End},
        {"pgup", PcKey::PageUp},
        {"pgdn", PcKey::PageDown},
        {"ins", PcKey::Insert},
        {"del", PcKey::Delete},
        {"enter", PcKey::Enter},
        {"esc", PcKey::Escape},
        {"backspace", PcKey::Backspace},
        {"tab", PcKey::Tab},
    };
    // Blanks separate words, so the space key needs a word of its own or a quoted text.
    if (w == "space") return " ";
    for (const auto& n : names)
        if (w == n.name) return keyString(n.key);
    if (w.size() >= 2 && w[0] == 'f') {
        // A number out of range, as in "f11", does not return here but falls through to the final
        // nullopt.
        if (auto n = parseInt(std::string_view(w).substr(1), 1, 10)) return keyString(functionKey(*n));
    }
    if (w.starts_with("code:")) {
        // "code:65" gives "A" and "code:256" is refused. "code:0" gives a string of one zero byte,
        // not an empty one.
        if (auto n = parseInt(std::string_view(w).substr(5), 0, 255))
            return std::string(1, static_cast<char>(static_cast<unsigned char>(*n)));
    }
    return std::nullopt;
}

namespace {

// One line of the key file into `events`; false with `error` set.
bool takeLine(std::string_view line, int lineNumber, std::vector<KeyEvent>& events, KeyFileError& error) {
    std::vector<Token> tokens;
    std::string message;
    if (!tokenize(line, tokens, message)) {
        error = {lineNumber, message};
        return false;
    }
    // Blank and comment lines make no event, but the callers have already counted them, so
    // reported line numbers match the file.
    if (tokens.empty()) return true;
    KeyEvent e;
    e.line = lineNumber;
    if (!parseLine(tokens, e, message)) {
        error = {lineNumber, message};
        return false;
    }
    events.push_back(std::move(e));
    return true;
}

// A key file is usually written in time order: then no sort (and none of
// the sort's buffer as large as the events) is needed.
void sortByTime(std::vector<KeyEvent>& events) {
    // Strictly less, so lines with equal times count as already in order and do not cause a sort.
    auto earlier = [](const KeyEvent& a, const KeyEvent& b) { return a.atNanos < b.atNanos; };
    if (!std::is_sorted(events.begin(), events.end(), earlier)) std::stable_sort(events.begin(), events.end(), earlier);
}

}  // namespace

bool parseKeyFile(std::string_view text, std::vector<KeyEvent>& events, KeyFileError& error) {
    events.clear();
    int lineNumber = 0;
    std::size_t pos = 0;
    // With <= a text that ends in a line feed yields one more, empty line, which takeLine skips.
    // The last step sets pos to size + 1 and ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        if (!takeLine(text.substr(pos, end - pos), ++lineNumber, events, error)) return false;
        pos = end + 1;
    }
    sortByTime(events);
    return true;
}

bool readKeyFile(std::istream& in, std::vector<KeyEvent>& events, KeyFileError& error) {
    events.clear();
    int lineNumber = 0;
    // getline into a buffer of MaxKeyLine characters stops at its end: a line
    // that goes on is refused there, never read whole.
    std::string line(MaxKeyLine + 1, '\0');
    for (;;) {
        in.getline(line.data(), static_cast<std::streamsize>(line.size()));
        // An empty line does not stop the loop: its line feed is extracted and counted, so
        // gcount() is 1 and no failure is set.
        if (in.bad() || (in.fail() && in.gcount() == 0)) break;  // a read error, or the end of the file
        if (lineNumber == std::numeric_limits<int>::max()) {
            error = {lineNumber, "too many lines"};
            return false;
        }
        // Failure with characters read but no end of file means the buffer filled up first. A line
        // of exactly MaxKeyLine characters still passes, since its line feed is found before that.
        if (in.fail() && !in.eof()) {
            error = {lineNumber + 1, "a line longer than " + std::to_string(MaxKeyLine) + " characters"};
            return false;
        }
        // gcount() counts the line end too, when there was one.
        const auto length = static_cast<std::size_t>(in.gcount()) - (in.eof() ? 0 : 1);
        // "abc" with a line feed has a gcount() of 4 and without one, at the end of the file, 3;
        // the length is 3 both times.
        if (!takeLine(std::string_view(line.data(), length), ++lineNumber, events, error)) return false;
        if (in.eof()) break;
    }
    // A read error leaves the loop by the same break as the end of the file, so it must be told
    // apart here, or a partly read file would count as complete.
    if (in.bad()) {
        error = {lineNumber, "the key file cannot be read"};
        return false;
    }
    sortByTime(events);
    return true;
}

}  // namespace mq
