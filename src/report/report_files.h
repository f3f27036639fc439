// The report as files: a self-contained HTML page to read and print, and a
// CSV table for a spreadsheet. Every text from a log is escaped, so a name or
// a word can neither add markup to the page nor a formula to the sheet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/results.h"

namespace mq::report {

struct ReportInfo {
    int logs = 0;                    // logs read
    std::string date;                // the date shown, "" for all
    std::vector<std::string> notes;  // the first lines left out of the logs
    std::int64_t notesTotal = 0;     // every line left out (when more than the notes)
};

// The lines left out beyond the listed ones: "and 3 more lines left out"; "" when none.
std::string moreNotesText(std::size_t listed, std::int64_t total);

inline const char* const ReportHtmlFile = "report.html";
inline const char* const ReportCsvFile = "report.csv";

std::string reportHtml(const Results& results, const ReportInfo& info);
// UTF-8 with a byte-order mark, a header row, then one row per date, player and pair.
std::string reportCsv(const Results& results);

std::string htmlEscape(std::string_view text);
// The text with every byte that is not part of well-formed UTF-8 replaced by
// U+FFFD: a log may hold any bytes, the page and the table are UTF-8 only.
std::string validUtf8(std::string_view text);
// A CSV field between double quotes; a text starting with = + - @ or with a
// control character (a spreadsheet may drop those and then see a formula)
// gets a leading ' so a spreadsheet shows it as text.
std::string csvField(std::string_view text);

// "up (3) - new (9)": a pair with the entry numbers the menu shows.
std::string pairText(const PairKey& pair);

}  // namespace mq::report
