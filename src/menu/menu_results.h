// The menu's Results screen without its drawing: the play logs of the game
// directory's log folder read through the platform, and the tables of the
// report as text lines for the 40-column screen.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "report/playlog.h"
#include "report/report_files.h"
#include "report/results.h"

namespace mq::menu {

struct LogFolderRead {
    report::LogTally read;
    // Why the logs could not all be read ("" when they could): the tables
    // then lack games, and no report is saved from them.
    std::string problem;
};

// Reads the log files of the log folder one piece at a time.
LogFolderRead readLogFolder(Platform& p);

// The tables as lines of at most `width` characters in the game's character
// set: players, the hardest pairs with who answered them wrong, each pupil's
// pairs to practise, then each pupil's games day by day.
std::vector<std::string> resultsLines(const report::Results& results, int width);

// Writes report.html and report.csv of one date ("" = every date) into the
// game directory; "" on success, else what went wrong. Logs that could not
// all be read save nothing: the report files there stay as they are.
std::string saveReport(Platform& p, const LogFolderRead& logs, const report::Results& results, const std::string& date);

}  // namespace mq::menu
