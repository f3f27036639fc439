// Fuzzes the readers of files from text editors and spreadsheets: telling an
// editor's file apart, converting UTF-8 (or an ANSI editor's Windows-1252)
// into the game's text, and reading pairs. Whatever the bytes, nothing
// crashes; Windows-1252 becomes well-formed UTF-8; converted text converts
// back and again to the same bytes; pairs read without a problem make a word
// list that the menu writes and reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/ansi_text.h"
#include "data/content_files.h"
#include "data/editor_text.h"
#include "data/pairs_import.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)mq::editorTextSigns(text);
    const std::string fromAnsi = mq::windows1252ToUtf8(text);
    for (std::size_t i = 0; i < fromAnsi.size();) {
        const mq::Utf8Char c = mq::decodeUtf8(fromAnsi, i);
        if (c.length == 0) std::abort();
        i += c.length;
    }
    if (mq::editorForm(text).windows1252 && !mq::gameFileLooksLikeWindows1252(text)) std::abort();

    const mq::GameFileText converted = mq::utf8ToGameFile(text);
    for (const mq::TextProblem& p : converted.problems)
        if (p.line < 1 || p.column < 1) std::abort();
    if (converted.bytes.find('\x1a') == std::string::npos) {
        const mq::GameFileText again = mq::utf8ToGameFile(mq::gameFileToUtf8(converted.bytes));
        if (!again.problems.empty() || again.bytes != converted.bytes) std::abort();
    }

    for (auto header : {mq::HeaderLine::Guess, mq::HeaderLine::No}) {
        const mq::PairsRead pairs = mq::readPairs(text, header);
        if (pairs.entries.size() > mq::MaxEntries) std::abort();
        if (!pairs.problems.empty() || pairs.entries.empty()) continue;
        mq::WordListData list;
        list = mq::withPairs(list, pairs);
        const auto bytes = mq::wordListBytes(list);
        if (!bytes) std::abort();
        const mq::WordListRead back = mq::parseWordList(*bytes);
        if (!back.result.ok() || back.list != list) std::abort();
    }
    return 0;
}
