// Message catalogues in the gettext .po form: each entry a msgid (the English
// text) and its msgstr (the translation). The reader takes what the usual
// tools write: comments, flags, strings continued on the next lines, the
// escapes \n \t \" \\, plural forms (read, the first form used) and contexts.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mq {

struct PoEntry {
    std::string context;                    // msgctxt, "" for none
    std::string id;                         // msgid
    std::string plural;                     // msgid_plural, "" for none
    std::vector<std::string> translations;  // msgstr, or msgstr[0], msgstr[1], ...
    bool fuzzy = false;                     // "#, fuzzy": a guess not yet checked, not used
    int line = 0;                           // where the entry starts, for messages
};

struct PoFile {
    std::vector<PoEntry> entries;  // the header (msgid "") included
    std::string error;             // "" when the whole file read; else "line N: why"
};

PoFile parsePo(std::string_view text);

// The translations of a .po file to look texts up in: entries neither fuzzy
// nor untranslated, the header left out.
class Catalogue {
public:
    Catalogue() = default;
    explicit Catalogue(const PoFile& file);
    // The translation of `id`, or null when the catalogue has none.
    const std::string* find(std::string_view id) const;
    std::size_t size() const { return messages_.size(); }

private:
    std::map<std::string, std::string, std::less<>> messages_;
};

}  // namespace mq
