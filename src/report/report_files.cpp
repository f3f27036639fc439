/*
 * Turns tallied Results into two finished texts, an HTML page and a CSV table, and returns them as
 * strings without opening a file. reportHtml builds its page from top to bottom: summary, players,
 * possible slips, hardest pairs, days, and the lines left out. Log text travels raw through
 * helpers such as pairText and missesText and is escaped where it meets markup, by cell, chart or
 * a direct htmlEscape; reportCsv uses csvField in that role. Both finish with validUtf8 over the
 * whole text. Neither sorts anything: they rely on the order summarize gave the rows, above all
 * pairs hardest first.
 */
#include "report/report_files.h"

#include <algorithm>
#include <initializer_list>

#include "text/language.h"
#include "text/utf8.h"

namespace mq::report {

namespace {

// The selectors depend on ids and classes written by the functions below, such as "#chart",
// "#pairs", "#days", "td.n", "tbody.pupil" and "div.columns". Renaming one there without changing
// it here silently loses its layout; the chart, for example, would then be printed as well.
const char* const Style = R"(
body { font-family: sans-serif; margin: 2em; color: #111; }
h1 { font-size: 1.6em; margin-bottom: 0.2em; }
h2 { font-size: 1.2em; margin-top: 1.6em; border-bottom: 2px solid #0aa; }
h3 { font-size: 1em; margin: 0.6em 0 0.2em; }
table { border-collapse: collapse; width: 100%; }
th, td { border: 1px solid #999; padding: 0.25em 0.5em; text-align: left; vertical-align: top; }
th { background: #dff; }
td.n { text-align: right; }
p.summary, p.none { color: #333; }
svg text { font-family: sans-serif; font-size: 13px; }
#days th[colspan] { background: none; border-left: none; border-right: none; padding-top: 0.3em; }
@page { size: A4; margin: 10mm; }
@media print {
  body { margin: 0; font-size: 8pt; }
  h1 { font-size: 1.4em; }
  h2 { break-after: avoid; margin-top: 0.8em; }
  th, td { padding: 0 0.3em; }
  tr, tbody.pupil { break-inside: avoid; }
  #chart { display: none; }  /* its bars are the table's first rows */
  #pairs td:nth-child(-n+3), #days td:first-child { white-space: nowrap; }  /* a pair, a day a line */
  #days { font-size: 7pt; }
  #days th, #days td { padding: 0 0.15em; }
  div.columns { column-count: 3; column-gap: 4mm; }
  table { line-height: 1.1; }
  th { background: #eee; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)";

std::string yesNo(bool b) { return b ? tr("yes") : tr("no"); }

// A word with the number of its entry: "hot (1)".
std::string wordText(const std::string& word, int entry) { return word + " (" + std::to_string(entry) + ")"; }

// Table headings, each a text to translate.
std::string headings(std::initializer_list<const char*> texts) {
    // The texts arrive untranslated, marked with N_ by the callers, and are looked up here, so
    // they follow the language in force when the page is built.
    std::string out;
    for (const char* t : texts) out += "<th>" + htmlEscape(tr(t)) + "</th>";
    return out;
}

// Takes raw text and escapes it itself, so a caller must not pass text that is already escaped:
// "&amp;" would be shown literally. With `number` set the cell gets class "n", which the style
// sheet aligns right.
std::string cell(const std::string& text, bool number = false) {
    return std::string(number ? "<td class=\"n\">" : "<td>") + htmlEscape(text) + "</td>";
}

// The count is added only from two misses on: players with 3 and 1 misses give the first name
// followed by "(3×)" and the second name alone. The result is raw text, and cell() escapes it.
std::string missesText(const std::vector<Miss>& misses) {
    std::string out;
    for (const Miss& m : misses) {
        if (!out.empty()) out += ", ";
        out += playerLabel(m.player);
        if (m.times > 1) out += " (" + std::to_string(m.times) + "\u00d7)";
    }
    return out;
}

// A sentence in place of the chart or the table.
std::string noneText(const char* text) { return "<p class=\"none\">" + htmlEscape(tr(text)) + "</p>\n"; }

// Horizontal bars of the pairs answered wrong most often; at least the first
// pair was answered wrong.
std::string chart(const std::vector<PairRow>& pairs) {
    // Bars start at x = 300 and the longest is 680 - 300 - 60 = 320 wide. Its count then starts at
    // 626, which leaves 54 units for the "{1} of {2}" text.
    constexpr int MaxBars = 10, Width = 680, LabelWidth = 300, BarHeight = 22, Gap = 6;
    std::vector<const PairRow*> bars;
    // The pairs come hardest first: the bars are the first ones answered wrong.
    for (const PairRow& p : pairs) {
        // Relies on the hardest-first order: after the first pair without a wrong answer there are
        // no others to draw. The stored pointers stay valid because `pairs` is not changed while
        // the chart is built.
        if (p.wrong == 0 || static_cast<int>(bars.size()) == MaxBars) break;
        bars.push_back(&p);
    }
    // The sort puts the most wrong answers first, so this is the maximum and no bar can exceed the
    // full width. The precondition above keeps `bars` from being empty and the divisor from being
    // zero.
    const std::int64_t most = bars.front()->wrong;
    // Each bar takes 28 units with its gap, plus one gap at the top: three bars give 3 * 28 + 6 =
    // 90.
    const int height = static_cast<int>(bars.size()) * (BarHeight + Gap) + Gap;
    std::string s = "<svg id=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(Width) +
                    "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(Width) + " " +
                    std::to_string(height) + "\" role=\"img\" aria-label=\"" +
                    htmlEscape(tr("Wrong answers per pair")) + "\">\n";
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const PairRow& p = *bars[i];
        // The second bar (i = 1) starts at 6 + 28 = 34, and its texts have their baseline at 50.
        const int y = Gap + static_cast<int>(i) * (BarHeight + Gap);
        // The share of the longest bar first: no product of counts to overflow.
        const int w = std::max(2, static_cast<int>(static_cast<double>(Width - LabelWidth - 60) *
                                                   static_cast<double>(p.wrong) / static_cast<double>(most)));
        // The label is anchored at its end, so it finishes 8 units before the bars and a long pair
        // grows to the left.
        s += "<text x=\"" + std::to_string(LabelWidth - 8) + "\" y=\"" + std::to_string(y + 16) +
             "\" text-anchor=\"end\">" + htmlEscape(pairText(p.pair)) + "</text>";
        s += "<rect class=\"bar\" x=\"" + std::to_string(LabelWidth) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(w) + "\" height=\"" + std::to_string(BarHeight) + "\" fill=\"#c0392b\"/>";
        s += "<text x=\"" + std::to_string(LabelWidth + w + 6) + "\" y=\"" + std::to_string(y + 16) + "\">" +
             htmlEscape(fill(tr("{1} of {2}"), {std::to_string(p.wrong), std::to_string(p.asked)})) + "</text>\n";
    }
    return s + "</svg>\n";
}

std::string scoresText(const DayRow& d) {
    std::string out;
    for (const std::int64_t score : d.scores) out += (out.empty() ? "" : ", ") + std::to_string(score);
    // Signed arithmetic, as the result is compared with zero. Only the day's first scores are
    // kept, so 14 games with 12 scores listed add "(2 more)".
    const std::int64_t more = d.games - static_cast<std::int64_t>(d.scores.size());
    if (more > 0) out += ", \u2026 " + fill(tr("({1} more)"), {std::to_string(more)});
    return out;
}

// Each pupil's games day by day: one table, a block of rows per pupil (its
// name, then the days in order), laid out in columns when printed. A day's
// games are its scores (with the count of those not listed).
std::string daysHtml(const Results& r) {
    // Called only when the results hold at least two different dates. The five headings must match
    // the five cells of a day's row and the colspan of the name row below.
    std::string s = "<h2>" + htmlEscape(tr("Day by day")) + "</h2>\n<div class=\"columns\">\n<table id=\"days\">\n<thead><tr>" +
                    headings({N_("Date"), N_("Right"), N_("Wrong"), N_("Scores"), N_("Time played")}) +
                    "</tr></thead>\n";
    // The rows are pointers into r.days, so `r` has to stay unchanged while they are in use. Each
    // pupil gets a tbody of its own, which the print style keeps from being split.
    for (const PupilDays& pupil : daysByPupil(r)) {
        s += "<tbody class=\"pupil\"><tr><th colspan=\"5\">" + htmlEscape(playerLabel(pupil.player)) + "</th></tr>\n";
        for (const DayRow* d : pupil.days)
            s += "<tr>" + cell(d->date.empty() ? "-" : d->date) + cell(std::to_string(d->right), true) + cell(std::to_string(d->wrong), true) + cell(scoresText(*d)) +
                 cell(playTime(d->seconds), true) + "</tr>\n";
        s += "</tbody>\n";
    }
    return s + "</table>\n</div>\n";
}

}  // namespace

std::string htmlEscape(std::string_view text) {
    // One pass over the input, so the "&" of an entity just written is never escaped again. Both
    // kinds of quote are covered, which makes the result fit for attribute values such as the
    // chart's aria-label. Bytes from 0x80 up are copied unchanged, so UTF-8 letters stay whole.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

namespace {

// A control character at the start of `text`: C0, DEL, or C1 as UTF-8.
bool startsWithControl(std::string_view text) {
    if (text.empty()) return false;
    const auto b = static_cast<unsigned char>(text[0]);
    if (b < 0x20 || b == 0x7F) return true;
    // C1 controls are U+0080 to U+009F, in UTF-8 the byte C2 followed by 80 to 9F. C2 A0, the
    // no-break space, is just outside the range. The size is tested before the second byte is
    // read.
    return b == 0xC2 && text.size() > 1 && static_cast<unsigned char>(text[1]) >= 0x80 &&
           static_cast<unsigned char>(text[1]) < 0xA0;
}

}  // namespace

std::string moreNotesText(std::size_t listed, std::int64_t total) {
    // Subtracted as signed numbers: a total below the listed count, such as the default 0 of
    // notesTotal, gives a negative value and so an empty text instead of a huge count.
    const std::int64_t more = total - static_cast<std::int64_t>(listed);
    if (more <= 0) return "";
    return fill(trn("and {1} more line left out", "and {1} more lines left out", static_cast<unsigned long>(more)),
                {std::to_string(more)});
}

// The first character of the raw text decides on the apostrophe, which goes inside the quotes: -5
// becomes "'-5". Quotes within the text are doubled, and commas or line breaks need nothing more
// because the field is always quoted. An empty text gives "".
std::string csvField(std::string_view text) {
    std::string out = "\"";
    if (startsWithControl(text) ||
        (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos))
        out += '\'';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string pairText(const PairKey& p) {
    return wordText(p.leftWord, p.leftEntry) + " - " + wordText(p.rightWord, p.rightEntry);
}

// Walks the text by whole characters, copying those that decode and replacing the rest byte by
// byte. The output can be longer than the input, as one bad byte becomes the three bytes of
// U+FFFD; the reserve is only a first size.
std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out += text[i++];
            continue;
        }
        const std::size_t length = decodeUtf8(text, i).length;
        if (length == 0) {
            // Only one byte is skipped, so reading resumes at the very next one: a stray C3 before
            // "A" gives U+FFFD and then the "A". The step is also what keeps the loop moving when
            // the decoded length is 0.
            out += "\xef\xbf\xbd";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string reportHtml(const Results& r, const ReportInfo& info) {
    const std::string title = htmlEscape(tr("mazequiz results"));
    std::string s = "<!DOCTYPE html>\n<html lang=\"" + currentLanguage() + "\">\n<head>\n<meta charset=\"utf-8\">\n" +
                    "<meta name=\"viewport\" content=\"width=device-width\">\n<title>" + title + "</title>\n<style>";
    s += Style;
    s += "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n<p class=\"summary\">";
    // These parts stay raw until the whole summary sentence has been filled in, and are then
    // escaped once with it. Escaping them here as well would escape them twice.
    const std::string games =
        fill(trn("{1} game", "{1} games", static_cast<unsigned long>(r.games)), {std::to_string(r.games)});
    const std::string players =
        fill(trn("{1} player", "{1} players", r.players.size()), {std::to_string(r.players.size())});
    const std::string date = info.date.empty() ? tr("every date") : fill(tr("on {1}"), {info.date});
    const std::string logs =
        fill(trn("{1} log", "{1} logs", static_cast<unsigned long>(info.logs)), {std::to_string(info.logs)});
    s += htmlEscape(fill(tr("{1} of {2}, {3}; from {4}."), {games, players, date, logs})) + "</p>\n";

    s += "<h2>" + htmlEscape(tr("Players")) + "</h2>\n<table id=\"players\">\n<tr>" +
         headings({N_("Player"), N_("Games"), N_("Best score"), N_("Last score"), N_("Questions answered"), N_("Right"),
                   N_("Time played"), N_("To practise")}) +
         "</tr>\n";
    // Both tables are in name order: a player's pairs to practise are the next row's, if any.
    auto practice = r.practice.begin();
    // `practice` moves on only when its name matches, so a player with nothing to practise leaves
    // it in place for a later row. If the two lists ever differed in order, it would stop at the
    // first unmatched row and the players after that would get empty cells.
    for (const PlayerRow& p : r.players) {
        std::string pairs;
        if (practice != r.practice.end() && practice->player == p.name) {
            for (const PairKey& k : practice->pairs) pairs += (pairs.empty() ? "" : "; ") + pairText(k);
            ++practice;
        }
        // The share is rounded, 7 right of 9 giving "78%", and is "-" when nothing was answered.
        // The time turns 3725 seconds into "1:02:05".
        s += "<tr>" + cell(playerLabel(p.name)) + cell(std::to_string(p.games), true) +
             cell(std::to_string(p.best), true) + cell(std::to_string(p.last), true) +
             cell(std::to_string(p.answered), true) + cell(percentRight(p.right, p.answered), true) +
             cell(playTime(p.seconds), true) + cell(pairs) + "</tr>\n";
    }
    s += "</table>\n";

    // Names typed on a shared account that may be one pupil's, for the teacher to judge.
    if (!r.slips.empty()) {
        s += "<p class=\"summary\" id=\"slips\">" + htmlEscape(tr("Perhaps one pupil, the name mistyped:"));
        for (std::size_t i = 0; i < r.slips.size(); ++i) {
            const Slip& slip = r.slips[i];
            // The names are filled in raw and the finished phrase is escaped as one. The first
            // phrase follows the introduction after a space, the later ones after "; ".
            s += std::string(i == 0 ? " " : "; ") +
                 htmlEscape(fill(tr("{1} ({2}) beside {3} ({4})"),
                                 {slip.name, fill(trn("{1} game", "{1} games", static_cast<unsigned long>(slip.games)),
                                                  {std::to_string(slip.games)}),
                                  slip.like,
                                  fill(trn("{1} game", "{1} games", static_cast<unsigned long>(slip.likeGames)),
                                       {std::to_string(slip.likeGames)})}));
        }
        s += ".</p>\n";
    }

    // The pairs answered wrong, hardest first, under their chart; the pairs
    // always answered right are only counted, as a list of them would fill
    // pages with nothing to practise.
    s += "<h2>" + htmlEscape(tr("Hardest pairs")) + "</h2>\n";
    // This count picks one of the three cases below and later gives the number of pairs always
    // answered right: of 12 pairs with 5 missed, 7 are only counted. It also guarantees chart()
    // the wrong answer it needs in its first pair.
    const auto missed = static_cast<std::size_t>(
        std::count_if(r.pairs.begin(), r.pairs.end(), [](const PairRow& p) { return p.wrong > 0; }));
    if (r.pairs.empty()) {
        s += noneText(N_("No question was answered."));
    } else if (missed == 0) {
        s += noneText(N_("Every pair was answered right."));
    } else {
        s += chart(r.pairs);
        s += "<table id=\"pairs\">\n<thead><tr>" +
             headings({N_("Topic"), N_("Left word (entry)"), N_("Right word (entry)"), N_("Belong together"),
                       N_("Asked"), N_("Wrong"), N_("Answered wrong by")}) +
             "</tr></thead>\n";
        for (const PairRow& p : r.pairs) {
            if (p.wrong == 0) break;  // hardest first: the rest were all answered right
            // A negative topic means the log gave no number, so the title stands alone; otherwise
            // the number goes before it.
            s += "<tr>" + cell(p.pair.topic < 0 ? p.pair.title : std::to_string(p.pair.topic) + " " + p.pair.title) +
                 cell(wordText(p.pair.leftWord, p.pair.leftEntry)) +
                 cell(wordText(p.pair.rightWord, p.pair.rightEntry)) + cell(yesNo(p.pair.together)) +
                 cell(std::to_string(p.asked), true) + cell(std::to_string(p.wrong), true) +
                 cell(missesText(p.missedBy)) + "</tr>\n";
        }
        s += "</table>\n";
        const std::size_t right = r.pairs.size() - missed;
        if (right > 0)
            s += "<p class=\"summary\">" +
                 htmlEscape(fill(trn("{1} more pair was asked and always answered right.",
                                     "{1} more pairs were asked and always answered right.", right),
                                 {std::to_string(right)})) +
                 "</p>\n";
    }

    // The games of one day alone are the players' table again.
    if (std::any_of(r.days.begin(), r.days.end(), [&](const DayRow& d) { return d.date != r.days.front().date; }))
        s += daysHtml(r);

    // The total is looked at only when at least one note is listed; with an empty list the whole
    // section is left out.
    if (!info.notes.empty()) {
        s += "<h2>" + htmlEscape(tr("Left out of the logs")) + "</h2>\n<ul>\n";
        for (const std::string& n : info.notes) s += "<li>" + htmlEscape(n) + "</li>\n";
        s += "</ul>\n";
        const std::string more = moreNotesText(info.notes.size(), info.notesTotal);
        if (!more.empty()) s += "<p class=\"more\">" + more + ".</p>\n";
    }
    // Done once over the finished page, so it covers every text from the logs, whichever helper
    // wrote it. The markup is ASCII and passes unchanged.
    return validUtf8(s + "</body>\n</html>\n");
}

std::string reportCsv(const Results& r) {
    // The byte-order mark tells spreadsheets that the file is UTF-8.
    std::string s = "\xEF\xBB\xBF";
    // TRANSLATORS: the report.csv column names, comma-separated; keep their number and order
    s += tr("date,player,topic,title,left_entry,left_word,right_entry,right_word,together,asked,wrong") + "\r\n";
    // Texts from the logs go through csvField, while the numbers are written bare so that they
    // stay numbers; a game without a topic has -1 here. The values must follow the order of the
    // column names above.
    for (const PlayerPairRow& p : r.playerPairs)
        s += csvField(p.date) + "," + csvField(playerLabel(p.player)) + "," + std::to_string(p.pair.topic) + "," +
             csvField(p.pair.title) + "," + std::to_string(p.pair.leftEntry) + "," + csvField(p.pair.leftWord) + "," +
             std::to_string(p.pair.rightEntry) + "," + csvField(p.pair.rightWord) + "," + yesNo(p.pair.together) + "," +
             std::to_string(p.asked) + "," + std::to_string(p.wrong) + "\r\n";
    return validUtf8(s);
}

}  // namespace mq::report
