// The play-log reader, the results tables and the report files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "flow/flow.h"
#include "game/log.h"
#include "report/playlog.h"
#include "report/report_files.h"
#include "report/results.h"
#include "support/fixtures.h"
#include "support/test_platform.h"

namespace mq::report {

namespace {

// Log lines as the game writes them (log version 2).
std::string start(const std::string& player, const std::string& date = "2026-03-04",
                  const std::string& time = "09:00:00", double t = 1.5) {
    // The player's name goes in as it stands, so a test that wants quotes in it must pass them
    // already escaped for JSON. The line ends in a brace and a newline, and startAs relies on
    // those two characters.
    return "{\"t\":" + std::to_string(t) + ",\"event\":\"game_start\",\"log_version\":2,\"player\":\"" + player +
           "\",\"date\":\"" + date + "\",\"time\":\"" + time +
           "\",\"topic\":0,\"title\":\"Opposites\",\"skill\":1,\"chaser_style\":1,\"lives\":3,\"quiz_mode\":0}\n";
}
// A negative open time leaves the open_seconds field out, as in a log that does not record it.
// Entries are counted from 1 here, as log version 2 does.
std::string question(int left, const std::string& leftWord, int right, const std::string& rightWord, bool correct,
                     double t = 10, double open = -1) {
    const bool together = left == right;
    // The pupil's answer is worked out backwards from the result: entries 3 and 9 do not belong
    // together, so a wrong answer to them must have been "together". A right answer is written
    // with 10 points whatever its place in the game.
    return "{\"t\":" + std::to_string(t) +
           ",\"event\":\"question\",\"prize\":1,\"left_entry\":" + std::to_string(left) + ",\"left_word\":\"" +
           leftWord + "\",\"right_entry\":" + std::to_string(right) + ",\"right_word\":\"" + rightWord +
           "\",\"together\":" + (together ? "true" : "false") +
           ",\"answer_together\":" + (together == correct ? "true" : "false") +
           ",\"correct\":" + (correct ? "true" : "false") + ",\"points\":" + (correct ? "10" : "0") +
           (open < 0 ? std::string() : ",\"open_seconds\":" + std::to_string(open)) + "}\n";
}
// The score given here need not match the points of the questions before it. The tables take the
// score of the game_over line when there is one and add up the points only when the game has none.
std::string over(int score, double t = 40) {
    return "{\"t\":" + std::to_string(t) + ",\"event\":\"game_over\",\"score\":" + std::to_string(score) +
           ",\"place\":null,\"initials\":\"\"}\n";
}

struct Log {
    std::string name, text;
};

// The games as the reader hands them on.
struct Games : GameSink {
    // Finished games are copied for a test to inspect; single questions are ignored because the
    // game records are all that is wanted.
    std::vector<GameRecord> games;
    std::vector<std::string> notes;
    void question(const GameRecord&, const Question&) override {}
    void game(const GameRecord& g) override { games.push_back(g); }
    void note(const std::string& text) override { notes.push_back(text); }
};

// What a table row must say: players as "name games best last answered right%",
// pairs as "left (n) - right (m) asked wrong: who".
std::vector<std::string> playerRows(const Results& r) {
    // The fields are name, games, best score, last score, questions answered, percentage right and
    // time played. A pupil who answered nothing gets "-" in place of a percentage.
    std::vector<std::string> out;
    for (const PlayerRow& p : r.players)
        out.push_back(playerLabel(p.name) + " " + std::to_string(p.games) + " " + std::to_string(p.best) + " " +
                      std::to_string(p.last) + " " + std::to_string(p.answered) + " " +
                      percentRight(p.right, p.answered) + " " + playTime(p.seconds));
    return out;
}
// The colon is written even when nobody missed the pair, so such a row ends in it.
std::vector<std::string> pairRows(const Results& r) {
    std::vector<std::string> out;
    for (const PairRow& p : r.pairs) {
        std::string row = pairText(p.pair) + " " + std::to_string(p.asked) + " " + std::to_string(p.wrong) + ":";
        for (const Miss& m : p.missedBy) row += " " + playerLabel(m.player) + "x" + std::to_string(m.times);
        out.push_back(row);
    }
    return out;
}

// One group of logs read into a single tally, with the rows and the number of notes it must give.
struct Case {
    const char* what;
    std::vector<Log> logs;
    std::vector<std::string> players, pairs;
    std::size_t notes;
};

}  // namespace

// Runs small logs through the whole path from text to tables: reader, tally, summary. The cases
// cover damaged lines, old and new log versions, name spellings and times, and each must also
// count its notes exactly.
TEST(Report, SmallLogsGiveTheExpectedTables) {
    const std::string menuLine = "{\"t\":0.100,\"event\":\"menuPlay\",\"program\":\"MAZEQUIZ.EXE\"}\n";
    // Time runs from the game's start to its end and is rounded for display only after adding up.
    // One game from 1.5 to 40 lasts 38.5 seconds and shows 0:39, but two of them make 77 seconds
    // and show 1:17. A question open for 300 seconds counts 60, so a game of 340 seconds shows 340
    // - 240 = 100, or 1:40.
    const std::vector<Case> cases = {
        {"one game (its time ends at game over)",
         {{"a.jsonl", start("Anna") + question(3, "up", 3, "down", true, 10) + question(3, "up", 9, "new", false, 20) +
                          over(10, 41.5) + "{\"t\":50,\"event\":\"chain\",\"program\":\"UTILITY.EXE\"}\n"}},
         {"Anna 1 10 10 2 50% 0:40"},
         {"up (3) - new (9) 1 1: Annax1", "up (3) - down (3) 1 0:"},
         0},
        {"several players, wrong answers on the same pair, two games of one player",
         {{"a.jsonl", start("Anna", "2026-03-04", "09:00:00") + question(1, "hot", 1, "cold", false) + over(0)},
          {"b.jsonl", start("Ben", "2026-03-04", "09:10:00") + question(1, "hot", 1, "cold", false) +
                          question(2, "wet", 2, "dry", true) + over(10)},
          {"c.jsonl", start("Anna", "2026-03-04", "09:20:00") + question(1, "hot", 1, "cold", false) +
                          question(2, "wet", 2, "dry", true) + question(2, "wet", 2, "dry", true) + over(20)}},
         {"Anna 2 20 20 4 50% 1:17", "Ben 1 10 10 2 50% 0:39"},
         {"hot (1) - cold (1) 3 3: Annax2 Benx1", "wet (2) - dry (2) 3 0:"},
         0},
        {"a log cut in the middle of a line: the game so far counts",
         {{"cut.jsonl", start("Cleo") + question(1, "hot", 1, "cold", true, 12) +
                            "{\"t\":20.000,\"event\":\"question\",\"prize\":2,\"left_en"}},
         {"Cleo 1 10 10 1 100% 0:11"},
         {"hot (1) - cold (1) 1 0:"},
         1},
        {"a name typed with other capitals or outer spaces is one pupil, shown as first typed (the earliest game)",
         {{"b.jsonl", start("anna ", "2026-03-05", "08:00:00") + question(1, "hot", 1, "cold", false) + over(0)},
          {"a.jsonl", start("Anna", "2026-03-04", "09:00:00") + question(1, "hot", 1, "cold", false) + over(10)},
          {"c.jsonl", start(" \xc3\x84RNE", "2026-03-04", "09:00:00") + over(5)},
          {"d.jsonl", start("\xc3\xa4rne", "2026-03-04", "10:00:00") + over(7)}},
         {"Anna 2 10 0 2 0% 1:17", "\xc3\x84RNE 2 7 7 0 - 1:17"},
         {"hot (1) - cold (1) 2 2: Annax2"},
         0},
        {"a question open past a minute counts a minute of play; one without its open time counts whole",
         {{"a.jsonl", start("Anna", "2026-03-04", "09:00:00", 0) + question(1, "hot", 1, "cold", true, 310, 300) +
                          question(1, "hot", 1, "cold", true, 330, 15) + over(20, 340)},
          {"b.jsonl",
           start("Ben", "2026-03-04", "09:00:00", 0) + question(1, "hot", 1, "cold", true, 310) + over(10, 340)}},
         {"Anna 1 20 20 2 100% 1:40", "Ben 1 10 10 1 100% 5:40"},
         {"hot (1) - cold (1) 3 0:"},
         0},
        {"an empty log and the menu's own line", {{"empty.jsonl", ""}, {"menu.jsonl", menuLine}}, {}, {}, 0},
        {"a log of the first version: entries from 0, no name",
         {{"old.log",
           "{\"t\":1.500,\"event\":\"game_start\"}\n" + question(2, "up", 8, "new", false, 11.5) + over(0, 14)}},
         {"(no name) 1 0 0 1 0% 0:13"},
         {"up (3) - new (9) 1 1: (no name)x1"},
         0},
        {"a newer version: read as far as known, with a note; a stray line left out",
         {{"new.jsonl",
           "{\"t\":1,\"event\":\"game_start\",\"log_version\":3,\"player\":\"Dan\",\"mood\":{\"a\":[1,2]}}\n"
           "not json\n" +
               question(1, "hot", 1, "cold", true, 5) + over(10, 6)}},
         {"Dan 1 10 10 1 100% 0:05"},
         {"hot (1) - cold (1) 1 0:"},
         2},
        {"scores beyond a 32-bit number add up in 64 bits",
         {{"big.jsonl", start("Eve") +
                            "{\"t\":2,\"event\":\"question\",\"left_entry\":1,\"right_entry\":1,\"correct\":true,"
                            "\"points\":999999999}\n"
                            "{\"t\":3,\"event\":\"question\",\"left_entry\":1,\"right_entry\":1,\"correct\":true,"
                            "\"points\":999999999}\n"
                            "{\"t\":4,\"event\":\"question\",\"left_entry\":1,\"right_entry\":1,\"correct\":true,"
                            "\"points\":999999999}\n"}},
         {"Eve 1 2999999997 2999999997 3 100% 0:03"},
         {" (1) -  (1) 3 0:"},
         0},
        {"times that no game reaches are bad lines: the time played stays true",
         {{"t.jsonl", start("Finn", "2026-03-04", "09:00:00", 1) + question(1, "hot", 1, "cold", true, 1e308) +
                          question(1, "hot", 1, "cold", true, -5) + question(1, "hot", 1, "cold", true, 86401) +
                          "{\"t\":NaN,\"event\":\"game_over\",\"score\":10}\n" + over(10, 61)}},
         {"Finn 1 10 10 0 - 1:00"},
         {},
         4},
        {"two games in one log, the second after the cut-off rest of the first's last line",
         {{"two.jsonl", start("Gus", "2026-03-04", "09:00:00", 1) + question(1, "hot", 1, "cold", false, 5) +
                            "{\"t\":6.000,\"event\":\"question\",\"left_en" +
                            start("Hana", "2026-03-04", "09:30:00", 0.5) + question(1, "hot", 1, "cold", true, 7) +
                            over(10, 8) + start("Gus", "2026-03-04", "10:00:00", 0.5) + over(0, 2.5)}},
         {"Gus 2 0 0 1 0% 0:06", "Hana 1 10 10 1 100% 0:08"},
         {"hot (1) - cold (1) 2 1: Gusx1"},
         1},
        {"a line longer than any of the game's is left out, the rest counts",
         {{"long.jsonl", start("Ida") + std::string(PlayLogReader::MaxLine + 10, 'x') + "\n" +
                             question(1, "hot", 1, "cold", true) + std::string(PlayLogReader::MaxLine + 1, 'y')}},
         {"Ida 1 10 10 1 100% 0:09"},
         {"hot (1) - cold (1) 1 0:"},
         2},
    };
    for (const Case& c : cases) {
        // Whole, and in pieces of 5 bytes: a line across pieces reads as one.
        for (const std::size_t pieceSize : {std::string::npos, std::size_t{5}}) {
            // The logs of a case share one tally, since a pupil's games may lie in several files.
            LogTally read;
            for (const Log& l : c.logs) {
                // Each log has its own reader, so an unfinished line or game at the end of one
                // file cannot run on into the next.
                PlayLogReader reader(l.name, read);
                // For the whole text the step is npos, and 0 + npos is beyond the size, so the
                // loop runs once. An empty log does not enter it at all and goes straight to
                // finish().
                for (std::size_t at = 0; at < l.text.size(); at += pieceSize)
                    reader.feed(std::string_view(l.text).substr(at, pieceSize));
                // finish() deals with a last line that has no newline, as in the cut log, and
                // hands on a game that never reached its game_over line.
                reader.finish();
            }
            // The summary comes after the last log, because last scores and shown names depend on
            // the order of play and not on the order of reading.
            const Results r = summarize(read);
            EXPECT_EQ(playerRows(r), c.players) << c.what << ", pieces of " << pieceSize;
            EXPECT_EQ(pairRows(r), c.pairs) << c.what << ", pieces of " << pieceSize;
            EXPECT_EQ(read.notesTotal, static_cast<std::int64_t>(c.notes)) << c.what << ", pieces of " << pieceSize;
        }
    }
}

// Best and last score are told apart by giving the earlier game the higher score: 50 is the best,
// 30 is the last. The same tally is summarized three times, with and without a date.
TEST(Report, LastScoreIsTheLatestGameAndDatesFilter) {
    LogTally read;
    // Read out of order: the later game comes first.
    readPlayLog(start("Anna", "2026-03-05", "08:00:00") + question(1, "a", 1, "b", true) + over(30), "2.jsonl", read);
    readPlayLog(start("Anna", "2026-03-04", "09:00:00") + question(1, "a", 1, "b", false) + over(50), "1.jsonl", read);
    const Results all = summarize(read);
    ASSERT_EQ(all.players.size(), 1u);
    EXPECT_EQ(all.players[0].best, 50);
    EXPECT_EQ(all.players[0].last, 30);
    // The dates come out in ascending order although the later one was read first.
    EXPECT_EQ(all.dates, (std::vector<std::string>{"2026-03-04", "2026-03-05"}));
    const Results one = summarize(read, "2026-03-04");
    EXPECT_EQ(one.games, 1);
    EXPECT_EQ(playerRows(one), std::vector<std::string>{"Anna 1 50 50 1 0% 0:39"});
    // A date on which nobody played gives an empty summary, not an error.
    EXPECT_EQ(summarize(read, "2026-01-01").games, 0);
}

// "name: pair; pair" per pupil with pairs to practise.
std::vector<std::string> practiceRows(const Results& r) {
    // Pupils without a pair to practise have no row at all.
    std::vector<std::string> out;
    for (const PracticeRow& p : r.practice) {
        std::string row = playerLabel(p.player) + ":";
        for (const PairKey& k : p.pairs) row += " " + pairText(k) + ";";
        out.push_back(row);
    }
    return out;
}

// A pair is to be practised when the pupil's latest answer to it was wrong, in order of play. For
// Anna, "hot" is made good on the second day, "up" in the later game and "big" within the same
// game, while "wet" and "old" end on a wrong answer.
TEST(Report, PairsToPractiseFollowTheOrderOfPlayAcrossDays) {
    LogTally read;
    // Read out of order: the later day and the later game of a day come first.
    readPlayLog(start("Anna", "2026-03-05", "08:00:00") + question(1, "hot", 1, "cold", true, 10) +
                    question(2, "wet", 2, "dry", false, 11) + over(10),
                "2.jsonl", read);
    // The small first letter is deliberate test data: this game must join those of "Anna" and make
    // good the pair "up" missed an hour before.
    readPlayLog(start("anna", "2026-03-04", "10:00:00") + question(3, "up", 3, "down", true) + over(10), "1b.jsonl",
                read);
    readPlayLog(start("Anna", "2026-03-04", "09:00:00") + question(1, "hot", 1, "cold", false, 10) +
                    question(2, "wet", 2, "dry", true, 11) + question(3, "up", 3, "down", false, 12) +
                    question(4, "big", 4, "small", false, 13) + question(4, "big", 4, "small", true, 14) +
                    question(5, "old", 5, "new", true, 15) + question(5, "old", 5, "new", false, 16) + over(30),
                "1.jsonl", read);
    // One file may hold several games. Ben misses "hot" twice and "wet" once, and "hot" is listed
    // first although "wet" was asked first. Cleo makes no mistake and so has no practice row.
    readPlayLog(start("Ben", "2026-03-04", "09:30:00") + question(2, "wet", 2, "dry", false, 10) +
                    question(1, "hot", 1, "cold", false, 11) + question(1, "hot", 1, "cold", false, 12) + over(0) +
                    start("Cleo", "2026-03-04", "09:40:00") + question(1, "hot", 1, "cold", true) + over(10),
                "3.jsonl", read);
    // Wrong, then right later (another day, a later game, the same game): no longer to practise.
    EXPECT_EQ(practiceRows(summarize(read)), (std::vector<std::string>{"Anna: wet (2) - dry (2); old (5) - new (5);",
                                                                       "Ben: hot (1) - cold (1); wet (2) - dry (2);"}));
    // On the first day alone, the pairs made good on the second are still to practise.
    EXPECT_EQ(practiceRows(summarize(read, "2026-03-04")),
              (std::vector<std::string>{"Anna: hot (1) - cold (1); old (5) - new (5);",
                                        "Ben: hot (1) - cold (1); wet (2) - dry (2);"}));

    // The unfiltered summary is used from here on, as the rows by day need both dates.
    const Results r = summarize(read);
    std::vector<std::string> days;
    for (const DayRow& d : r.days) {
        // Columns are date, pupil, games, right, wrong, then the scores in order of play. Anna's
        // first day has three right and four wrong at nine o'clock and one right at ten, so 4 and
        // 4 with scores 30 and 10.
        std::string row = d.date + " " + d.player + " " + std::to_string(d.games) + " " + std::to_string(d.right) +
                          " " + std::to_string(d.wrong) + ":";
        for (const std::int64_t score : d.scores) row += " " + std::to_string(score);
        days.push_back(row);
    }
    EXPECT_EQ(days, (std::vector<std::string>{"2026-03-04 Anna 2 4 4: 30 10", "2026-03-04 Ben 1 0 3: 0",
                                              "2026-03-04 Cleo 1 1 0: 10", "2026-03-05 Anna 1 1 1: 10"}));
    const std::string html = reportHtml(r, ReportInfo{4, "", {}});
    // Anna's three games of 38.5 seconds make 115.5, shown as 1:56.
    EXPECT_NE(html.find("<td class=\"n\">1:56</td><td>wet (2) - dry (2); old (5) - new (5)</td></tr>"),
              std::string::npos)
        << html;
    // Day by day, pupil by pupil: Anna's block holds both her days in order, then Ben's block.
    const std::size_t dayBlocks = html.find("<h2>Day by day</h2>");
    ASSERT_NE(dayBlocks, std::string::npos) << html;
    // The search starts at this heading because the names also stand in the tables above it.
    const std::string blocks = html.substr(dayBlocks);
    const std::size_t anna = blocks.find(">Anna</th>"), ben = blocks.find(">Ben</th>");
    // Both dates are looked for from Anna's heading onwards. Together with the comparisons below,
    // this proves that her two days lie between her heading and Ben's.
    const std::size_t first = blocks.find("<td>2026-03-04</td>", anna), second = blocks.find("<td>2026-03-05</td>", anna);
    ASSERT_NE(anna, std::string::npos) << blocks;
    EXPECT_LT(first, second);
    EXPECT_LT(second, ben) << blocks;
    // Only Anna played on the second day, so that date must not turn up again in the blocks of Ben
    // and Cleo.
    EXPECT_EQ(blocks.find("<td>2026-03-05</td>", ben), std::string::npos) << blocks;
    const std::string csv = reportCsv(r);
    // The pair is listed under the day it was missed. Text fields are quoted, numbers are bare and
    // the row ends in CR LF.
    EXPECT_NE(csv.find("\"2026-03-05\",\"Anna\",0,\"Opposites\",2,\"wet\",2,\"dry\",yes,1,1\r\n"), std::string::npos)
        << csv;
}

// The section of the hardest pairs: its sentence, its chart and its table
// rows say the same. The table and the chart list the pairs answered wrong;
// the pairs always answered right are counted in a sentence under them.
TEST(Report, TheHardestPairsSayWhatTheirTableShows) {
    // One log and what the section must show for it.
    struct PairsCase {
        const char* what;
        std::string log;
        const char* sentence;  // nullptr: none
        bool chart;
        std::size_t rows;
        // Null by default, so the cases without such a sentence may leave it out.
        const char* after = nullptr;  // the count of the pairs always right
    };
    // A pair stays in the table once it has been missed: "up" is answered wrong and then right and
    // still has a row, giving two rows. The count under the table then covers "hot" alone.
    const std::vector<PairsCase> cases = {
        {"no question", start("Anna") + over(0), "No question was answered.", false, 0},
        {"every pair right",
         start("Anna") + question(1, "hot", 1, "cold", true) + question(2, "wet", 5, "old", true) + over(20),
         "Every pair was answered right.", false, 0},
        {"one pair wrong",
         start("Anna") + question(1, "hot", 1, "cold", true) + question(2, "wet", 5, "old", false) + over(10), nullptr,
         true, 1, "1 more pair was asked and always answered right."},
        {"two pairs wrong, one always right",
         start("Anna") + question(1, "hot", 1, "cold", true) + question(2, "wet", 5, "old", false) +
             question(3, "up", 3, "down", false) + question(3, "up", 3, "down", true) + over(10),
         nullptr, true, 2, "1 more pair was asked and always answered right."},
        {"every pair wrong once",
         start("Anna") + question(2, "wet", 5, "old", false) + over(10), nullptr, true, 1, nullptr},
    };
    for (const PairsCase& c : cases) {
        LogTally read;
        readPlayLog(c.log, "a.jsonl", read);
        const std::string html = reportHtml(summarize(read), ReportInfo{1, "", {}});
        const std::size_t from = html.find("<h2>Hardest pairs</h2>");
        // This must stop the test, since the offset is used to cut the section out below.
        ASSERT_NE(from, std::string::npos) << c.what;
        // Cutting from the heading to the end of the body keeps the rows of the pupils' table out
        // of the counts.
        const std::string section = html.substr(from, html.find("</body>") - from);
        // Counts the places where a text begins. Moving on by one character after a match keeps
        // the search from finding the same place again.
        auto count = [&](const std::string& text) {
            std::size_t n = 0;
            for (std::size_t at = section.find(text); at != std::string::npos; at = section.find(text, at + 1)) ++n;
            return n;
        };
        EXPECT_EQ(count("<tr><td>"), c.rows) << c.what << "\n" << section;
        // A section without rows has no empty table either, just its sentence.
        EXPECT_EQ(count("<table"), c.rows > 0 ? 1u : 0u) << c.what << "\n" << section;
        EXPECT_EQ(count("<svg id=\"chart\""), c.chart ? 1u : 0u) << c.what << "\n" << section;
        // The first count allows for one such paragraph whatever it says; the check inside the
        // branch then compares its wording.
        EXPECT_EQ(count("<p class=\"none\">"), c.sentence ? 1u : 0u) << c.what << "\n" << section;
        // The pointer may be null, and a null pointer must not be added to a string.
        if (c.sentence) {
            EXPECT_EQ(count(std::string("<p class=\"none\">") + c.sentence + "</p>"), 1u) << c.what;
        }
        EXPECT_EQ(count("always answered right"), c.after ? 1u : 0u) << c.what << "\n" << section;
        if (c.after) {
            EXPECT_EQ(count(c.after), 1u) << c.what << "\n" << section;
        }
        // In the cases where "hot" is asked it is answered right, so it may be counted but not
        // named.
        EXPECT_EQ(count("hot (1)"), 0u) << c.what << ": a pair always right is listed\n" << section;
    }
}

// The start of a game played on a pupil's own account: the typed name, the
// login and the account's full name.
std::string startAs(const std::string& typed, const std::string& login, const std::string& fullName,
                    const std::string& date = "2026-03-04", const std::string& time = "09:00:00") {
    std::string line = start(typed, date, time);
    // The last two characters are the closing brace and the newline, so the account fields become
    // the last fields of the object.
    line.insert(line.size() - 2, ",\"account\":\"" + login + "\",\"account_name\":\"" + fullName + "\"");
    return line;
}

// A pupil with an account is one pupil whatever was typed, shown by the
// account's full name; a name typed in the browser that is the login or the
// full name of exactly one account is that pupil too. Typed names one slip
// apart, one of them with few games, are shown as a possible slip.
TEST(Report, PupilsCountOncePerAccountAndSlipsAreShown) {
    // Three sources are mixed: games on pupils' own accounts, names typed in the browser, and
    // names typed on a shared account. The reading order matters little to the result, as pupils
    // are matched in the summary.
    LogTally read;
    // The same login is used with a right name, a mistyped one and none. All three games count for
    // "Ben Okafor", and the mistyped "Bne" is not reported as a slip.
    readPlayLog(startAs("Ben", "ben", "Ben Okafor") + question(1, "hot", 1, "cold", false) + over(10) +
                    startAs("Bne", "ben", "Ben Okafor", "2026-03-05") + over(20) +
                    startAs("", "ben", "Ben Okafor", "2026-03-05", "10:00:00") + over(30),
                "desk-ben.jsonl", read);
    // Two accounts of one full name: that name typed belongs to neither; their logins do.
    readPlayLog(startAs("Mia", "mia1", "Mia Berg") + over(5) + startAs("Mia", "mia2", "Mia Berg") + over(6),
                "desk-mia.jsonl", read);
    // "BEN" matches a login and " ben okafor " a full name, whatever the capitals and outer
    // spaces, which brings that pupil to 3 + 2 = 5 games. "mia2" is a login, but "Mia Berg" fits
    // two accounts and stays a pupil of its own.
    readPlayLog(start("BEN") + question(1, "hot", 1, "cold", true, 20) + over(40) + start(" ben okafor ") + over(50) +
                    start("Mia Berg") + over(7) + start("mia2") + over(8),
                "web.jsonl", read);
    // A shared account's names: "Cleo" once beside "Celo" many times is a slip; "Anna" and "Anne" both played often.
    std::string shared = start("Cleo");
    // Each round ends the game that is open and starts the next, so the last start is left for the
    // following line to close. This makes one game for "Cleo" and three for "Celo".
    for (int i = 0; i < 3; ++i) shared += over(i) + start("Celo");
    for (int i = 0; i < 3; ++i) shared += over(i) + start("Anna") + over(i) + start("Anne");
    readPlayLog(shared + over(0) + start("Bem") + over(0), "shared.jsonl", read);

    const Results r = summarize(read);
    std::vector<std::string> rows;
    for (const PlayerRow& p : r.players) rows.push_back(p.name + " " + std::to_string(p.games));
    // Pupils with an account come first, then the typed names, each group by name. Where two
    // accounts share a full name, the login is added to tell them apart.
    EXPECT_EQ(rows, (std::vector<std::string>{"Ben Okafor 5", "Mia Berg (mia1) 1", "Mia Berg (mia2) 2", "Anna 3",
                                              "Anne 3", "Bem 1",
                                              "Celo 3", "Cleo 1", "Mia Berg 1"}));
    std::vector<std::string> slips;
    for (const Slip& s : r.slips) slips.push_back(s.name + " " + std::to_string(s.games) + " ~ " + s.like);
    // "Bem" is one slip from "Ben" typed in the browser, but that is an account's pupil now.
    EXPECT_EQ(slips, (std::vector<std::string>{"Cleo 1 ~ Celo"}));
    // Ben's pair: wrong at the desk, right later in the browser: nothing to practise.
    EXPECT_TRUE(r.practice.empty());
    const std::string html = reportHtml(r, ReportInfo{3, "", {}});
    EXPECT_NE(html.find("Perhaps one pupil, the name mistyped: Cleo (1 game) beside Celo (3 games)."),
              std::string::npos)
        << html;
}

TEST(Report, ADayListsTheScoresOfItsFirstGamesInOrderOfPlay) {
    LogTally read;
    // Plays two games more than a day lists and reads them from the last to the first, so the
    // order shown must come from the start time. Each game's score equals its minute, which makes
    // the order visible in the scores.
    for (int i = ListedScores + 1; i >= 0; --i) {
        char time[16];
        std::snprintf(time, sizeof time, "09:%02d:00", i);
        readPlayLog(start("Anna", "2026-03-04", time) + over(i), "a.jsonl", read);
    }
    // The page shows the days when there are several: one day alone is the players' table.
    EXPECT_EQ(reportHtml(summarize(read), ReportInfo{1, "", {}}).find("Day by day"), std::string::npos);
    // A second date is what makes the section by day appear.
    readPlayLog(start("Anna", "2026-03-05") + over(0), "b.jsonl", read);
    const Results r = summarize(read);
    ASSERT_EQ(r.days.size(), 2u);
    // The count covers the whole day even though the list of scores is cut off.
    EXPECT_EQ(r.days[0].games, static_cast<std::int64_t>(ListedScores) + 2);
    ASSERT_EQ(r.days[0].scores.size(), ListedScores);
    EXPECT_EQ(r.days[0].scores.front(), 0);
    EXPECT_EQ(r.days[0].scores.back(), static_cast<std::int64_t>(ListedScores) - 1);
    // Scores 0 to 11 are listed and the two left over appear only as a number.
    EXPECT_NE(reportHtml(r, ReportInfo{1, "", {}}).find(", 11, \u2026 (2 more)</td>"), std::string::npos);
}

TEST(Report, LogLinesParseAsJson) {
    auto line = parseLogLine(R"({"t":1.5,"w":"Zo\u00eb \"x\" \ud83d\ude00","b":true,"n":null,"a":[1,[2],{"k":3}]})");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->at("w").text, "Zo\xc3\xab \"x\" \xf0\x9f\x98\x80");
    EXPECT_EQ(line->at("t").number, 1.5);
    EXPECT_TRUE(line->at("b").boolean);
    EXPECT_EQ(line->at("a").kind, LogValue::Kind::Other);
    // Among these are a log line cut short, text after the closing brace, half a surrogate pair, a
    // raw newline inside a string and an array in place of an object. Each one must fail as a
    // whole, with no fields handed back.
    for (const char* bad :
         {"", "{", "{\"t\":1", "{\"t\":1} x", "{\"w\":\"\\ud83d\"}", "{\"t\":01x}", "[1]", "{\"t\":\"a\nb\"}", "{t:1}"})
        EXPECT_FALSE(parseLogLine(bad)) << bad;
}

