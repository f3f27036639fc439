// Fuzzes the play-log reader and the report files. Whatever a log holds, it
// reads into games and notes, never a crash; the page has exactly the table
// cells of its rows (no text from the log adds markup), and every CSV row
// has its eleven fields with no text cell a spreadsheet would take as a formula.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "report/playlog.h"
#include "report/report_files.h"
#include "report/results.h"

namespace {

std::size_t count(const std::string& s, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// The rows of a CSV text, each a list of fields, by the usual quoting rules.
std::vector<std::vector<std::string>> csvRows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted) {
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') rows.back().back() += csv[++i];
            else if (c == '"') quoted = false;
            else rows.back().back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
            ++i;
            rows.emplace_back(1);
        } else {
            rows.back().back() += c;
        }
    }
    if (quoted) std::abort();
    rows.pop_back();  // after the last line end
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mq::report;
    LogTally read;
    // In two pieces, split where the first byte says: a line across pieces reads as one.
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t split = size == 0 ? 0 : data[0] % size;
    PlayLogReader reader("fuzz.jsonl", read);
    reader.feed(all.substr(0, split));
    reader.feed(all.substr(split));
    reader.finish();
    const Results r = summarize(read);
    const std::string html = reportHtml(r, ReportInfo{1, "", read.notes, read.notesTotal});
    const bool severalDays =
        std::any_of(r.days.begin(), r.days.end(), [&](const DayRow& d) { return d.date != r.days.front().date; });
    // A row of 8 cells a player, of 7 a pair answered wrong at least once, of 5 a pupil's day.
    const auto missed = static_cast<std::size_t>(
        std::count_if(r.pairs.begin(), r.pairs.end(), [](const PairRow& p) { return p.wrong > 0; }));
    if (count(html, "<td") != 8 * r.players.size() + 7 * missed + (severalDays ? 5 * r.days.size() : 0))
        std::abort();
    if (count(html, "<li>") != read.notes.size()) std::abort();
    const auto rows = csvRows(reportCsv(r));
    if (rows.size() != r.playerPairs.size() + 1) std::abort();
    for (const auto& row : rows) {
        if (row.size() != 11) std::abort();
        for (int text : {0, 1, 3, 5, 7})
            if (!row[text].empty() && (static_cast<unsigned char>(row[text][0]) < 32 ||
                                       std::string_view("=+-@\x7f").find(row[text][0]) != std::string_view::npos))
                std::abort();
    }
    return 0;
}
