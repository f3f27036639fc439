/*
 * Turns the text of a gettext .po file into lookups of translated strings, plural forms included.
 * parsePo splits the text into entries and stops at the first malformed line with an error that
 * names it. The Catalogue constructor takes the plural rule from the header entry and files the
 * finished translations under context and id. find reads that table directly, while findPlural
 * first asks the plural rule which form fits n. The rule is kept as text and evaluated afresh for
 * each lookup by a small recursive descent parser.
 */
#include "text/catalogue.h"

#include <algorithm>

namespace mq {

namespace {

// Reads a quoted string at `pos` (at its opening quote) into `out`; false
// when it is not one.
bool readQuoted(std::string_view line, std::size_t pos, std::string& out) {
    // Text is appended to `out`, never assigned, which is what lets a string run over several
    // lines. After a false result `out` may hold the part read before the fault.
    if (pos >= line.size() || line[pos] != '"') return false;
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        // Only blanks may follow the closing quote, so "a" b is refused.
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
    // Without this return a blank line would reach substr with npos as its start, which throws.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

PoFile parsePo(std::string_view text) {
    PoFile file;
    PoEntry entry;
    enum class Last { None, Context, Id, Plural, Translation } last = Last::None;
    bool fuzzyNext = false;
    std::string* target = nullptr;  // the string a line starting with a quote continues
    // Starts a new entry and stores the one before it, if any. A fuzzy mark seen in the comments
    // above goes to this entry and is then used up, so it can't reach the next one.
    auto begin = [&](int number) {
        if (last != Last::None) file.entries.push_back(std::move(entry));
        entry = PoEntry{};
        entry.line = number;
        entry.fuzzy = fuzzyNext;
        fuzzyNext = false;
    };
    std::size_t pos = 0;
    // With `<=` a text without a final newline still has its last line read: end becomes the size,
    // pos one more, and the loop stops.
    for (int number = 1; pos <= text.size(); ++number) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        auto fail = [&](const char* why) {
            // The entries completed before the fault stay in the returned file, so a caller has to
            // look at `error` and not at whether entries came back.
            file.error = "line " + std::to_string(number) + ": " + why;
            return file;
        };
        if (line.empty()) continue;
        if (line[0] == '#') {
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
            // After msgctxt the entry is already open, and a second begin would store it half
            // filled and lose its context here.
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
            // Forms are kept in the order their lines come; the number in msgstr[1] is not read.
            // Growing the vector may move its strings, so target is set anew with each form.
            target = &entry.translations.emplace_back();
        } else {
            return fail("an unknown keyword");
        }
        const std::size_t quote = space == std::string_view::npos ? space : line.find_first_not_of(" \t", space);
        if (quote == std::string_view::npos || !readQuoted(line, quote, *target)) return fail("a string is not closed");
    }
    // An entry is complete only once a msgstr was seen, so a text that ends earlier is an error,
    // reported at the line where the entry began.
    if (last == Last::Context || last == Last::Id || last == Last::Plural) {
        file.error = "line " + std::to_string(entry.line) + ": a msgid without msgstr";
        return file;
    }
    // begin stores an entry only when the next one starts, so the last is stored here.
    if (last != Last::None) file.entries.push_back(std::move(entry));
    return file;
}

namespace {

// Recursive descent over a plural expression; every value is unsigned, as in
// gettext, and a division by zero makes the expression none.
class PluralParser {
public:
    PluralParser(std::string_view text, unsigned long n) : text_(text), n_(n) {}
    bool run(unsigned long& value) {
        value = ternary();
        skip();
        // Text left over after a full expression fails it: "n 1" reads n and stops before the 1.
        return ok_ && pos_ == text_.size();
    }

private:
    void skip() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n')) ++pos_;
    }
    bool take(std::string_view op) {
        skip();
        if (text_.substr(pos_, op.size()) != op) return false;
        // "<" is not the start of "<=", "!" not of "!=".
        if (op.size() == 1 && (op == "<" || op == ">" || op == "!") && pos_ + 1 < text_.size() &&
            text_[pos_ + 1] == '=')
            return false;
        pos_ += op.size();
        return true;
    }
    // Both branches are read whatever the condition, since the position has to move past them. A
    // division by zero in the branch not chosen therefore fails the whole expression too.
    unsigned long ternary() {
        const unsigned long c = logicalOr();
        if (!take("?")) return c;
        const unsigned long a = ternary();
        if (!take(":")) ok_ = false;
        const unsigned long b = ternary();
        return c ? a : b;
    }
    unsigned long logicalOr() {
        // In the loop below the right side is called before v is tested; the other way round, ||
        // would skip the call when v is 1 and leave the operand unread. logicalAnd does the same
        // for a v of 0.
        unsigned long v = logicalAnd();
        while (take("||")) v = (logicalAnd() || v) ? 1 : 0;
        return v;
    }
    unsigned long logicalAnd() {
        unsigned long v = equality();
        while (take("&&")) v = (equality() && v) ? 1 : 0;
        return v;
    }
    unsigned long equality() {
        unsigned long v = relation();
        for (;;) {
            if (take("==")) v = v == relation();
            else if (take("!=")) v = v != relation();
            else return v;
        }
    }
    unsigned long relation() {
        unsigned long v = sum();
        for (;;) {
            if (take("<=")) v = v <= sum();
            else if (take(">=")) v = v >= sum();
            else if (take("<")) v = v < sum();
            else if (take(">")) v = v > sum();
            else return v;
        }
    }
    unsigned long sum() {
        // Unsigned values wrap below zero: with n = 1, n-2 is a huge number, so n-2<3 is false.
        unsigned long v = product();
        for (;;) {
            if (take("+")) v += product();
            else if (take("-")) v -= product();
            else return v;
        }
    }
    unsigned long product() {
        unsigned long v = unary();
        for (;;) {
            const bool div = take("/"), mod = !div && take("%");
            if (!div && !mod && !take("*")) return v;
            const unsigned long r = unary();
            if ((div || mod) && r == 0) {
                ok_ = false;
                return 0;
            }
            v = div ? v / r : mod ? v % r : v * r;
        }
    }
    unsigned long unary() {
        if (take("!")) return !unary();
        skip();
        if (take("(")) {
            const unsigned long v = ternary();
            if (!take(")")) ok_ = false;
            return v;
        }
        if (pos_ < text_.size() && text_[pos_] == 'n') {
            ++pos_;
            return n_;
        }
        if (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            unsigned long v = 0;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') v = 10 * v + (text_[pos_++] - '0');
            return v;
        }
        // Nothing is consumed here, yet the callers' loops still end, because they go on only
        // after an operator was taken.
        ok_ = false;
        return 0;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    unsigned long n_;
    bool ok_ = true;
};

}  // namespace

bool evaluatePlural(std::string_view expression, unsigned long n, unsigned long& value) {
    return PluralParser(expression, n).run(value);
}

std::size_t PluralForms::index(unsigned long n) const {
    unsigned long v = 0;
    // A failed evaluation leaves a meaningless number in v, so it is replaced by the rule of two
    // forms: 0 for n = 1, otherwise 1. The next line holds the result to the last form, so with a
    // count of 2 a value of 5 gives 1.
    if (!evaluatePlural(expression, n, v)) v = n != 1;
    return static_cast<std::size_t>(std::min<unsigned long>(v, static_cast<unsigned long>(count - 1)));
}

// Expects `error` to be empty on entry, since text already in it makes the default rule come back.
// For "nplurals=3; plural=n==1 ? 0 : n<5 ? 1 : 2;" the count is 3 and index(3) gives 1.
PluralForms parsePluralForms(std::string_view header, std::string& error) {
    PluralForms rule;
    constexpr std::string_view field = "Plural-Forms:";
    const auto at = header.find(field);
    if (at == std::string_view::npos) {
        error = "the header has no Plural-Forms";
        return rule;
    }
    std::string_view line = header.substr(at + field.size());
    line = line.substr(0, line.find('\n'));
    // The search for "plural=" can't hit "nplurals=", where an s stands before the equals sign.
    const auto counted = line.find("nplurals="), plural = line.find("plural=", counted + 1);
    if (counted == std::string_view::npos || plural == std::string_view::npos) {
        error = "Plural-Forms lacks nplurals= or plural=";
        return rule;
    }
    int count = 0;
    for (std::size_t i = counted + 9; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        count = std::min(10 * count + (line[i] - '0'), 100);  // any count over 6 is refused below
    std::string_view expression = line.substr(plural + 7);
    expression = expression.substr(0, expression.find(';'));
    unsigned long probe = 0;
    if (count < 1 || count > 6) error = "nplurals is not 1 to 6";
    else if (!evaluatePlural(expression, 0, probe)) error = "plural= is no expression of n";
    if (!error.empty()) return rule;
    rule.count = count;
    rule.expression = std::string(trimmed(expression));
    return rule;
}

Catalogue::Catalogue(const PoFile& file) {
    for (const PoEntry& e : file.entries) {
        // The header is the entry with neither id nor context. It is handled before the fuzzy
        // test, so a header marked fuzzy still gives the plural rule.
        if (e.id.empty() && e.context.empty() && !e.translations.empty()) {
            plurals_ = parsePluralForms(e.translations[0], pluralError_);
            continue;
        }
        // One empty form drops the whole entry, so a stored message has at least one form and none
        // is empty. find and findPlural rely on that when they take element 0 and size() - 1.
        if (e.id.empty() || e.fuzzy || e.translations.empty() ||
            std::any_of(e.translations.begin(), e.translations.end(), [](const std::string& t) { return t.empty(); }))
            continue;
        // The \x04 keeps context and id apart, so "ab" with "c" and "a" with "bc" are different
        // keys. Of two entries with the same key the first stays.
        messages_.emplace(e.context + '\x04' + e.id, e.translations);
    }
}

const std::string* Catalogue::find(std::string_view context, std::string_view id) const {
    const auto it = messages_.find(std::string(context) + '\x04' + std::string(id));
    return it == messages_.end() ? nullptr : &it->second[0];
}

const std::string* Catalogue::findPlural(std::string_view context, std::string_view id, unsigned long n) const {
    const auto it = messages_.find(std::string(context) + '\x04' + std::string(id));
    if (it == messages_.end()) return nullptr;
    // An entry may have fewer forms than the header's count: index 2 with two forms stored gives
    // the second.
    return &it->second[std::min(plurals_.index(n), it->second.size() - 1)];
}

}  // namespace mq
