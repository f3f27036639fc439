// Word lists and titles saved by an "ANSI" editor: Windows-1252, one byte a
// letter, CR LF line ends. Such a file passes for the game's own form, but
// its letters are other characters there (é, byte 233, shows as a Greek
// letter), so it is recognised by its bytes and can be converted.
#pragma once

#include <string>
#include <string_view>

namespace mq {

// True when the text is no UTF-8 and has a byte of Windows-1252's accented
// letters (192 to 255) next to a plain letter: "caf\xE9", "na\xEFve".
bool looksLikeWindows1252(std::string_view bytes);

// The text as UTF-8, up to a byte 26 (the characters Windows-1252 leaves
// undefined become U+FFFD, which a conversion then reports).
std::string windows1252ToUtf8(std::string_view bytes);

// How a text editor saved `bytes`, in words ("" for the game's own form),
// and the text as UTF-8 to convert: Windows-1252 when it looks like it, else
// what editorTextSigns finds.
struct EditorForm {
    std::string signs;
    std::string utf8;
    bool windows1252 = false;
};
EditorForm editorForm(std::string_view bytes);

}  // namespace mq
