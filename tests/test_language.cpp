/*
 * Checks the translation layer from the catalogue parser up to the texts that players and teachers
 * read. Helpers scan the source tree and the gettext template as plain text, so the texts wrapped
 * in code, the template and the catalogues can be compared as sets of ids. Small inputs written in
 * place test parsing, plural rules and language choice, while the real catalogues are read for
 * coverage, report wording and font checks. The language in use is state shared by the lookups, so
 * a test that switches it must leave English behind for the expectations that follow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/content_files.h"
#include "text/cp437.h"
#include "devices/font.h"
#include "report/playlog.h"
#include "report/report_files.h"
#include "report/results.h"
#include "text/catalogue.h"
#include "text/language.h"
#include "text/page_texts.h"
#include "text/utf8.h"

namespace mq {

namespace {

// Reads in binary so that bytes and line ends arrive unchanged, which the UTF-8 check and the
// split at blank lines rely on. A file that cannot be opened gives an empty string and no error
// here, so it is the caller's checks that have to notice.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The build must define MQ_SOURCE_DIR, and the source tree must still be there when the tests run,
// because code and catalogues are read from it at run time.
const std::filesystem::path SourceDir = MQ_SOURCE_DIR;

// The texts the code wraps for translation: the string literals (adjacent
// ones joined) opening a call of tr, trCp437, trCp437Fill, N_ or trn, and the
// second argument of trc (its first is the context).
std::set<std::string> wrappedTexts(const std::string& code) {
    std::set<std::string> out;
    // Each name includes its opening parenthesis, so "tr(" does not match inside "trc(" or
    // "trCp437(" and each function is searched for on its own.
    for (const std::string name : {"tr(", "trCp437(", "trCp437Fill(", "N_(", "trn(", "trc("}) {
        for (std::size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
            // A letter, digit or underscore just before the match means it is the tail of a longer
            // name: "str(" contains "tr(" but is no translation call.
            if (at > 0 && (std::isalnum(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == '_')) continue;
            std::size_t i = at + name.size();
            // Appends to text and moves the shared position i past what it read. It returns false
            // when no quote comes next, which is how declarations such as tr(const ...) and calls
            // with a variable are passed over.
            auto literal = [&](std::string& text) {
                bool any = false;
                for (;;) {
                    while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
                    if (i >= code.size() || code[i] != '"') break;
                    any = true;
                    // The first ++i steps over the opening quote, and the loop stops on the
                    // closing one without consuming it.
                    for (++i; i < code.size() && code[i] != '"'; ++i) {
                        if (code[i] != '\\') {
                            text += code[i];
                            continue;
                        }
                        const char e = code[++i];
                        text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    }
                    // Steps past the closing quote, so the next turn can join a neighbouring
                    // literal: "ab" "cd" yields abcd.
                    ++i;
                }
                return any;
            };
            std::string text;
            if (!literal(text)) continue;
            if (name == "trc(") {
                while (i < code.size() && (std::isspace(static_cast<unsigned char>(code[i])) || code[i] == ',')) ++i;
                // The first literal was the context. Since literal() appends, the text has to be
                // emptied or the context would end up in front of the id.
                text.clear();
                if (!literal(text)) continue;
            }
            out.insert(text);
        }
    }
    return out;
}

// The ids of the template's entries found only in packaging/ (the desktop
// entry's and the software centre's texts).
std::set<std::string> packagingIds(const std::string& pot) {
    std::set<std::string> out;
    for (std::size_t at = 0; at < pot.size();) {
        // Entries of a template are separated by blank lines, so each block between two of them is
        // one entry with its reference comments. For the last block end is the text's size, and at
        // = end + 2 then ends the loop.
        std::size_t end = pot.find("\n\n", at);
        if (end == std::string::npos) end = pot.size();
        const std::string block = pot.substr(at, end - at);
        at = end + 2;
        // An entry that src/ or tools/ refers to as well is left out, because the scan of the code
        // has to account for that one.
        if (block.find("#: packaging/") == std::string::npos || block.find("#: src/") != std::string::npos ||
            block.find("#: tools/") != std::string::npos)
            continue;
        for (const PoEntry& e : parsePo(block).entries) out.insert(e.id);
    }
    return out;
}

// Collects ids without their contexts, so one id used under two contexts counts once. The header,
// whose id is empty, is left out.
std::set<std::string> ids(const PoFile& file) {
    std::set<std::string> out;
    for (const PoEntry& e : file.entries)
        if (!e.id.empty()) out.insert(e.id);
    return out;
}

// The {1}, {2}, ... of a text, in order of their numbers.
std::set<std::string> placeholders(const std::string& text) {
    std::set<std::string> out;
    // Writing the bound as i + 2 < size keeps it right for texts shorter than three characters,
    // where size - 2 would wrap around. Only {1} to {9} match, and the set ignores position and
    // repetition: "{2} of {1}" and "{1}: {2}" give the same result.
    for (std::size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '{' && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}')
            out.insert(text.substr(i, 3));
    return out;
}

// Puts English back whatever a test switched to.
struct InLanguage {
    // Needs a named local variable: the language lasts until the end of the enclosing block, and
    // the destructor also runs when a failed ASSERT leaves the test early. A nameless temporary
    // would switch back at once.
    explicit InLanguage(const char* code) { useLanguage(code); }
    ~InLanguage() { useLanguage("en"); }
};

}  // namespace

TEST(Catalogue, ReadsWhatTheGettextToolsWrite) {
    const PoFile file = parsePo(
        "# a comment\n"
        "msgid \"\"\n"
        "msgstr \"Language: de\\n\"\n"
        "\n"
        "#: src/menu/a.cpp\n"
        "msgid \"\"\n"
        "\"two \\\"lines\\\"\\n\"\n"
        "\"and a \\\\ tab\\t\"\n"
        "msgstr \"zwei\\n\"\n"
        "\"Zeilen\"\n"
        "\n"
        "#, fuzzy\n"
        "msgid \"guess\"\n"
        "msgstr \"Vermutung\"\n"
        "\n"
        "msgid \"empty\"\n"
        "msgstr \"\"\n"
        "\n"
        "msgctxt \"menu\"\n"
        "msgid \"one file\"\n"
        "msgid_plural \"{1} files\"\n"
        "msgstr[0] \"eine Datei\"\n"
        "msgstr[1] \"{1} Dateien\"\n"
        "#~ msgid \"gone\"\n"
        "#~ msgstr \"weg\"\n");
    ASSERT_EQ(file.error, "");
    // The five are the header, the two-line text, "guess", "empty" and "one file". The lines
    // starting with #~ are obsolete entries and add none.
    ASSERT_EQ(file.entries.size(), 5u);
    EXPECT_EQ(file.entries[1].id, "two \"lines\"\nand a \\ tab\t");
    EXPECT_EQ(file.entries[1].line, 6);
    EXPECT_TRUE(file.entries[2].fuzzy);
    // The fuzzy mark holds for the one entry that follows it and must not carry over to the next.
    EXPECT_FALSE(file.entries[3].fuzzy);
    EXPECT_EQ(file.entries[4].context, "menu");
    EXPECT_EQ(file.entries[4].plural, "{1} files");
    EXPECT_EQ(file.entries[4].translations, (std::vector<std::string>{"eine Datei", "{1} Dateien"}));

    // The header, fuzzy guesses and empty translations are not used.
    const Catalogue c(file);
    // The two left are the two-line text and "one file"; find gives null for the others, so a
    // lookup never shows an unconfirmed guess.
    EXPECT_EQ(c.size(), 2u);
    ASSERT_NE(c.find("two \"lines\"\nand a \\ tab\t"), nullptr);
    EXPECT_EQ(*c.find("two \"lines\"\nand a \\ tab\t"), "zwei\nZeilen");
    EXPECT_EQ(c.find("guess"), nullptr);
    EXPECT_EQ(c.find("empty"), nullptr);
    EXPECT_EQ(c.find(""), nullptr);
}

// Plural forms by each catalogue's own rule, and texts told apart by their context.
TEST(Catalogue, ChoosesPluralFormsByItsRuleAndTextsByTheirContext) {
    struct Rule {
        const char* header;
        // Rules with an error still list forms, 0 for n = 1 and 1 for n = 2: a header that cannot
        // be used falls back to the English rule, so lookups keep working.
        std::vector<std::pair<unsigned long, std::size_t>> forms;  // n, form
        const char* error;
    };
    // In the three-form rule, 22 gives form 1, since 22 % 10 is 2 and 22 % 100 is at least 20. For
    // 12 the last digit is also 2, but 12 is neither below 10 nor at least 20, so it gets form 2.
    const std::vector<Rule> rules = {
        {"Plural-Forms: nplurals=2; plural=(n != 1);\n", {{0, 1}, {1, 0}, {2, 1}}, ""},
        {"Plural-Forms: nplurals=2; plural=(n > 1);\n", {{0, 0}, {1, 0}, {2, 1}}, ""},  // French
        {"Plural-Forms: nplurals=1; plural=0;\n", {{0, 0}, {7, 0}}, ""},
        // Three forms: one, few (2-4 but not 12-14), many.
        {"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n",
         {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {12, 2}, {22, 1}, {25, 2}, {0, 2}},
         ""},
        {"Plural-Forms: nplurals=2; plural=!(n <= 1);\n", {{1, 0}, {2, 1}}, ""},
        {"Language: de\n", {{1, 0}, {2, 1}}, "the header has no Plural-Forms"},
        {"Plural-Forms: nplurals=2; plural=(n != );\n", {{1, 0}, {2, 1}}, "plural= is no expression of n"},
        {"Plural-Forms: nplurals=2; plural=n % 0;\n", {{1, 0}, {2, 1}}, "plural= is no expression of n"},
        {"Plural-Forms: nplurals=0; plural=0;\n", {{1, 0}, {2, 1}}, "nplurals is not 1 to 6"},
        // A count past int's range is refused, not overflowed.
        {"Plural-Forms: nplurals=27777777777777777777; plural=0;\n", {{1, 0}, {2, 1}}, "nplurals is not 1 to 6"},
    };
    for (const Rule& r : rules) {
        std::string error;
        const PluralForms rule = parsePluralForms(r.header, error);
        EXPECT_EQ(error, r.error) << r.header;
        for (const auto& [n, form] : r.forms) EXPECT_EQ(rule.index(n), form) << r.header << " n=" << n;
    }

    // Here n = 1 takes form 0, 3 is below 5 and takes form 1, and 5 takes form 2. "YN" stands in
    // the file twice, once with a context and once without, and both must stay separate entries.
    const Catalogue c(
        parsePo("msgid \"\"\n"
                "msgstr \"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n<5 ? 1 : 2);\\n\"\n"
                "\n"
                "msgid \"{1} file\"\n"
                "msgid_plural \"{1} files\"\n"
                "msgstr[0] \"one\"\n"
                "msgstr[1] \"few\"\n"
                "msgstr[2] \"many\"\n"
                "\n"
                "msgctxt \"yes and no keys\"\n"
                "msgid \"YN\"\n"
                "msgstr \"JN\"\n"
                "\n"
                "msgid \"YN\"\n"
                "msgstr \"yes-no\"\n"));
    EXPECT_EQ(*c.findPlural("", "{1} file", 1), "one");
    EXPECT_EQ(*c.findPlural("", "{1} file", 3), "few");
    EXPECT_EQ(*c.findPlural("", "{1} file", 5), "many");
    EXPECT_EQ(*c.find("yes and no keys", "YN"), "JN");
    EXPECT_EQ(*c.find("YN"), "yes-no");
    // An unknown context finds nothing; it does not fall back to the entry without a context.
    EXPECT_EQ(c.find("other", "YN"), nullptr);

    // The programs' lookups: English's own rule without a translation.
    EXPECT_EQ(trn("{1} game", "{1} games", 1), "{1} game");
    // trn only chooses the form. The {1} is still in the result, and putting the number in is a
    // separate step.
    EXPECT_EQ(trn("{1} game", "{1} games", 0), "{1} games");
    InLanguage french("fr");
    EXPECT_EQ(trn("{1} game", "{1} games", 0), "{1} partie");  // French's singular takes 0 too
    EXPECT_EQ(trn("{1} game", "{1} games", 2), "{1} parties");
    EXPECT_EQ(trc("yes and no keys", "YN"), "ON");
}

TEST(Catalogue, RefusesBrokenFilesWithTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"msgid \"a\"\nmsgstr \"b\n", "line 2: a string is not closed"},
        {"msgid \"a\"\nmsgstr \"b\" x\n", "line 2: a string is not closed"},
        {"msgid \"a\"\nmsgstr \"\\q\"\n", "line 2: a string is not closed"},
        {"\"stray\"\n", "line 1: a string continues nothing"},
        {"msgstr \"b\"\n", "line 1: msgstr without its msgid"},
        {"msgid \"a\"\nmsgid \"b\"\nmsgstr \"\"\n", "line 2: msgid follows msgid"},
        {"msgid \"a\"\nmsgtext \"b\"\n", "line 2: an unknown keyword"},
        {"msgctxt \"a\"\nmsgctxt \"b\"\nmsgid \"c\"\nmsgstr \"\"\n", "line 2: msgctxt follows an entry without msgstr"},
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\n", "line 4: a msgid without msgstr"},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(parsePo(text).error, error) << text;
}

TEST(Language, ComesFromTheSettingOrTheSystemsFirstKnownLanguage) {
    struct Case {
        const char* preferences;
        const char* setting;
        const char* language;
    };
    // Preferences are a colon-separated list tried from the left, where case, territory, encoding
    // and modifier do not matter. "it_IT:de_DE:en" gives de because Italian has no texts, but
    // "C.UTF-8:de_DE" stops at C and gives en.
    const Case cases[] = {
        {"de_DE.UTF-8", "", "de"},
        {"de-AT", "", "de"},  // the browser's form
        {"DE_ch.ISO-8859-1@euro", "", "de"},
        {"it_IT:de_DE:en", "", "de"},  // LANGUAGE's list: the first with texts
        {"fr_CA.UTF-8", "", "fr"},
        {"es-MX", "", "es"},
        {"en_GB:de_DE", "", "en"},
        {"C.UTF-8:de_DE", "", "en"},  // the C locale means English
        {"POSIX", "", "en"},
        {"", "", "en"},
        {"xx", "", "en"},
        {"de_DE", "en", "en"},  // the menu's setting wins
        {"en_US", "de", "de"},
        {"de_DE", "xx", "de"},  // a setting without texts is the system's
    };
    for (const Case& c : cases)
        EXPECT_EQ(pickLanguage(c.preferences, c.setting), c.language) << c.preferences << " / " << c.setting;
}

TEST(Language, TranslatesAndFillsInAnyOrder) {
    EXPECT_EQ(tr("Quit"), "Quit");
    {
        InLanguage german("de");
        EXPECT_EQ(currentLanguage(), "de");
        EXPECT_EQ(tr("Quit"), "Beenden");
        // A text without a translation comes back unchanged, so a gap in a catalogue shows English
        // and not an empty string.
        EXPECT_EQ(tr("a text nobody translated"), "a text nobody translated");
        EXPECT_EQ(languageName("de"), "Deutsch");
    }
    // The guard above has gone out of scope, so this checks that English is really back.
    EXPECT_EQ(tr("Quit"), "Quit");
    // An unknown code selects English and does not keep the language used before.
    useLanguage("xx");
    EXPECT_EQ(currentLanguage(), "en");
    // A place without a matching argument stays as written: two arguments leave {3} alone, and {x}
    // is no number.
    EXPECT_EQ(fill("{2} of {1}, {3}", {"a", "b"}), "b of a, {3}");
    EXPECT_EQ(fill("{1}{1} {x}", {"ab"}), "abab {x}");
}

// The browser page's own texts come from the catalogues, in the language in use.
TEST(Language, ThePagesTextsFollowTheLanguageInUse) {
    // The English text is the key in each language and only the value changes, so in English key
    // and value are the same.
    EXPECT_NE(pageTextsJson().find("{\"lang\":\"en\",\"texts\":{\"Full screen\":\"Full screen\","), std::string::npos);
    InLanguage german("de");
    const std::string json = pageTextsJson();
    EXPECT_NE(json.find("{\"lang\":\"de\","), std::string::npos) << json;
    EXPECT_NE(json.find("\"Load files\":\"Dateien laden\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"The game folder's files and the play logs as one zip file\":\"Die Dateien"),
              std::string::npos)
        << json;
}

// The template holds exactly the texts the code wraps, and every catalogue
// translates each of them, keeping their {N} places.
TEST(Language, CataloguesCoverEveryWrappedText) {
    std::set<std::string> wrapped;
    for (const char* folder : {"src", "tools"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceDir / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            for (const std::string& t : wrappedTexts(readText(entry.path()))) wrapped.insert(t);
        }
    const std::string potText = readText(SourceDir / "po" / "mazequiz.pot");
    const PoFile pot = parsePo(potText);
    ASSERT_EQ(pot.error, "");
    const std::set<std::string> templateIds = ids(pot), packaging = packagingIds(potText);
    // Guards the helper itself: if the template's reference comments looked different,
    // packagingIds could return nothing and the comparison below would blame the wrong texts.
    EXPECT_TRUE(packaging.count("Maze game with a matching quiz"))
        << "the desktop entry's texts are not in the template";
    for (const std::string& t : wrapped)
        EXPECT_TRUE(templateIds.count(t)) << "not in po/mazequiz.pot (run po/update.sh): " << t;
    // This is the opposite direction of the loop above; together they make the template equal to
    // the wrapped texts plus the packaging ones.
    for (const std::string& t : templateIds)
        EXPECT_TRUE(wrapped.count(t) || packaging.count(t)) << "no longer in the code: " << t;

    for (const std::string& code : knownLanguages()) {
        if (code == "en") continue;
        const PoFile po = parsePo(readText(SourceDir / "po" / (code + ".po")));
        ASSERT_EQ(po.error, "") << code;
        const Catalogue catalogue(po);
        EXPECT_EQ(catalogue.pluralError(), "") << code;
        for (const PoEntry& e : po.entries)
            if (!e.plural.empty())
                EXPECT_EQ(static_cast<int>(e.translations.size()), catalogue.plurals().count) << code << ": " << e.id;
        for (const std::string& id : templateIds) {
            // find needs the context as well as the id, and templateIds holds ids alone, so the
            // context is taken from the template's entry.
            const PoEntry* entry = nullptr;
            for (const PoEntry& e : pot.entries)
                if (e.id == id) entry = &e;
            // The lookup goes through Catalogue and not through the file's entries, so a fuzzy or
            // empty translation counts as missing.
            const std::string* t = catalogue.find(entry ? entry->context : "", id);
            if (!t) {
                ADD_FAILURE() << code << ".po does not translate: " << id;
                continue;
            }
            EXPECT_EQ(placeholders(*t), placeholders(id)) << code << ": " << *t;
            // A menu's help row names its keys; it has the bottom row's 39 columns.
            const bool helpRow = id.find('\n') == std::string::npos && id.size() <= 39 &&
                                 (id.find("Esc:") != std::string::npos || id.find("Enter:") != std::string::npos);
            if (helpRow) {
                // Width is measured after conversion to the game's character set, where a
                // character takes one byte and one column. In UTF-8 a letter such as ü has two
                // bytes, and a row that fits could seem too long.
                EXPECT_LE(cp437FromUtf8(*t).size(), 39u) << code << ": " << *t;
            }
        }
        // Compares the file's own ids with the template's, which also finds entries left over from
        // texts that are gone.
        EXPECT_EQ(ids(po), templateIds) << code << ".po has texts the template has not";
    }
}

// The report's page and CSV follow the language in use; English stays as
// it always was.
TEST(Language, TheReportSpeaksTheLanguageInUse) {
    // The log has a game start with an empty player name, one question answered wrongly, and a
    // third line that is no JSON, so the tally holds one game, one mistake and one note.
    const std::string log =
        "{\"t\":1,\"event\":\"game_start\",\"log_version\":2,\"player\":\"\",\"date\":\"2026-03-04\","
        "\"time\":\"09:00:00\",\"topic\":0,\"title\":\"Tiere\",\"skill\":1,\"chaser_style\":1,\"lives\":3,"
        "\"quiz_mode\":0}\n"
        "{\"t\":9,\"event\":\"question\",\"prize\":1,\"left_entry\":1,\"left_word\":\"Hund\",\"right_entry\":1,"
        "\"right_word\":\"Welpe\",\"together\":true,\"answer_together\":false,\"correct\":false,\"points\":0}\n"
        "not a line\n";
    report::LogTally read;
    report::readPlayLog(log, "a.jsonl", read);
    read.logs = 1;
    // The results are summed up once and rendered in both languages, so the page and the CSV have
    // to choose their words when they are written, not when the log is read.
    const report::Results results = report::summarize(read);
    const report::ReportInfo info{1, "", read.notes, read.notesTotal};
    const std::string english = report::reportHtml(results, info);
    EXPECT_NE(english.find("<html lang=\"en\">"), std::string::npos);
    EXPECT_NE(english.find("1 game of 1 player, every date; from 1 log."), std::string::npos) << english;
    InLanguage german("de");
    const std::string html = report::reportHtml(results, info);
    for (const char* text :
         {"<html lang=\"de\">", "<h1>mazequiz-Ergebnisse</h1>", "1 Spiel von 1 Spieler, alle Tage; aus 1 Protokoll.",
          "<th>Gehören zusammen</th>", "<td>(kein Name)</td>", "<td>ja</td>"})
        EXPECT_NE(html.find(text), std::string::npos) << text << "\n" << html;
    // The file starts with the UTF-8 byte order mark and ends its rows with \r\n. The last two
    // fields are asked and wrong, both 1 for the single question with "correct":false.
    EXPECT_EQ(
        report::reportCsv(results),
        "\xEF\xBB\xBF"
        "datum,spieler,thema,titel,linker_eintrag,linkes_wort,rechter_eintrag,rechtes_wort,zusammen,gefragt,falsch\r\n"
        "\"2026-03-04\",\"(kein Name)\",0,\"Tiere\",1,\"Hund\",1,\"Welpe\",ja,1,1\r\n");
    // Notes get their wording while the log is read, so the log is read again under German; the
    // notes in the first tally were made in English.
    report::LogTally again;
    report::readPlayLog(log, "a.jsonl", again);
    EXPECT_EQ(again.notes, std::vector<std::string>{"a.jsonl:3: keine Zeile eines Spielprotokolls, weggelassen"});
}

// The checks the menu shows are in the game's character set, the words they
// name kept as they are.
TEST(Language, ChecksSpeakInTheGamesCharacters) {
    InLanguage german("de");
    WordListData list;
    Entry e;
    // Sixteen characters is one more than the limit of 15, the shortest word that must be refused.
    e.word[0] = std::string(16, 'x');
    e.word[1] = "K\x84se";  // in the game's characters
    list.entries.push_back(e);
    EXPECT_EQ(checkWordList(list), cp437FromUtf8("Eintrag 1: linkes Wort ist länger als 15 Zeichen"));
    // The left word is made valid first, so that the message has to come from the right word.
    list.entries[0].word[0] = "ok";
    list.entries[0].word[1] = "K\x84se\x01";
    EXPECT_EQ(checkWordList(list), cp437FromUtf8("Eintrag 1: rechtes Wort hat ein Steuerzeichen"));
}

// Every letter the translations use has a character of its own in the
// game's font (none shows as "?"), and the capitals with a diaeresis stand
// as tall as each other.
TEST(Language, TheFontDrawsEveryLetterOfTheTranslations) {
    // These letters are checked even when no catalogue happens to use them; the loop adds the
    // others it finds.
    std::set<char32_t> letters = {U'ä', U'ö', U'ü', U'ß', U'é', U'è', U'à', U'ç', U'ñ', U'Ä', U'Ö', U'Ü'};
    for (const std::string& code : knownLanguages()) {
        if (code == "en") continue;
        const std::string po = readText(SourceDir / "po" / (code + ".po"));
        for (std::size_t i = 0; i < po.size();) {
            const Utf8Char c = decodeUtf8(po, i);
            // A length of 0 marks bytes that are not UTF-8. The test has to stop here, because i
            // would not advance and the loop would never end.
            ASSERT_NE(c.length, 0u) << code << ".po is not UTF-8 at byte " << i;
            if (c.code >= 128) letters.insert(c.code);
            i += c.length;
        }
    }
    const std::array<std::uint8_t, 8> blank{};
    for (char32_t c : letters) {
        // Results below 128 are ASCII, such as the "?" put in for a character the set does not
        // have, so a letter with its own character must give 128 or more.
        const int byte = unicodeToCp437(c);
        ASSERT_GE(byte, 128) << "U+" << std::hex << static_cast<unsigned>(c);
        // Having a byte is not enough: its glyph could still be empty, and the letter would show
        // as a gap.
        EXPECT_NE(glyph(static_cast<unsigned char>(byte)), blank) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    // Counts the rows with pixels from row 2 to row 7. The top two rows are left out, so marks
    // drawn there do not add to a letter's height.
    auto height = [](char32_t c) {
        const auto& g = glyph(static_cast<unsigned char>(unicodeToCp437(c)));
        int rows = 0;
        for (int r = 2; r < 8; ++r) rows += g[static_cast<std::size_t>(r)] != 0;
        return rows;
    };
    EXPECT_EQ(height(U'Ö'), height(U'Ä'));
    EXPECT_EQ(height(U'Ü'), height(U'Ä'));
    // Capitals must also be taller than the small letter; equal heights alone would hold even if
    // the capitals were drawn at small size.
    EXPECT_GT(height(U'Ö'), height(U'ö'));
}

}  // namespace mq
