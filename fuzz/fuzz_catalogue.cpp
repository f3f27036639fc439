// Fuzzes the .po reader. Whatever a catalogue file holds, it reads or is
// refused with a line number, never a crash; what it reads, written out
// again the way the gettext tools write it, reads back the same; and a
// translation used as a pattern fills in without reading past its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/catalogue.h"
#include "text/language.h"

namespace {

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c == '"' || c == '\\') out += std::string("\\") + c;
        else out += c;
    }
    return out + "\"";
}

std::string written(const mq::PoFile& file) {
    std::string out;
    for (const mq::PoEntry& e : file.entries) {
        if (e.fuzzy) out += "#, fuzzy\n";
        if (!e.context.empty()) out += "msgctxt " + quoted(e.context) + "\n";
        out += "msgid " + quoted(e.id) + "\n";
        if (!e.plural.empty()) out += "msgid_plural " + quoted(e.plural) + "\n";
        for (std::size_t i = 0; i < e.translations.size(); ++i)
            out += (e.plural.empty() ? std::string("msgstr ") : "msgstr[" + std::to_string(i) + "] ") +
                   quoted(e.translations[i]) + "\n";
        out += "\n";
    }
    return out;
}

bool sameEntries(const mq::PoFile& a, const mq::PoFile& b) {
    if (a.entries.size() != b.entries.size()) return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        const mq::PoEntry &x = a.entries[i], &y = b.entries[i];
        if (x.context != y.context || x.id != y.id || x.plural != y.plural || x.translations != y.translations ||
            x.fuzzy != y.fuzzy)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const mq::PoFile file = mq::parsePo(text);
    if (!file.error.empty()) {
        if (!file.error.starts_with("line ")) std::abort();
        return 0;
    }
    // Lines with a keyword and nothing else have no string to write back.
    const mq::PoFile again = mq::parsePo(written(file));
    if (!again.error.empty() || !sameEntries(file, again)) std::abort();
    const mq::Catalogue catalogue(file);
    for (const mq::PoEntry& e : file.entries)
        if (const std::string* t = catalogue.find(e.id)) (void)mq::fill(*t, {"a", "b"});
    return 0;
}
