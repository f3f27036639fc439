/*
 * Reads .po text line by line into entries, then into a map from English text to translation. The
 * parser builds one entry at a time and remembers which keyword came last: that decides which
 * keyword may follow, and each keyword picks the string that later quoted lines add to. An entry
 * joins the list only when the next one starts or the text ends. The first error stops the
 * reading, and the entries finished before it stay in the result beside the message.
 */
#include "text/catalogue.h"

namespace mq {

namespace {

// Reads a quoted string at `pos` (at its opening quote) into `out`; false
// when it is not one.
bool readQuoted(std::string_view line, std::size_t pos, std::string& out) {
    // `out` is added to, not cleared, which is how a string continued over several lines grows;
    // after false it may hold part of the text.
    if (pos >= line.size() || line[pos] != '"') return false;
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        // Only blanks may follow the closing quote, so `"a" b` is refused.
        if (c == '"') return line.find_first_not_of(" \t\r", pos + 1) == std::string_view::npos;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++pos >= line.size()) return false;
        switch (line[pos]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            default: return false;
        }
    }
    return false;
}

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

PoFile parsePo(std::string_view text) {
    PoFile file;
    PoEntry entry;
    enum class Last { None, Context, Id, Plural, Translation } last = Last::None;
    bool fuzzyNext = false;
    // It points into `entry`, so each keyword must set it again after begin() or after adding a
    // translation, which can move the earlier ones.
    std::string* target = nullptr;  // the string a line starting with a quote continues
    auto begin = [&](int number) {
        if (last != Last::None) file.entries.push_back(std::move(entry));
        entry = PoEntry{};
        entry.line = number;
        entry.fuzzy = fuzzyNext;
        fuzzyNext = false;
    };
    std::size_t pos = 0;
    // Text ending in a newline gives one more, empty line, which is skipped; without a newline
    // `end` is the size and `pos` passes it, ending the loop.
    for (int number = 1; pos <= text.size(); ++number) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        auto fail = [&](const char* why) {
            file.error = "line " + std::to_string(number) + ": " + why;
            return file;
        };
        if (line.empty()) continue;
        if (line[0] == '#') {
            // The flag stands above its entry, so it is kept until begin() hands it on.
            if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) fuzzyNext = true;
            continue;
        }
        if (line[0] == '"') {
            if (!target) return fail("a string continues nothing");
            if (!readQuoted(line, 0, *target)) return fail("a string is not closed");
            continue;
        }
        const std::size_t space = line.find_first_of(" \t");
        const std::string_view keyword = line.substr(0, space);
        if (keyword == "msgctxt") {
            if (last != Last::None && last != Last::Translation) return fail("msgctxt follows an entry without msgstr");
            begin(number);
            last = Last::Context;
            target = &entry.context;
        } else if (keyword == "msgid") {
            if (last == Last::Id || last == Last::Plural) return fail("msgid follows msgid");
            // After msgctxt the entry is already open; a second begin() would split the context
            // from its id.
            if (last != Last::Context) begin(number);
            last = Last::Id;
            target = &entry.id;
        } else if (keyword == "msgid_plural") {
            if (last != Last::Id) return fail("msgid_plural without its msgid");
            last = Last::Plural;
            target = &entry.plural;
        } else if (keyword == "msgstr" || keyword.starts_with("msgstr[")) {
            if (last == Last::None || last == Last::Context) return fail("msgstr without its msgid");
            last = Last::Translation;
            // The number in msgstr[N] is not read: the order of the lines gives the index.
            target = &entry.translations.emplace_back();
        } else {
            return fail("an unknown keyword");
        }
        const std::size_t quote = space == std::string_view::npos ? space : line.find_first_not_of(" \t", space);
        if (quote == std::string_view::npos || !readQuoted(line, quote, *target)) return fail("a string is not closed");
    }
    // No later entry pushes the last one into the list, so its completeness is checked here.
    if (last == Last::Context || last == Last::Id || last == Last::Plural) {
        file.error = "line " + std::to_string(entry.line) + ": a msgid without msgstr";
        return file;
    }
    if (last != Last::None) file.entries.push_back(std::move(entry));
    return file;
}

Catalogue::Catalogue(const PoFile& file) {
    for (const PoEntry& e : file.entries) {
        if (e.id.empty() || e.fuzzy || e.translations.empty() || e.translations[0].empty()) continue;
        // emplace keeps the first translation when an id comes twice, even if only the contexts
        // differ.
        messages_.emplace(e.id, e.translations[0]);
    }
}

const std::string* Catalogue::find(std::string_view id) const {
    const auto it = messages_.find(id);
    return it == messages_.end() ? nullptr : &it->second;
}

}  // namespace mq
