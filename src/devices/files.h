// Text files of the game directory in the game's item syntax, and the start
// of another program. Failures end the program with the messages of the
// failure table ("File not found", "Input past end", "Overflow", ...).
#pragma once

#include <string>
#include <string_view>

#include "game/game.h"
#include "platform/game_files.h"

namespace mq {

void openTextFile(Game& g, const std::string& name, std::string_view mode);  // "i" or "o"
std::string readStringItem(Game& g);
i16 readIntegerItem(Game& g);
void writeStringLine(Game& g, std::string_view text);
void writeIntegerLine(Game& g, i16 n);
void closeAllFiles(Game& g);  // a written file gets its byte 26 and is stored
[[noreturn]] void chainTo(Game& g, const std::string& program);
// The platform's reason for a failed file operation, for standard error
// ("" for a file that simply does not exist).
std::string fileProblem(Game& g, FileStatus status);

// The item reader on its own, over a byte buffer (also used by the tools).
// Returns false at the end of the data ("Input past end" for the game).
class ItemReader {
public:
    explicit ItemReader(std::string_view data, std::size_t position = 0) : data_(data), pos_(position) {}
    bool readString(std::string& out);
    // Integer item: false at end of data; `overflow` set when outside -32768..32767.
    bool readInteger(i16& out, bool& overflow);
    std::size_t position() const { return pos_; }

private:
    std::string_view data_;
    std::size_t pos_;
};

}  // namespace mq
