// Message catalogues in the gettext .po form: each entry a msgid (the English
// text) and its msgstr (the translation). The reader takes what the usual
// tools write: comments, flags, strings continued on the next lines, the
// escapes \n \t \" \\, plural forms (chosen by the header's Plural-Forms)
// and contexts (msgctxt: the same English text translated apart by its use).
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

// A catalogue's rule for its plural forms, from the header's
// "Plural-Forms: nplurals=N; plural=EXPRESSION;": the expression is C's,
// over n, with ?: || && == != < > <= >= + - * / % ! and parentheses.
struct PluralForms {
    int count = 2;
    std::string expression = "n != 1";  // English's rule
    // The form for n: 0 to count - 1 (the last form when the rule gives more).
    std::size_t index(unsigned long n) const;
};
// The rule of a header's text, or "" in `error` with why it is none.
PluralForms parsePluralForms(std::string_view header, std::string& error);
// The value of a plural expression for n; false when it is no expression.
bool evaluatePlural(std::string_view expression, unsigned long n, unsigned long& value);

// The translations of a .po file to look texts up in: entries neither fuzzy
// nor untranslated, the header left out, each under its context and text.
class Catalogue {
public:
    Catalogue() = default;
    explicit Catalogue(const PoFile& file);
    // The translation of `id` in `context` ("" for none), or null when the
    // catalogue has none.
    const std::string* find(std::string_view id) const { return find("", id); }
    const std::string* find(std::string_view context, std::string_view id) const;
    // The form of a plural entry (msgid `id`) for n, by the catalogue's rule.
    const std::string* findPlural(std::string_view context, std::string_view id, unsigned long n) const;
    std::size_t size() const { return messages_.size(); }
    const PluralForms& plurals() const { return plurals_; }
    // Why the header's Plural-Forms could not be used ("" when it could).
    const std::string& pluralError() const { return pluralError_; }

private:
    std::map<std::string, std::vector<std::string>, std::less<>> messages_;  // context "\x04" id, as gettext keys them
    PluralForms plurals_;
    std::string pluralError_;
};

}  // namespace mq
