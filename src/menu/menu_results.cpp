/*
 * Collects the play logs into one tally, lays out results as text lines in columns, and writes the
 * HTML and CSV reports. readLogFolder goes on after a failure and notes the first problem in
 * LogFolderRead; saveReport looks at that note and refuses to write from an incomplete tally. The
 * results come in from the caller, so those given to saveReport must belong to the same read as
 * its logs. Widths are counted in the game's one-byte characters, not in UTF-8.
 */
#include "menu/menu_results.h"

#include <cstdio>

#include "data/content_files.h"
#include "menu/menu_options.h"
#include "menu/menu_text.h"
#include "text/utf8.h"

namespace mq::menu {

namespace {

// Returns exactly `width` characters, cut or padded with spaces. The conversion comes first
// because a letter may take several bytes in UTF-8 but one in the game's set; only then is size()
// a number of columns.
std::string fit(const std::string& utf8, std::size_t width) {
    std::string s = cp437FromUtf8(utf8);
    if (s.size() > width) s.resize(width);
    s.append(width - s.size(), ' ');
    return s;
}

// Text longer than the column comes back whole, so a number keeps its digits; right("42", 6) puts
// four spaces in front.
std::string right(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

}  // namespace

LogFolderRead readLogFolder(MenuPlatform& p, const std::vector<std::string>& more) {
    LogFolderRead r;
    auto problem = [&](const std::string& text) {
        if (r.problem.empty()) r.problem = text;
    };
    // The game folder's logs, then each further folder's: a folder that
    // cannot be listed is said, and the others are still read.
    auto readFolder = [&](const std::string* path) {
        std::vector<std::string> names;
        const FileStatus listed = path ? p.listFolderAt(*path, names) : p.listFolder(LogFolder, names);
        // The game's own log folder may be missing, which just means that it has no logs; a folder
        // given by its path has to exist.
        if (listed == FileStatus::Unreadable || (path && listed == FileStatus::NotFound)) {
            const std::string why =
                listed == FileStatus::NotFound ? trCp437("there is no such folder") : p.fileProblem();
            problem(path ? trCp437Fill("Cannot read the play logs in {1}: {2}", {cp437FromUtf8(*path), why})
                         : trCp437Fill("Cannot read the play logs: {1}", {why}));
            return;
        }
        for (const std::string& name : names) {
            if (!report::isLogFileName(name)) continue;
            // Each file gets its own reader, but all of them are given the same r.read, so the
            // tally runs on over files and folders.
            report::PlayLogReader reader(name, r.read);
            const auto feed = [&](std::string_view piece) { reader.feed(piece); };
            const FileStatus s = path ? p.readFileAt(*path + "/" + name, feed) : p.readFolderFile(LogFolder, name, feed);
            reader.finish();
            // Another status, such as NotFound for a log gone since the listing, is neither
            // counted nor reported.
            if (s == FileStatus::Ok) ++r.read.logs;
            else if (s == FileStatus::Unreadable)
                problem(trCp437Fill("Cannot read a play log: {1}", {p.fileProblem()}));
        }
    };
    // The game's folder comes first, so its problem is the one kept if several folders fail.
    readFolder(nullptr);
    for (const std::string& folder : more) readFolder(&folder);
    return r;
}

std::vector<std::string> resultsLines(const report::Results& r, int width) {
    const auto w = static_cast<std::size_t>(width);
    std::vector<std::string> lines;
    if (r.games == 0) {
        lines.push_back(trCp437("No games in the play logs yet"));
        return lines;
    }
    // Columns: name, games, best, last, right, time.
    const std::size_t nameWidth = w > 27 ? w - 27 : 1;
    // TRANSLATORS: column headings over numbers; keep every heading's width (3, then 6 each)
    lines.push_back(fit(trCp437("Player"), nameWidth) + trCp437("Gms  Best  Last Right  Time"));
    // The numbers take 3 + 4 * 6 = 27 columns, as in the heading, so a width of 40 leaves 13 for
    // the name. The fallback to 1 at narrow widths avoids an unsigned subtraction below zero,
    // which would wrap to a huge size.
    for (const report::PlayerRow& p : r.players)
        lines.push_back(fit(report::playerLabel(p.name), nameWidth) + right(std::to_string(p.games), 3) +
                        right(std::to_string(p.best), 6) + right(std::to_string(p.last), 6) +
                        right(report::percentRight(p.right, p.answered), 6) + right(report::playTime(p.seconds), 6));
    // Typed names that may be one pupil's: "Bne (1) like Ben (14)?".
    for (const report::Slip& slip : r.slips)
        lines.push_back(fit(
            trCp437Fill("Slip? {1} ({2}) like {3} ({4})", {cp437FromUtf8(slip.name), std::to_string(slip.games),
                                                           cp437FromUtf8(slip.like), std::to_string(slip.likeGames)}),
            w));
    lines.push_back("");
    // Two number columns of 6 make the 12; at width 40 the pair gets 28.
    const std::size_t pairWidth = w > 12 ? w - 12 : 1;
    // Games with no question asked in them have no table of pairs to head.
    const bool noPairs = r.pairs.empty();
    if (noPairs) {
        lines.push_back(fit(trCp437("Hardest pairs"), w));
        lines.push_back(fit("  " + trCp437("No question was answered."), w));
    } else {
        // TRANSLATORS: two column headings over numbers, 6 characters each
        lines.push_back(fit(trCp437("Hardest pairs"), pairWidth) + trCp437(" Asked Wrong"));
    }
    // The pairs answered wrong; those always answered right are only counted.
    std::size_t alwaysRight = 0;
    for (const report::PairRow& p : r.pairs) {
        if (p.wrong == 0) {
            ++alwaysRight;
            continue;
        }
        lines.push_back(fit(report::pairText(p.pair), pairWidth) + right(std::to_string(p.asked), 6) +
                        right(std::to_string(p.wrong), 6));
        // Who answered it wrong, as many names a line as fit.
        const std::string lead = trCp437("  wrong:");
        std::string row = lead;
        for (const report::Miss& m : p.missedBy) {
            // Converted before it is measured, so that the row's length counts columns.
            std::string name = cp437FromUtf8(report::playerLabel(m.player));
            if (m.times > 1) name += " x" + std::to_string(m.times);
            // The second condition keeps a lead without names from being pushed when the first
            // name is too long by itself. At width 40 with the 8-character lead, names of 9
            // characters fill the row to 18, 28 and 38; a fourth would reach 48 and starts a new
            // row, indented by the lead's length.
            if (row.size() + 1 + name.size() > w && row.size() > lead.size()) {
                lines.push_back(row);
                row = std::string(lead.size(), ' ');
            }
            row += " " + name;
        }
        // The last row is still pending after the loop. When nobody is listed for the pair, the
        // bare lead is not shown.
        if (!p.missedBy.empty()) lines.push_back(row.substr(0, w));
    }
    // With wrong counts of 0, 2 and 0, one pair is listed above and this line says 2.
    if (alwaysRight > 0)
        lines.push_back(fit("  " + trCp437Fill("and {1} always answered right", {std::to_string(alwaysRight)}), w));
    // The blank line and the heading belong to this block, so they too are left out when there is
    // nothing to practise.
    if (!r.practice.empty()) {
        lines.push_back("");
        lines.push_back(trCp437("To practise (wrong, not right since)"));
        for (const report::PracticeRow& p : r.practice) {
            lines.push_back(fit(report::playerLabel(p.player), w));
            for (const report::PairKey& k : p.pairs) lines.push_back(fit("  " + report::pairText(k), w));
        }
    }
    // Each pupil's games day by day: the name, then a line a day with its
    // games, right and wrong answers.
    lines.push_back("");
    // The 15 columns are 3 + 6 + 6, which leaves 25 for the date at width 40.
    const std::string daysHeading = fit(trCp437("Day by day"), w > 15 ? w - 15 : 1);
    // TRANSLATORS: three column headings over numbers 3, 6 and 6 columns wide, right-aligned
    lines.push_back(daysHeading + trCp437("Gms Right Wrong"));
    for (const report::PupilDays& pupil : report::daysByPupil(r)) {
        lines.push_back(fit(report::playerLabel(pupil.player), w));
        // The rows split the width as the heading does; a day without a date shows "-" in its
        // place.
        for (const report::DayRow* d : pupil.days)
            lines.push_back(fit("  " + (d->date.empty() ? std::string("-") : d->date), w > 15 ? w - 15 : 1) +
                            right(std::to_string(d->games), 3) + right(std::to_string(d->right), 6) +
                            right(std::to_string(d->wrong), 6));
    }
    return lines;
}

std::string reportFolder(MenuPlatform& p, const MenuOptions& options) {
    return options.reportFolder.empty() ? p.ownReportFolder() : options.reportFolder;
}

std::string saveReport(MenuPlatform& p, const LogFolderRead& logs, const report::Results& results,
                       const std::string& date, const std::string& folder) {
    if (!logs.problem.empty()) return trCp437Fill("Not saved. {1}", {logs.problem});
    const report::ReportInfo info{logs.read.logs, date, logs.read.notes, logs.read.notesTotal};
    const std::string html = report::reportHtml(results, info);
    const std::string csv = report::reportCsv(results);
    // Both ways write the HTML first and stop at the first failure, so the CSV is tried only once
    // the HTML is saved. saveFile already answers in words, with "" for success, and its answer is
    // passed on; writePrivateFile gives a status, which is put into words here.
    if (folder.empty()) {
        std::string failed = saveFile(p, report::ReportHtmlFile, Bytes(html.begin(), html.end()));
        if (failed.empty()) failed = saveFile(p, report::ReportCsvFile, Bytes(csv.begin(), csv.end()));
        return failed;
    }
    // The teacher's folder: the pupils' names and answers for her eyes only.
    for (const auto& [name, text] : {std::pair{report::ReportHtmlFile, &html}, std::pair{report::ReportCsvFile, &csv}})
        if (p.writePrivateFile(folder + "/" + name, Bytes(text->begin(), text->end())) != FileStatus::Ok)
            return trCp437Fill("Not saved: {1}", {cp437FromUtf8(p.fileProblem())});
    return "";
}

}  // namespace mq::menu
