/*
 * Builds one JSON object from a fixed table of English texts, each text being the key of its own
 * translation. The translations come from the language state that tr reads, so useLanguage has to
 * run first for anything but English. Placeholders such as {1} are not filled in here.
 */
#include "text/page_texts.h"

#include "text/language.h"

namespace mq {

namespace {

// The texts of web/index.html, of the page's status line and of its PIN dialog, as the page has them.
constexpr const char* PageTexts[] = {
    N_("Full screen"),
    N_("Full screen (F11)"),
    N_("Load files"),
    N_("Put word lists, picture sets or a whole game folder's files into the game"),
    N_("Download files"),
    N_("The game folder's files and the play logs as one zip file"),
    N_("Reset to the default content"),
    N_("Word lists, pictures and settings as the page came with them (high scores and play logs stay)"),
    N_("OK"),
    N_("The game's screen"),
    N_("Up"),
    N_("Left"),
    N_("Right"),
    N_("Down"),
    N_("Space"),
    N_("Type letters"),
    N_("Letters for the game"),
    N_("The game"),
    N_("The menu"),
    N_("The program has ended: press a key to start the menu again."),
    N_("The program stopped with an error: press a key to start the menu again."),
    N_("Logs to the teacher: {1}"),
    N_("{1} sent"),
    N_("{1} waiting"),
    N_("Teacher's PIN:"),
    N_("Cancel"),
    N_("Locked: the PIN in menu.cfg is damaged"),
};

// Quotes and backslashes get a backslash before them, and control characters are dropped, a
// newline included, since JSON allows none raw in a string. The cast matters where char is signed:
// UTF-8 bytes from 128 up would be negative there and be dropped too.
void appendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 32) continue;
        out += c;
    }
    out += '"';
}

}  // namespace

std::string pageTextsJson() {
    std::string json = "{\"lang\":";
    appendJsonString(json, currentLanguage());
    json += ",\"texts\":{";
    bool first = true;
    for (const char* english : PageTexts) {
        if (!first) json += ',';
        first = false;
        appendJsonString(json, english);
        json += ':';
        appendJsonString(json, tr(english));
    }
    return json + "}}";
}

}  // namespace mq
