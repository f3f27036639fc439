#include "menu/howto_page.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "data/bank.h"
#include "devices/screen.h"
#include "report/report_files.h"
#include "text/language.h"
#include "text/utf8.h"

namespace mq::menu {

namespace {

using report::htmlEscape;

const char* const Style = R"(
body { font-family: sans-serif; margin: 2em; color: #111; font-size: 12pt; }
h1 { font-size: 1.8em; margin-bottom: 0.3em; }
h2 { font-size: 1.3em; margin-top: 1.2em; border-bottom: 2px solid #0aa; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: 0.3em 0.6em; text-align: left; vertical-align: top; }
th { background: #dff; white-space: nowrap; }
.figures { display: flex; gap: 3em; }
.figures div, .question div { text-align: center; }
svg { image-rendering: pixelated; }
.question { display: flex; gap: 1.5em; align-items: center; margin: 0.5em 0; }
.word { border: 3px solid #0aa; padding: 0.4em 1em; font-size: 1.4em; font-weight: bold; }
@page { size: A4; margin: 15mm; }
@media print {
  body { margin: 0; }
  h2 { break-after: avoid; }
  tr, .figures, .question { break-inside: avoid; }
  th { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)";

// A figure of the bank as an SVG picture: a square of `scale` pixels per
// pixel, in the screen's colours, colour 0 (the background) left clear.
std::string figureSvg(const Game& g, int sprite, int scale) {
    const auto block = bank::sprite(g, sprite);
    const int w = spriteWidth(block), h = spriteHeight(block);
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w * scale) + "\" height=\"" +
                    std::to_string(h * scale) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
                    "\" role=\"img\">";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = spritePixel(block, x, y);
            if (c == 0) continue;
            char colour[8];
            std::snprintf(colour, sizeof colour, "%06x", static_cast<unsigned>(displayColor(g.screen, c)));
            s += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                 "\" width=\"1\" height=\"1\" fill=\"#" + colour + "\"/>";
        }
    return s + "</svg>";
}

// The short text of the menu's How to play screen as paragraphs: its blank
// lines part them, the screen's line ends within one become spaces, and a
// line indented by two spaces (a key) starts a line of its own.
std::string paragraphs(const std::string& text) {
    std::string out = "<p>";
    for (std::size_t pos = 0; pos <= text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        // Two spaces start a key's line; more go on with the line above.
        const std::size_t first = line.find_first_not_of(' ');
        const bool indented = first == 2;
        if (line.empty()) out += "</p>\n<p>";
        else out += (out.ends_with("<p>") ? "" : indented ? "<br>\n" : " ") + htmlEscape(line.substr(first));
        pos = end + 1;
    }
    return out + "</p>\n";
}

}  // namespace

// The texts of the menu's screen, shared so both say the same.
extern const char* const HowToPlayText;

std::string howToPlayPage(const Game& g, const std::string& title, const WordListData& topic) {
    const std::string heading = htmlEscape(tr("How to play mazequiz"));
    std::string s = "<!DOCTYPE html>\n<html lang=\"" + currentLanguage() + "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                    heading + "</title>\n<style>" + Style + "</style>\n</head>\n<body>\n<h1>" + heading + "</h1>\n";
    s += paragraphs(tr(HowToPlayText));

    s += "<h2>" + htmlEscape(tr("The keys")) + "</h2>\n<table id=\"keys\">\n";
    const std::pair<const char*, const char*> keys[] = {
        {N_("Arrow keys"), N_("walk through the maze; an arrow pressed before a turning is kept until the way is open")},
        {N_("The opposite arrow"), N_("turn round at once")},
        {N_("Space"), N_("pause (any key goes on); in a question: the face nods (yes, they belong together) or "
                         "shakes its head (no)")},
        {N_("Enter"), N_("in a question: that is my answer")},
        {N_("Esc"), N_("stop the game")},
        {N_("F11"), N_("the whole screen, and back")},
    };
    for (const auto& [key, what] : keys)
        s += "<tr><th>" + htmlEscape(tr(key)) + "</th><td>" + htmlEscape(tr(what)) + "</td></tr>\n";
    s += "</table>\n";

    s += "<h2>" + htmlEscape(tr("Who is who")) + "</h2>\n<div class=\"figures\">\n";
    const struct {
        int sprite;
        const char* name;
        const char* hint;
    } figures[] = {{bank::PlayerRightSprite1, N_("you"), N_("arrows")},
                   {bank::PrizeSprite, N_("a prize"), N_("walk in")},
                   {bank::ChaserSprite, N_("a chaser"), N_("run away")}};
    for (const auto& f : figures)
        s += "<div>" + figureSvg(g, f.sprite, 6) + "<br><b>" + htmlEscape(tr(f.name)) + "</b><br>" +
             htmlEscape(tr(f.hint)) + "</div>\n";
    s += "</div>\n";

    // A real question of the topic: its first entry's two words belong
    // together; its first left word with the next entry's right word do not.
    if (!topic.entries.empty()) {
        s += "<h2>" + htmlEscape(fill(tr("A question of the topic \"{1}\""), {utf8FromCp437(title)})) + "</h2>\n";
        auto question = [&](const std::string& left, const std::string& right, const char* answer) {
            s += "<div class=\"question\"><div class=\"word\">" + htmlEscape(utf8FromCp437(left)) +
                 "</div><div class=\"word\">" + htmlEscape(utf8FromCp437(right)) + "</div><div>" +
                 htmlEscape(tr(answer)) + "</div></div>\n";
        };
        const Entry& first = topic.entries.front();
        question(first.word[0], first.word[1], N_("They belong together: Space until the face nods, then Enter."));
        if (topic.entries.size() > 1 && topic.entries[1].word[1] != first.word[1])
            question(first.word[0], topic.entries[1].word[1],
                     N_("They do not belong together: the face shakes its head, so press Enter at once."));
    }
    return s + "</body>\n</html>\n";
}

}  // namespace mq::menu
