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
    report::LogRead read;
    int logs = 0;
};

LogFolderRead readLogFolder(Platform& p);

// The tables as lines of at most `width` characters in the game's character
// set: players, then the hardest pairs with who answered them wrong.
std::vector<std::string> resultsLines(const report::Results& results, int width);

// Writes report.html and report.csv into the game directory; "" on success,
// else what went wrong.
std::string saveReport(Platform& p, const report::Results& results, const report::ReportInfo& info);

}  // namespace mq::menu
