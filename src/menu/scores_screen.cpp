// The High scores screen.
#include "menu/scores_screen.h"

#include "devices/screen.h"
#include "menu/menu_text.h"
#include "menu/teacher_lock.h"
#include "platform/menu_platform.h"

namespace mq::menu {

void highScoresScreen(MenuKit& ui, MenuState& files) {
    Game& g = ui.game();
    const GameSettings& settings = files.settings;
    for (;;) {
        // Read again on each pass, so the table shows empty right after a clearing.
        HighScoresRead table = readHighScores(ui.platform());
        // The status is set before frame(), which draws it. The hint about clearing gives way to a
        // message still waiting from the last pass.
        if (!table.result.ok()) ui.setStatus(table.result.message);
        else if (settings.clearHighScores != 0 && ui.status().empty())
            ui.setStatus(trCp437("Clear scores is on: the game empties this table every time it starts"));
        ui.frame(trCp437("HIGH SCORES"), trCp437("C: clear now  Any other key: back"));
        if (table.result.ok()) {
            bool any = false;
            // The game's own layout: initials from column 12, score in 20..23.
            for (int i = 0; i < HighScoreCount; ++i) {
                // An entry without a score leaves its row blank; the later ones do not move up.
                if (table.score[static_cast<std::size_t>(i)] <= 0) continue;
                any = true;
                locate(g, 8 + 2 * i, 12);
                // Eight characters fill columns 12 to 19, so long initials cannot run into the
                // score at 20.
                printText(g, table.initials[static_cast<std::size_t>(i)].substr(0, 8));
                locate(g, 8 + 2 * i, 20);
                printNumberField(g, table.score[static_cast<std::size_t>(i)]);
            }
            if (!any) ui.put(12, 13, trCp437("No scores yet"));
        }
        ui.put(20, 2, trCp437("C: Clear the high scores now"));
        const std::string k = ui.key();
        // Cleared before the checks below, whose messages are shown on the next pass.
        ui.setStatus("");
        if (k != "c" && k != "C") return;
        // An unreadable table is not written over; its message is shown again instead.
        if (table.result.state == ReadState::Unreadable) {
            ui.setStatus(table.result.message);
            continue;
        }
        if (const std::optional<TeacherFiles> locked = readOnlyTeacherFiles(ui.platform())) {
            ui.setStatus(trCp437Fill("Only {1} may clear the high scores", {locked->owner}));
            continue;
        }
        // The PIN comes first: the question is asked only once the teacher may enter.
        if (!teacherMayEnter(ui, files) || ui.askYesNo(trCp437("Clear the high scores now? (Y/N)")) != 1) continue;
        // Under the games' own lock, so a game finishing now cannot write its
        // table over the cleared one, nor the clearing land in the middle of it.
        struct ScoreLock {
            MenuPlatform& p;
            bool held;
            ~ScoreLock() {
                // Runs at the end of the pass, after the save and also on the continue below; a
                // lock that was not obtained is not released.
                if (held) p.unlockScores();
            }
        } lock{ui.platform(), ui.platform().lockScores()};
        // The lock is taken only after the answer, so it is not held while the question waits for
        // a key.
        if (!lock.held) {
            ui.setStatus(trCp437Fill("Not cleared: {1}", {cp437FromUtf8(ui.platform().fileProblem())}));
            continue;
        }
        const std::string failed = saveFile(ui.platform(), HighScoresFile, emptyHighScoresBytes());
        ui.setStatus(failed.empty() ? trCp437("The high scores are cleared") : failed);
    }
}

}  // namespace mq::menu
