// Text files as a text editor or a spreadsheet saves them (UTF-8, LF or CR LF
// line ends, perhaps a byte-order mark) against the game's own text files
// (one byte per character in the game's character set, CR LF line ends):
// telling them apart, and converting between the two.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/game_files.h"
#include "text/utf8.h"

namespace mq {

// A character that cannot go into the game's text, with its place: line and
// column count from 1, columns in characters (not bytes).
struct TextProblem {
    int line = 0;
    int column = 0;
    std::string message;  // "'€' is a letter the game cannot show"
};
std::string describe(const TextProblem& p);  // "line 3, column 7: ..."

// The problem text for a byte that is no UTF-8, and for a character the game
// cannot show or that is a control character.
std::string notUtf8Message(unsigned char byte);
std::string unshowableMessage(char32_t c);

// Whether the game's font draws byte `b` as something a player can see (a
// blank is shown only for the space itself).
bool gameShowsByte(unsigned char b);

// The game's byte of a Unicode character: 0 for a control character, one
// the character set lacks, or one the game's font has no picture for (it
// would show as a blank).
int gameByteFor(char32_t c);

// UTF-8 text into the game's bytes: the byte-order mark is dropped, every line
// end (LF, CR LF) becomes CR LF, every character becomes its game byte. A
// character the game cannot show, or a byte that is not UTF-8, is reported
// and left out; nothing is replaced by a stand-in.
struct GameFileText {
    std::string bytes;
    std::vector<TextProblem> problems;
};
GameFileText utf8ToGameFile(std::string_view utf8);

// The game's bytes as UTF-8 with LF line ends; the text ends at a byte 26.
std::string gameFileToUtf8(std::string_view bytes);

// One character of UTF-8 as it would be typed (for messages); "?" stands in
// for nothing here: a byte that is no UTF-8 is shown as its number.
std::string utf8Of(char32_t c);

// UTF-16 text, as spreadsheets and editors save "Unicode text": with a
// byte-order mark, or without one when a zero byte stands in at least half
// the places of one byte order and in hardly any of the other (the zero high
// byte of the Latin letters). The game's own files never hold a zero byte.
struct Utf16Form {
    bool utf16 = false;
    bool bigEndian = false;
    bool mark = false;
};
Utf16Form utf16Form(std::string_view bytes);
// The text as UTF-8, without its byte-order mark and up to a character 26;
// a surrogate without its pair becomes U+FFFD, which a conversion reports.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian);

// True for a file in the form the game, the menu and the tools write: lines
// ending in CR LF, only characters the game shows, and one byte 26 after the
// last line. Such a file is read as written, whatever its letters.
bool writtenInGameForm(std::string_view bytes);

// How a text file of the game directory was saved, in words, when it is not
// the game's own form: "UTF-8 with a byte-order mark and LF line ends".
// Empty for a file in the game's form.
std::string editorTextSigns(std::string_view bytes);

// The explanation for a person when `name` (a word list or titles.txt) was
// saved by an editor, else "": what the file is and how to convert it.
std::string editorTextAdvice(const std::string& name, std::string_view bytes);

// The explanations for the files the game reads at start (titles.txt and the
// word list of `topic`), one line each; empty when all are the game's own.
std::vector<std::string> editorTextAdviceForGame(GameFiles& p, int topic);

}  // namespace mq
