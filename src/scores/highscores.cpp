// The high-score table in "his.txt", the initials editor and the game-over screen.
#include "scores/highscores.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "devices/files.h"
#include "devices/game_items.h"
#include "devices/keyboard.h"
#include "devices/screen.h"
#include "devices/sound.h"
#include "devices/strings_clock_random.h"
#include "platform/game_platform.h"
#include "text/language.h"
#include "text/utf8.h"
#include "game/log.h"

namespace mq {

namespace {

void clearPlayfield(Game& g) { fillBox(g, 32, 32, 295, 191, 0); }

// The table as it stands in the file, read with the game's item functions.
void readScoreTable(Game& g) {
    openTextFile(g, HighScoresFile, "i");
    GameItems in(g);
    readScoreItems(in, g.table.initials, g.table.highScore);
    closeAllFiles(g);
}

// The place the game's score earns in the table as it stands, -1 for none.
int placeForScore(const Game& g) {
    for (int i = 0; i < HighScoreCount; ++i)
        if (g.table.highScore[i] < g.score) return i;
    return -1;
}

// The editor's cursor: one row of eight colour-3 pixels in the scratch buffer.
void buildCursor(Game& g) {
    const std::uint8_t cursor[6] = {16, 0, 1, 0, 0xFF, 0xFF};
    std::copy(std::begin(cursor), std::end(cursor), g.scratchSprite.begin());
}

}  // namespace

void writeHighScores(Game& g) {
    openTextFile(g, HighScoresFile, "o");
    GameItems out(g);
    writeScoreItems(out, g.table.initials, g.table.highScore);
    closeAllFiles(g);
}

AfterGameOver showHighScores(Game& g) {
    PlaceScope scope(g, "showHighScores");
    clearPlayfield(g);
    readScoreTable(g);
    const int earned = placeForScore(g);
    const int place = earned < 0 ? -1 : enterHighScore(g, earned);
    {
        LogEvent line(g, Event::GameOver);
        line.number(Field::Score, g.score);
        if (place < 0) line.null(Field::Place);
        else line.number(Field::Place, place);
        line.text(Field::Initials, place < 0 ? "" : g.table.initials[place]);
    }
    for (int i = 0; i < HighScoreCount; ++i) {
        locate(g, 8 + 2 * i, 12);
        if (g.table.highScore[i] > 0) {
            printText(g, g.table.initials[i]);
            locate(g, cursorRow(g), 20);
            printNumberField(g, g.table.highScore[i]);
        }
    }
    if (place == ScoreNotSaved) placeText(g, 19, 6, trCp437("Your score could not be saved"), true);
    placeText(g, 21, 12, trCp437("Play again (Y/N)?"), true);
    // Y and N answer in every language, and so do the language's own letters
    // (J and N in German), as in the menu's questions.
    const std::string letters = cp437FromUtf8(trc("yes and no keys", "YN"));
    auto is = [&](char english, std::size_t own) {
        const std::string& k = g.lastKey;
        if (k.size() != 1) return false;
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
        return c == english || (own < letters.size() && c == letters[own]);
    };
    for (;;) {
        waitKey(g);
        if (is('N', 1)) {
            LogEvent(g, Event::Chain).text(Field::Program, "UTILITY.EXE");
            chainTo(g, "utility");
        }
        if (is('Y', 0)) return AfterGameOver::NewGame;
    }
}

int enterHighScore(Game& g, int p) {
    if (p < 0 || p > 4) return -1;
    PlaceScope scope(g, "enterHighScore");
    placeText(g, 8, 12, trCp437("GREAT SCORE!!!"), true);
    // The prompt ends before the initials' column (28), a blank between.
    placeText(g, 10, 7, trCp437("Enter your initials:"), false, 26);
    g.editRow = 10;
    g.editColumn = 28;
    g.editMaxLength = 3;
    editLine(g);
    // Another game of the same folder may have saved its score while the
    // initials were typed: under the lock the table is read again and the
    // entry goes where it now belongs, so neither game's entry is lost.
    // Without the lock the table is not written at all: an entry of another
    // game saved meanwhile would be lost.
    struct Lock {
        GameFiles& p;
        bool held;
        explicit Lock(GameFiles& platform) : p(platform), held(p.lockScores()) {}
        ~Lock() {
            if (held) p.unlockScores();
        }
    } lock(*g.platform);
    if (!lock.held) {
        clearPlayfield(g);
        return ScoreNotSaved;
    }
    readScoreTable(g);
    p = placeForScore(g);
    if (p >= 0) {
        for (int j = 3; j >= p; --j) {
            g.table.initials[j + 1] = g.table.initials[j];
            g.table.highScore[j + 1] = g.table.highScore[j];
        }
        g.table.initials[p] = g.editText;
        g.table.highScore[p] = g.score;
        writeHighScores(g);
    }
    clearPlayfield(g);
    return p;
}

void clearHighScoreTable(Game& g) {
    PlaceScope scope(g, "clearHighScoreTable");
    for (int j = 1; j <= 4; ++j) {
        g.table.initials[j] = "   ";
        g.table.highScore[j] = 0;
    }
    writeHighScores(g);
    g.settings.clearHighScores = 0;
}

void waitKey(Game& g) {
    do g.lastKey = readKey(g);
    while (g.lastKey.empty());
}

void editLine(Game& g) {
    PlaceScope scope(g, "editLine");
    buildCursor(g);
    g.editText.clear();
    locate(g, g.editRow, g.editColumn);
    printText(g, blanks(g, 38 - g.editColumn));
    for (;;) {
        const int cx = 8 * g.editColumn - 8, cy = 8 * g.editRow;
        putSprite(g, cx, cy, g.scratchSprite, PutAction::Xor);
        locate(g, g.editRow, g.editColumn);
        g.lastKey = readKey(g);
        putSprite(g, cx, cy, g.scratchSprite, PutAction::Xor);
        if (g.lastKey.empty()) continue;
        // Esc ends the entry like Enter; the game over already under way is
        // not marked again, so the next game starts normally.
        if (g.lastKey == "\r" || g.lastKey == "\x1b") return;
        if (g.lastKey == "\b" && !g.editText.empty()) {
            g.editText = leftPart(g.editText, textLength(g.editText) - 1);
            g.editColumn -= 1;
            locate(g, g.editRow, g.editColumn);
            printText(g, " ");
            continue;
        }
        if (charCode(g, g.lastKey) < 32) continue;
        // A comma or a double quote would not read back from the file as
        // part of one item, so they are refused like a key past the end.
        const bool refused = g.lastKey == "," || g.lastKey == "\"";
        if (!refused && textLength(g.editText) < g.editMaxLength) {
            g.editText = joinText(g.editText, g.lastKey);
            printText(g, g.lastKey);
            g.editColumn += 1;
        } else {
            beep(g);
        }
    }
}

}  // namespace mq
