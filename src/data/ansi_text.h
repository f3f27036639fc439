// Word lists and titles saved by an "ANSI" editor: Windows-1252, one byte a
// letter, CR LF line ends. Such a file passes for the game's own form, but
// its letters are other characters there (é, byte 233, shows as a Greek
// letter), so it is recognised by its bytes and can be converted.
#pragma once

#include <string>
#include <string_view>

namespace mq {

// True when the text is no UTF-8 and has a byte of Windows-1252's accented
// letters (192 to 255) next to a plain letter: "caf\xE9", "na\xEFve". For a
// spreadsheet's file, which is never in the game's character set.
bool looksLikeWindows1252(std::string_view bytes);

// The same question for a file of the game directory, which may hold the
// game's own letters (ß, µ, π, Ω, the umlauts): decided from the whole file.
// A file in the form the game writes is the game's; else each byte past 127
// is weighed as the game reads it and as Windows-1252 reads it (a letter in
// its place 2, a sign 1, a line drawing or a letter where no word has it 0),
// and the file is Windows-1252 only when that reading weighs more, it has an
// accented letter beside a plain one, and no byte Windows-1252 leaves out.
bool gameFileLooksLikeWindows1252(std::string_view bytes);

// The text as UTF-8, up to a byte 26 (the characters Windows-1252 leaves
// undefined become U+FFFD, which a conversion then reports).
std::string windows1252ToUtf8(std::string_view bytes);

// How a text editor saved `bytes`, in words ("" for the game's own form),
// and the text as UTF-8 to convert: UTF-16 or Windows-1252 when it is that,
// else what editorTextSigns finds.
struct EditorForm {
    std::string signs;
    std::string utf8;
    bool windows1252 = false;
};
EditorForm editorForm(std::string_view bytes);

// A spreadsheet's file as UTF-8 for the pairs import: UTF-16 converted, any
// other form as it is (Windows-1252 is asked about first, see above).
std::string pairsFileText(std::string_view bytes);

}  // namespace mq
