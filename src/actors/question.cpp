// The matching question a prize asks: the playfield is saved and cleared,
// two entries are shown side by side, an indicator shows the chosen answer
// until Enter, and the answer is scored before the playfield comes back.
#include "actors/question.h"

#include <cstdio>
#include <string>

#include "actors/chasers.h"
#include "actors/player.h"
#include "data/bank.h"
#include "data/limits.h"
#include "data/pictures.h"
#include "devices/keyboard.h"
#include "devices/screen.h"
#include "devices/sound.h"
#include "devices/strings_clock_random.h"
#include "game/log.h"
#include "platform/game_platform.h"
#include "playfield/levelscreen.h"
#include "playfield/prizes.h"

namespace mq {

namespace {

// Word-list reads that stay inside the list, whatever index level
// preparation or a draw produced.
bool validEntry(int i, int column) { return i >= 0 && i < MaxEntries && (column == 0 || column == 1); }

std::string wordOf(const Game& g, int i, int column) {
    return validEntry(i, column) ? g.words.entryWord[i][column] : std::string();
}

int pictureOf(const Game& g, int i, int column) { return validEntry(i, column) ? g.words.entryPicture[i][column] : -1; }

// Shows the word of an entry's column and returns it; it is also left as the last key.
std::string showEntryWord(Game& g, int entry, int column) {
    std::string word = wordOf(g, entry, column);
    g.lastKey = word;
    showWord(g, word);
    return word;
}

// One side of a question: the entry's picture with its word below, or the
// word alone higher up when the entry has no picture in this column.
std::string showSide(Game& g, int entry, int column, const PictureSlot& slot, int pictureX, int textColumn) {
    if (pictureOf(g, entry, column) >= 0) {
        showPicture(g, slot, pictureX, 40);
        locate(g, 14, textColumn);
    } else {
        locate(g, 9, textColumn);
    }
    return showEntryWord(g, entry, column);
}

struct Shown {
    int leftEntry = 0, rightEntry = 0;
    std::string leftWord, rightWord;
};

Shown showEntries(Game& g, int j) {
    Shown shown;
    if (g.words.quizMode == 3) {
        // Words only: the second word's column is drawn first, then the two words.
        g.rightEntry[j] = static_cast<i16>(randomBelow(g, 2));
        const int column = g.rightEntry[j];
        locate(g, 9, LeftWordColumn);
        shown.leftEntry = randomBelow(g, g.words.lastEntry + 1);
        shown.leftWord = showEntryWord(g, shown.leftEntry, 0);
        locate(g, 9, RightWordColumn);
        shown.rightEntry = randomBelow(g, g.words.lastEntry + 1);
        shown.rightWord = showEntryWord(g, shown.rightEntry, column);
        g.leftEntry[j] = 0;
        return shown;
    }

    shown.leftEntry = g.leftEntry[j];
    shown.leftWord = showSide(g, shown.leftEntry, 0, g.leftSlots[j], 60, LeftWordColumn);
    shown.rightEntry = g.rightEntry[j];
    shown.rightWord = showSide(g, shown.rightEntry, 1, g.rightSlots[j], 180, RightWordColumn);
    return shown;
}

}  // namespace

void askQuestion(Game& g) {
    PlaceScope scope(g, "askQuestion");
    const int k = touchedPrize(g, g.probeX, g.probeY);
    if (k < 1 || k > 3) return;

    if (g.settings.soundOn) playTune(g, "mfmlt140o2c16d16e16f16e16d16g8e16c8c32e32g32o3c32");
    takePrize(g, k);
    fillBox(g, g.playerX + 1, g.playerY - 1, g.playerX + 16, g.playerY + 12, 0);
    removeChasers(g);
    getSprite(g, FieldLeft, FieldTop, FieldRight, FieldBottom, g.playfieldSave);
    fillBox(g, FieldLeft, FieldTop, FieldRight, FieldBottom, 0);

    const int j = k - 1;
    const Shown shown = showEntries(g, j);

    // How long the question stood open, from its words shown to Enter.
    const double openedAt = g.platform->elapsedSeconds();
    g.answerSame = false;
    for (;;) {
        animateIndicator(g);
        busyWait(g, 12L * g.speedCount + 1);
        g.lastKey = readKey(g);
        if (g.lastKey == " ") g.answerSame = !g.answerSame;
        else if (g.lastKey == "\r") break;
    }
    const double openSeconds = g.platform->elapsedSeconds() - openedAt;

    const bool together = g.leftEntry[j] == g.rightEntry[j];
    const bool correct = together == g.answerSame;
    const i16 before = g.score;
    if (correct) answerRight(g);
    else answerWrong(g);
    g.playerStep = 0;
    putSprite(g, FieldLeft, FieldTop, g.playfieldSave, PutAction::Copy);
    // The wall test after the question must not stop the figure.
    g.probeColor = 0;

    // Entries are numbered from 1, as the menu shows them.
    LogEvent(g, Event::Question)
        .number(Field::Prize, k)
        .number(Field::LeftEntry, shown.leftEntry + 1)
        .text(Field::LeftWord, shown.leftWord)
        .number(Field::RightEntry, shown.rightEntry + 1)
        .text(Field::RightWord, shown.rightWord)
        .flag(Field::Together, together)
        .flag(Field::AnswerTogether, g.answerSame)
        .flag(Field::Correct, correct)
        .number(Field::Points, wrap16(g.score - before))
        .seconds(Field::OpenSeconds, openSeconds);
}

void showWord(Game& g, std::string_view word) {
    const int n = 7 - textLength(word) / 2;
    printText(g, blanks(g, n) + std::string(word));
    if (g.words.magnifyWords != 0) magnifyWord(g, word);
}

// A long enlarged word reaches over the maze border; what it paints outside
// the playfield stays after the playfield is restored (kept as the rules have it).
void magnifyWord(Game& g, std::string_view word) {
    const int length = textLength(word);
    const int half = length / 2;
    const int x0 = 8 * (cursorColumn(g) - length - 1);
    const int y0 = 8 * (cursorRow(g) - 1);
    for (int x = x0; x <= x0 + 8 * length; ++x) {
        for (int y = y0; y <= y0 + 7; ++y) {
            const int left = x0 - 8 * half + 2 * (x - x0);
            const int top = y0 + 16 + 2 * (y - y0);
            fillBox(g, left, top, left + 1, top + 1, pointColor(g, x, y) % 2);
        }
    }
}

int indicatorFrameFor(int stepPhase, bool answerSame) {
    switch (stepPhase) {
        case 1: return answerSame ? 3 : 5;
        case 2: return answerSame ? 2 : 1;
        case 3: return answerSame ? 1 : 4;
        default: return answerSame ? 2 : 1;
    }
}

void animateIndicator(Game& g) {
    g.stepPhase = static_cast<i16>(((g.stepPhase + 1) % 4 + 4) % 4);
    const int frame = indicatorFrameFor(g.stepPhase, g.answerSame);
    putSprite(g, 140, 140, bank::indicatorFrame(g, frame), PutAction::Copy);
}

void answerRight(Game& g) {
    if (g.settings.soundOn) playTune(g, "mfmnt160o2c18o3c8c16o2b16a16b16o3c8o2g16g16p16f16e6d6c4");
    const int points = g.prizesTaken == g.prizesThisLevel - 1 ? 30 : 10;
    const int from = g.score;
    for (int s = from + 1; s <= from + points; ++s) {
        g.score = wrap16(s);
        drawScore(g);
    }
    g.prizesTaken = wrap16(g.prizesTaken + 1);
    g.resumeOnKey = true;
}

// The prize stays taken and prizesTaken is not counted up, so after one wrong
// answer no prize of the level can earn 30 points (kept as the rules have it).
void answerWrong(Game& g) {
    g.playerX = PlayerStartX;
    g.playerY = PlayerStartY;
    g.playerDirection = DirUp;
    g.requestedDirection = DirNone;
    if (g.settings.soundOn) playTune(g, "mfmlo0g2c2");
}

}  // namespace mq
