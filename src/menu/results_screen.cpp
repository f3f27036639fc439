// The Results screen; its tables and files are menu_results'.
#include "menu/results_screen.h"

#include "menu/file_chooser.h"
#include "menu/list_screen.h"
#include "menu/menu_results.h"
#include "menu/menu_options.h"
#include "menu/menu_text.h"

namespace mq::menu {

void resultsScreen(MenuKit& ui) {
    MenuPlatform& p = ui.platform();
    const MenuOptions options = readMenuOptions(p).options;
    const LogFolderRead logs = readLogFolder(p, options.logFolders);
    // Where the report goes, said before it is saved.
    const std::string folder = reportFolder(p, options);
    const std::string shownFolder = folder.empty() ? p.gameFolderPath() : folder;
    const std::vector<std::string> dates = report::summarize(logs.read).dates;
    const int count = static_cast<int>(dates.size());
    int date = -1;  // -1: every date
    ListView view;
    for (;;) {
        const std::string dateText = date < 0 ? std::string() : dates[static_cast<std::size_t>(date)];
        const report::Results results = report::summarize(logs.read, dateText);
        std::vector<ListItem> items = {
            {line(trCp437("Date"),
                  date < 0 ? trCp437Fill("every date ({1})", {std::to_string(dates.size())}) : dateText)},
            {trCp437("Save report.html and report.csv"), onEnter([&] {
                 std::string failed = saveReport(p, logs, results, dateText, folder);
                 // Said with the folder they are in, so they can be found.
                 const std::string where =
                     shownFolder.empty() ? "" : trCp437Fill(" in {1}", {shownName(shownFolder, 24, true)});
                 ui.setStatus(failed.empty() ? trCp437Fill("Saved report.html (print it) and report.csv{1}", {where})
                                             : failed);
             })},
            {shownFolder.empty() ? std::string()
                                 : "  " + trCp437Fill("to {1}", {shownName(shownFolder, LastColumn - 8, true)})},
            {""},
        };
        for (const std::string& l : resultsLines(results, LastColumn - 2)) items.push_back({l});
        // Logs that could not all be read: the reason stays on the status rows.
        if (ui.status().empty()) ui.setStatus(logs.problem);
        const std::string k =
            listKey(ui, trCp437("RESULTS"), trCp437("Left/Right: date Enter: save Esc: back"), items, view);
        if (k == KeyEsc) return;
        // The date changes from every line.
        if (k == KeyLeft) date = date < 0 ? count - 1 : date - 1;
        if (k == KeyRight) date = date + 1 < count ? date + 1 : -1;
        actOn(items, view, k);
    }
}

}  // namespace mq::menu
