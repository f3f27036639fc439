// The key file of a headless run: what happens at which virtual time.
//
//   # comment
//   1.5  down down "abc" enter code:27
//   3    stick 10 240
//   3.2  button 1 down
//   4    snap level1.txt
//
// Each line is SECONDS (since the start) and then key words, or one of the
// commands stick X Y, button N down|up, snap NAME. A line with only SECONDS
// does nothing but keeps the run going until then.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mq {

struct KeyEvent {
    enum class Kind { Keys, Stick, Button, Snap, Mark };
    std::int64_t atNanos = 0;
    Kind kind = Kind::Keys;
    // Keys: the key strings in order, packed as each one's length and bytes
    // (a long key file holds millions of them: one string per event is small).
    std::string keys;
    void addKey(std::string_view key) {
        keys += static_cast<char>(key.size());
        keys += key;
    }
    std::vector<std::string> keyList() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < keys.size(); i += 1 + static_cast<unsigned char>(keys[i]))
            out.emplace_back(keys.substr(i + 1, static_cast<unsigned char>(keys[i])));
        return out;
    }
    int x = 0, y = 0;  // Stick: 0..255
    int button = 0;    // Button: 1 or 2
    bool down = false;
    std::string name;  // Snap: file to write the screen dump to
    int line = 0;      // line number in the key file (1-based)
};

struct KeyFileError {
    int line = 0;
    std::string message;
};

// The key string of one key word ("up", "f3", "enter", "code:65", ...); nullopt
// for a word that names no key. Quoted texts are not key words.
std::optional<std::string> keyWordString(std::string_view word);

// Parses a whole key file. The events come out ordered by time (lines with the
// same time keep their order). On a bad line returns false and fills `error`.
bool parseKeyFile(std::string_view text, std::vector<KeyEvent>& events, KeyFileError& error);
// The same, read line by line from a stream (a key file is never held whole
// in memory); lines are at most MaxKeyLine characters.
constexpr std::size_t MaxKeyLine = 64 * 1024;
bool readKeyFile(std::istream& in, std::vector<KeyEvent>& events, KeyFileError& error);

}  // namespace mq
