// The menu's Results screen without its drawing: the play logs of the game
// directory's log folder read through the platform, and the tables of the
// report as text lines for the 40-column screen.
#pragma once

#include <string>
#include <vector>

#include "menu/menu_options.h"
#include "platform/menu_platform.h"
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

// Reads the log files of the log folder, then those of each of `more`
// folders (by path: the browser pupils' drop folder), one piece at a time;
// the games of a pupil in several of them count together.
LogFolderRead readLogFolder(MenuPlatform& p, const std::vector<std::string>& more = {});

// The tables as lines of at most `width` characters in the game's character
// set: players, the hardest pairs with who answered them wrong, each pupil's
// pairs to practise, then each pupil's games day by day.
std::vector<std::string> resultsLines(const report::Results& results, int width);

// Where reports go: the folder the settings name, else the teacher's own
// (MenuPlatform::ownReportFolder); "" for the game directory, where there is
// neither.
std::string reportFolder(MenuPlatform& p, const MenuOptions& options);

// Writes report.html and report.csv of one date ("" = every date) into
// `folder` (by path, as files only this account may read), or the game
// directory for ""; "" on success, else what went wrong. Logs that could not
// all be read save nothing: the report files there stay as they are.
std::string saveReport(MenuPlatform& p, const LogFolderRead& logs, const report::Results& results,
                       const std::string& date, const std::string& folder = "");

}  // namespace mq::menu