// Numbers only as JSON writes them: a line with any other form is no line.
TEST(Report, LogNumbersAreJsonNumbers) {
    // Exact comparison is right here: the parsed value and the literal are both the double nearest
    // to the same decimal number.
    const std::pair<const char*, double> good[] = {{"0", 0},     {"-0.5", -0.5}, {"10", 10},
                                                   {"1e3", 1000}, {"2E-2", 0.02}, {"1.25e+1", 12.5}};
    for (const auto& [text, value] : good) {
        const auto line = parseLogLine(std::string("{\"t\":") + text + "}");
        ASSERT_TRUE(line) << text;
        EXPECT_EQ(line->at("t").number, value) << text;
    }
    // "1e999" follows the JSON grammar but does not fit a double, and it is refused like the
    // malformed ones.
    for (const char* bad : {"+1", ".5", "01", "-01", "1.", "-", "1e", "1e+", "--1", "0x10", "1.5.2", "1e999", "Infinity"})
        EXPECT_FALSE(parseLogLine(std::string("{\"t\":") + bad + "}")) << bad;
}

// A log may hold bytes that are no UTF-8 (in a name, a word, its own file
// name): the page and the table show U+FFFD there and are UTF-8 throughout.
TEST(Report, PageAndTableAreValidUtf8WhateverTheLogHolds) {
    LogTally read;
    // The bad bytes are of different kinds: one that never occurs in UTF-8, a lead byte with
    // nothing after it in the middle and at the end of a word, and an encoded surrogate half. The
    // word with a proper two-byte character serves as the counterexample.
    readPlayLog(start("Ann\xff") + question(1, "caf\xe9", 1, "ok\xc3\xa9", false) + question(2, "\xed\xa0\x80x", 2, "y\xc3", false) +
                    over(20),
                "e.jsonl", read);
    const Results r = summarize(read);
    const std::string html = reportHtml(r, ReportInfo{1, "", {"e\xfe.jsonl:9: cut"}});
    const std::string csv = reportCsv(r);
    for (const std::string* text : {&html, &csv}) {
        // Text that passes through validUtf8 unchanged was valid already, so this tests the whole
        // page and the whole table at once.
        EXPECT_EQ(validUtf8(*text), *text);
        EXPECT_NE(text->find("Ann\xef\xbf\xbd"), std::string::npos);
        EXPECT_NE(text->find("caf\xef\xbf\xbd"), std::string::npos);
        EXPECT_NE(text->find("ok\xc3\xa9"), std::string::npos);  // good UTF-8 stays as it is
    }
    EXPECT_NE(html.find("e\xef\xbf\xbd.jsonl"), std::string::npos);
    // One replacement stands for each bad byte, not for each bad sequence: three for the surrogate
    // half and two for the overlong form make five.
    EXPECT_EQ(validUtf8("a\xed\xa0\x80\xc0\xafz"), "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdz");
}

