// The game's own file functions as an item source and sink for the file
// descriptions of game/file_formats.h: a missing or bad item stops the game
// with its error ("Input past end", "Overflow"), as the readers always have.
#pragma once

#include <string>

#include "devices/files.h"
#include "game/file_formats.h"

namespace mq {

class GameItems {
public:
    explicit GameItems(Game& g) : g_(g) {}
    bool number(const std::string&, i16& out) {
        out = readIntegerItem(g_);
        return true;
    }
    bool text(const std::string&, std::string& out) {
        out = readStringItem(g_);
        return true;
    }
    void title(int, const std::string&) {}
    void number(i16 n) { writeIntegerLine(g_, n); }
    void text(const std::string& t) { writeStringLine(g_, t); }

private:
    Game& g_;
};

}  // namespace mq
