// The game and level flow: new game, next level, start of play, the frames of
// play, the level bonus and the game-over screen, run as states of one loop.
#include "flow/flow.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "actors/chasers.h"
#include "actors/player.h"
#include "data/bank.h"
#include "data/editor_text.h"
#include "devices/screen.h"
#include "devices/sound.h"
#include "game/control.h"
#include "game/log.h"
#include "platform/game_platform.h"
#include "playfield/levelscreen.h"
#include "playfield/prizes.h"
#include "quiz/prepare.h"
#include "scores/highscores.h"

namespace mq {

namespace {

enum class FlowState { NewGame, NextLevel, StartPlay, Play, LevelBonus, GameOver };

void logLevelStart(Game& g) {
    std::vector<std::pair<int, int>> prizes;
    for (int k = 1; k <= g.prizesThisLevel && k <= 3; ++k) prizes.emplace_back(g.prizeCellX[k], g.prizeCellY[k]);
    LogEvent(g, Event::LevelStart)
        .number(Field::Level, g.level + 1)
        .number(Field::Maze, bank::mazeForLevel(g.level))
        .number(Field::Chasers, g.chaserCount)
        .pairs(Field::Prizes, prizes);
}

void logGameStart(Game& g) {
    const DateTime d = g.platform->dateTime();
    char date[32], time[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.year, d.month, d.day);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", d.hours, d.minutes, d.seconds);
    const GameSettings& s = g.settings;
    LogEvent line(g, Event::GameStart);
    line.number(Field::LogVersion, CurrentLogVersion)
        .utf8(Field::Player, g.playerName)
        .text(Field::Date, date)
        .text(Field::ClockTime, time)
        .number(Field::Topic, g.topic)
        .text(Field::Title, g.topicTitle)
        .number(Field::Skill, s.skillLevel)
        .number(Field::ChaserStyle, s.chaserStyle)
        .number(Field::Lives, s.startLives)
        .number(Field::QuizMode, g.words.quizMode);
    // The random state this game starts with, so that `--seed` plays it
    // again; nothing for the game's own start state, which every log before had.
    if (g.randomState != DefaultRandomState) line.number(Field::Seed, g.randomState);
    // In a class folder each pupil plays on an account of their own: the log
    // names it, so the results count the pupil once whatever name was typed.
    if (g.platform->classFolder()) {
        const Account a = g.platform->account();
        if (!a.login.empty()) line.utf8(Field::Account, a.login).utf8(Field::AccountName, a.fullName);
    }
}

}  // namespace

void newGame(Game& g) {
    PlaceScope scope(g, "newGame");
    logGameStart(g);
    g.requestedDirection = 0;
    g.score = 0;
    g.level = 0;
    g.lives = g.settings.startLives;
    if (g.settings.clearHighScores != 0) clearHighScoreTable(g);
}

void nextLevel(Game& g) {
    PlaceScope scope(g, "nextLevel");
    prepareLevel(g);
    drawLevelScreen(g);
    g.chaserStep = wrap16(chaserStepFor(g.chaserCount, g.settings.skillLevel));
    placePrizes(g);
    logLevelStart(g);
    drawLives(g);
}

void startPlay(Game& g) {
    PlaceScope scope(g, "startPlay");
    startLife(g);
    g.releasedCount = 0;
    g.releaseTimer = 0;
    g.allReleased = false;
    for (int i = 0; i < g.chaserCount && i < 4; ++i) {
        g.chaserX[i] = 0;
        g.chaserY[i] = 0;
    }
    drawScore(g);
}

bool playFrame(Game& g) {
    PlaceScope scope(g, "playLoop");
    releaseChasers(g);
    // Kept as the rules have it: on the third level only (level counts from
    // 0) the player takes one more step each frame, so it walks faster there.
    if (g.level == 2) stepPlayer(g);
    runChasers(g);
    if (g.frameHook) g.frameHook(g, g.frameHookContext);
    if (g.gameOverFlag) throw GameOverJump{};  // the game-over state clears the flag
    return g.playerX >= 16;
}

void levelBonus(Game& g) {
    PlaceScope scope(g, "levelBonus");
    g.level = wrap16(g.level + 1);
    if (g.settings.soundOn) playTune(g, "mft150o2c8o3c16o2b-8g16f8e-16c8c16o1g8a16b8o2c4");
    const i16 target = wrap16(g.score + 10 * g.level);
    // Each value is shown once, the unchanged score first.
    for (int v = g.score; v <= target; ++v) {
        g.score = wrap16(v);
        drawScore(g);
    }
    g.score = target;
    LogEvent(g, Event::LevelEnd)
        .number(Field::Level, g.level)
        .number(Field::Bonus, wrap16(10 * g.level))
        .number(Field::Score, g.score);
}

void runGames(Game& g) {
    FlowState state = FlowState::NewGame;
    for (;;) {
        try {
            switch (state) {
                case FlowState::NewGame:
                    newGame(g);
                    state = FlowState::NextLevel;
                    break;
                case FlowState::NextLevel:
                    nextLevel(g);
                    state = FlowState::StartPlay;
                    break;
                case FlowState::StartPlay:
                    startPlay(g);
                    state = FlowState::Play;
                    break;
                case FlowState::Play:
                    if (!playFrame(g)) state = FlowState::LevelBonus;
                    break;
                case FlowState::LevelBonus:
                    levelBonus(g);
                    state = FlowState::NextLevel;
                    break;
                case FlowState::GameOver:
                    // However the game ended, nothing of it is left pending for
                    // the next: the flag that ended it, or the one set by the
                    // capture of the last life when Esc in a following step
                    // left first.
                    g.gameOverFlag = 0;
                    showHighScores(g);  // returns only for a new game
                    state = FlowState::NewGame;
                    break;
            }
        } catch (const GameOverJump&) {
            state = FlowState::GameOver;
        } catch (const RestartPlayJump&) {
            state = FlowState::StartPlay;
        }
    }
}

int runProgram(Game& g) {
    try {
        startUp(g);
        runGames(g);
    } catch (const ProgramExit& e) {
        return e.status;
    } catch (const FatalError& e) {
        const std::string text = fatalText(e);
        // The file is dropped as it is: nothing half-written is stored.
        g.file = TextFile{};
        try {
            if (g.screen.cursor.column != 1) printText(g, "", true);
            printText(g, text, true);
        } catch (const FatalError&) {
            // The message still reaches standard error below.
        }
        std::fprintf(stderr, "%s\n", text.c_str());
        if (!e.detail.empty()) std::fprintf(stderr, "%s\n", e.detail.c_str());
        // A word list or titles.txt saved by a text editor is the usual cause
        // of a start that fails; the screen keeps the game's own message.
        for (const std::string& advice : editorTextAdviceForGame(*g.platform, g.settings.topicNumber))
            std::fprintf(stderr, "%s\n", advice.c_str());
        g.platform->fatalShown();
        return 1;
    }
}

}  // namespace mq
