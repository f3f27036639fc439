/*
 * Keeps one process-wide catalogue and looks the English texts up in it. pickLanguage only chooses
 * a code; useLanguage parses that code's built-in .po text into the shared state, which tr, trc
 * and trn then read, falling back to the English they were given. Until useLanguage is called the
 * state is English with an empty catalogue. fill works apart from that state, on a text already
 * translated.
 */
#include "text/language.h"

#include <map>

#include "text/builtin_catalogues.h"
#include "text/catalogue.h"
#include "text/utf8.h"

namespace mq {

namespace {

struct Loaded {
    std::string code = "en";
    Catalogue catalogue;
};

Loaded& current() {
    static Loaded loaded;
    return loaded;
}

std::string_view builtInPo(std::string_view code) {
    for (std::size_t i = 0; i < BuiltInCatalogueCount; ++i)
        if (BuiltInCatalogues[i].code == code) return BuiltInCatalogues[i].po;
    return {};
}

// A code whose built-in text is empty counts as unknown, just like one that is not in the table.
bool known(std::string_view code) { return code == "en" || !builtInPo(code).empty(); }

// "de" of "de_DE.UTF-8@euro" or "de-AT", in small letters.
std::string languagePart(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        code += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return code;
}

}  // namespace

std::vector<std::string> knownLanguages() {
    std::vector<std::string> codes = {"en"};
    for (std::size_t i = 0; i < BuiltInCatalogueCount; ++i) codes.emplace_back(BuiltInCatalogues[i].code);
    return codes;
}

std::string languageName(std::string_view code) {
    if (code == "en") return "English";
    const PoFile file = parsePo(builtInPo(code));
    for (const PoEntry& e : file.entries) {
        if (!e.id.empty() || e.translations.empty()) continue;
        const std::string_view header = e.translations[0];
        constexpr std::string_view field = "X-Language-Name: ";
        const auto at = header.find(field);
        if (at == std::string_view::npos) break;
        const auto end = header.find('\n', at);
        // With "X-Language-Name: Deutsch\n" at 0 the field takes 17 characters and the newline is
        // at 24, so 24 - 0 - 17 = 7 are kept. Without a newline the count stays npos, which takes
        // the rest.
        return std::string(
            header.substr(at + field.size(), end == std::string_view::npos ? end : end - at - field.size()));
    }
    return std::string(code);
}

std::string pickLanguage(std::string_view preferences, std::string_view setting) {
    if (known(setting)) return std::string(setting);
    for (std::size_t pos = 0; pos <= preferences.size();) {
        std::size_t end = preferences.find(':', pos);
        if (end == std::string_view::npos) end = preferences.size();
        const std::string_view locale = preferences.substr(pos, end - pos);
        pos = end + 1;
        if (locale.empty()) continue;
        // Tested before languagePart, which would turn "C.UTF-8" into the unknown code "c" and let
        // a later preference win.
        if (locale == "C" || locale.starts_with("C.") || locale == "POSIX") return "en";
        if (const std::string code = languagePart(locale); known(code)) return code;
    }
    return "en";
}

void useLanguage(std::string_view code) {
    Loaded& l = current();
    if (l.code == code) return;
    // Set before the next line, which reads l.code: an unknown code has become "en" by then and
    // gets the empty catalogue.
    l.code = known(code) ? std::string(code) : "en";
    l.catalogue = l.code == "en" ? Catalogue{} : Catalogue(parsePo(builtInPo(l.code)));
}

const std::string& currentLanguage() { return current().code; }

std::string tr(std::string_view english) {
    if (const std::string* t = current().catalogue.find(english)) return *t;
    return std::string(english);
}

std::string trc(std::string_view context, std::string_view english) {
    if (const std::string* t = current().catalogue.find(context, english)) return *t;
    return std::string(english);
}

std::string trn(std::string_view singular, std::string_view plural, unsigned long n) {
    // The catalogue is keyed by the singular alone; `plural` serves only the English fallback.
    if (const std::string* t = current().catalogue.findPlural("", singular, n)) return *t;
    // English's own rule, as a catalogue without the entry has it.
    return std::string(PluralForms{}.index(n) == 0 ? singular : plural);
}

std::string trCp437(std::string_view english) { return cp437FromUtf8(tr(english)); }

// Goes over the pattern once, so a "{1}" inside an inserted value is not replaced again. A
// placeholder without a value stays as written: "{3}" with two values, or "{10}", whose third
// character is no brace.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' &&
            pattern[i + 2] == '}') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < values.size()) {
                out += values.begin()[n];
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace mq