TEST(Report, NamesAndWordsCannotAddMarkupOrFormulas) {
    LogTally read;
    // The backslashes belong to the log's JSON, so the name that is read holds plain quotes. The
    // four words begin with the four characters that start a formula in a spreadsheet.
    readPlayLog(start("<b>Eve</b> & \\\"co\\\"") + question(1, "=1+2", 1, "@SUM(A1)", false) +
                    question(2, "-3", 2, "+x\\\"y", false) + over(0),
                "e.jsonl", read);
    const Results r = summarize(read);
    // The note is passed in with markup of its own, because notes quote file names and must be
    // escaped like names and words.
    const std::string html = reportHtml(r, ReportInfo{1, "", {"e.jsonl:9: <i>cut</i>"}});
    EXPECT_EQ(html.find("<b>Eve"), std::string::npos);
    EXPECT_EQ(html.find("<i>cut"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;Eve&lt;/b&gt; &amp; &quot;co&quot;"), std::string::npos);
    EXPECT_NE(html.find("<svg id=\"chart\""), std::string::npos);
    const std::string csv = reportCsv(r);
    // The table begins with a UTF-8 byte order mark. The literal is split because the "d" of
    // "date" is a hex digit and would otherwise be read as part of the last escape.
    EXPECT_TRUE(
        csv.starts_with("\xEF\xBB\xBF"
                        "date,player,topic,title,"));
    // Quotes inside a field are doubled, and an apostrophe goes in front of a word that would
    // start a formula. The name keeps its angle brackets, which mean nothing in this format.
    EXPECT_NE(
        csv.find("\"2026-03-04\",\"<b>Eve</b> & \"\"co\"\"\",0,\"Opposites\",1,\"'=1+2\",1,\"'@SUM(A1)\",yes,1,1\r\n"),
        std::string::npos)
        << csv;
    EXPECT_NE(csv.find(",2,\"'-3\",2,\"'+x\"\"y\",yes,1,1\r\n"), std::string::npos) << csv;
    EXPECT_EQ(csvField("plain"), "\"plain\"");
}

TEST(Report, JunkLinesAreAllCountedAndTheFirstFewListed) {
    std::string text = start("Anna");
    // Far more bad lines than the tally lists, so the list must stay short while the count goes
    // on.
    for (int i = 0; i < 5000; ++i) text += "junk\n";
    text += question(1, "hot", 1, "cold", true) + over(10);
    LogTally read;
    readPlayLog(text, "junk.jsonl", read);
    // Only the list is limited; the total next to it is what the page needs to say how many were
    // left out.
    EXPECT_EQ(read.notes.size(), LogTally::ListedNotes);
    EXPECT_EQ(read.notesTotal, 5000);
    EXPECT_EQ(read.notes.front(), "junk.jsonl:2: not a play log line, left out");
    const Results r = summarize(read);
    // The good lines around the junk still count in full.
    EXPECT_EQ(playerRows(r), std::vector<std::string>{"Anna 1 10 10 1 100% 0:39"});
    const std::string html = reportHtml(r, ReportInfo{1, "", read.notes, read.notesTotal});
    EXPECT_NE(html.find("and 4980 more lines left out"), std::string::npos);
    EXPECT_EQ(html.find("junk.jsonl:22:"), std::string::npos);
}

TEST(Report, ASpreadsheetSeesNoFormulaBehindControlCharacters) {
    // Characters that do not show may hide a leading sign, so they are passed over when the start
    // of the field is judged. The first string needs its length given, as it begins with a zero
    // byte that would otherwise end it.
    for (const std::string& text :
         {std::string("\0=1", 3), std::string("\x01\x02+1"), std::string("\t=1"), std::string("\r@x"),
          std::string("\x7f=1"), std::string("\xc2\x85=1"), std::string("-2")})
        EXPECT_TRUE(csvField(text).starts_with("\"'")) << csvField(text);
    // None of these gets an apostrophe: the equals sign is not at the start, U+00A0 is a space and
    // not a control character, and an empty field stays empty.
    for (const std::string text : {"caf\xc3\xa9", "a=b", "\xc2\xa0x", ""})
        EXPECT_EQ(csvField(text), "\"" + text + "\"");
}

// Writes a start line through newGame and reads it back with the report's own reader, so that the
// two sides of the format cannot drift apart.
TEST(Report, TheGamesStartLineReadsBackWithPlayerAndSettings) {
    test::TestPlatform p;
    auto s = test::defaultSettings();
    s.skillLevel = 2;
    s.startLives = 5;
    s.chaserStyle = 2;
    auto g = test::makeLoadedGame(p, s);
    g->playerName = "Zo\xc3\xab \"<M>\" \xf0\x9f\x98\x80";  // UTF-8, as the menu passes it on
    g->topic = 3;
    // The title is in the game's own character set, where byte 0x87 is the c with a cedilla, and
    // must be logged as UTF-8. It is split in two because "a" is a hex digit and would extend the
    // escape.
    g->topicTitle =
        "Fran\x87"
        "ais";
    g->words.quizMode = 2;
    // The clock counts nanoseconds: 3723 seconds are 1 hour, 2 minutes and 3 seconds.
    p.now = 3'723'000'000'000;  // 1:02:03 after noon
    newGame(*g);
    std::string text;
    // The platform keeps lines without their newline, which the reader needs to tell them apart.
    for (const std::string& l : p.logLines) text += l + "\n";
    Games read;
    readPlayLog(text, "x.jsonl", read);
    // No game_over line follows, yet the game must be handed on when the log ends.
    ASSERT_EQ(read.games.size(), 1u) << text;
    const GameRecord& r = read.games[0];
    EXPECT_EQ(r.logVersion, CurrentLogVersion);
    EXPECT_EQ(r.player, "Zo\xc3\xab \"<M>\" \xf0\x9f\x98\x80");
    EXPECT_EQ(r.date, "2000-01-01");
    EXPECT_EQ(r.time, "13:02:03");
    EXPECT_EQ(r.topic, 3);
    EXPECT_EQ(r.title,
              "Fran\xc3\xa7"
              "ais");
    EXPECT_EQ(std::vector<int>({r.skill, r.chaserStyle, r.lives, r.quizMode}), std::vector<int>({2, 2, 5, 2}));
    EXPECT_TRUE(read.notes.empty());
    // A byte that is no UTF-8 is a replacement character, never a broken line.
    EXPECT_EQ(parseLogLine("{\"p\":" + jsonUtf8String("a\xff\"\n") + "}")->at("p").text, "a\xef\xbf\xbd\"\n");
}

// Every line the game writes holds its event's fields of the format's list,
// in the list's order, and no others: the golden replays' logs (every event
// of a game) and a start line with the optional seed and account.
TEST(Report, WrittenLinesHoldTheirEventsFieldsInOrder) {
    // The ASSERT checks in here leave only this lambda, so one bad line does not keep the others
    // from being checked.
    auto check = [](const std::string& line, const std::string& where) {
        const std::optional<LogLine> parsed = parseLogLine(line);
        ASSERT_TRUE(parsed) << where << ": " << line;
        ASSERT_GE(parsed->fields.size(), 2u) << where;
        EXPECT_EQ(parsed->fields[0].first, fieldName(Field::Time)) << where;
        EXPECT_EQ(parsed->fields[1].first, fieldName(Field::Event)) << where;
        // Stays null when the event's name is not in the list, which the ASSERT below reports.
        const EventFields* kind = nullptr;
        for (const EventFields& e : LogEvents)
            if (eventName(e.event) == parsed->fields[1].second.text) kind = &e;
        ASSERT_NE(kind, nullptr) << where << ": an event the list lacks: " << line;
        // The first two fields, time and event, were checked above and are not part of an event's
        // own list.
        std::size_t next = 2;
        // Walks the list and the line side by side. A listed field that is not the next one in the
        // line must be optional, and the place in the line then stays where it is.
        for (Field f : kind->fields) {
            if (next < parsed->fields.size() && parsed->fields[next].first == fieldName(f)) {
                ++next;
                continue;
            }
            const bool optional = std::find(kind->optional.begin(), kind->optional.end(), f) != kind->optional.end();
            EXPECT_TRUE(optional) << where << ": no " << fieldName(f) << " in " << line;
        }
        // An unknown or misplaced field is never stepped over, so the walk ends before the last
        // field and the two numbers differ.
        EXPECT_EQ(next, parsed->fields.size()) << where << ": a field out of order or not in the list: " << line;
    };
    int lines = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(MQ_SOURCE_DIR) + "/tests/golden")) {
        if (entry.path().extension() != ".log") continue;
        std::ifstream in(entry.path());
        std::string line;
        // n counts within one file for the messages, while lines adds up over the files.
        for (int n = 1; std::getline(in, line); ++n, ++lines)
            check(line, entry.path().filename().string() + ":" + std::to_string(n));
    }
    // Guards against a folder with hardly any logs, where the loop would pass without having
    // checked much.
    EXPECT_GT(lines, 20);

    test::TestPlatform p;
    // The class folder and the user's login and full name are what put the account fields on the
    // start line.
    p.inClassFolder = true;
    p.who = {"pupil7", "Ada L."};
    auto g = test::makeLoadedGame(p, test::defaultSettings());
    g->randomState = 12345;
    newGame(*g);
    ASSERT_EQ(p.logLines.size(), 1u);
    // The closing brace in the text proves that seed, login and full name come last, in this
    // order.
    EXPECT_NE(p.logLines[0].find("\"seed\":12345,\"account\":\"pupil7\",\"account_name\":\"Ada L.\"}"),
              std::string::npos)
        << p.logLines[0];
    check(p.logLines[0], "class folder start");
}

}  // namespace mq::report
