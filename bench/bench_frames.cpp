// Frames per second of headless play: the fourth level's maze with all four
// chasers released and hunting, a player steered by random arrows, and no
// waits (pace 0), so the figure is the cost of the game's own work per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "actors/chasers.h"
#include "actors/player.h"
#include "devices/keyboard.h"
#include "game/control.h"
#include "flow/flow.h"
#include "game/game.h"
#include "playfield/levelscreen.h"
#include "support/fixtures.h"
#include "support/test_platform.h"

namespace {

// A maze of corridors along the turning grid, closed all round: horizontal
// ways on five cell rows, vertical ways on six cell columns.
std::array<std::array<std::uint16_t, 3>, 19> gridMaze() {
    std::array<std::array<std::uint16_t, 3>, 19> rows{};
    const int wayRows[] = {0, 4, 9, 13, 17}, wayColumns[] = {4, 10, 16, 23, 29, 35};
    for (int r = 0; r < 19; ++r) {
        bool open[48] = {};
        for (int j : wayRows)
            if (r == j || r == j + 1)
                for (int c = 4; c <= 36; ++c) open[c] = true;
        for (int k : wayColumns) open[k] = open[k + 1] = true;
        for (int c = 3; c <= 37; ++c)
            if (!open[c]) rows[r][c / 16] = static_cast<std::uint16_t>(rows[r][c / 16] | (1u << (c % 16)));
    }
    return rows;
}

struct Play {
    mq::test::TestPlatform platform;
    std::unique_ptr<mq::Game> game;
    unsigned keyState = 12345;
    long captures = 0;

    Play() {
        mq::GameSettings s = mq::test::defaultSettings();
        s.soundOn = 0;
        s.skillLevel = 2;
        s.chaserStyle = 1;
        game = mq::test::makeLoadedGame(platform, s);
        platform.pace = 0;
        platform.pollCost = 0;
        platform.clockReadCost = 0;
        mq::Game& g = *game;
        std::vector<std::uint8_t> bank = mq::test::testBankData();
        mq::test::setMaze(bank, 3, gridMaze());
        std::copy(bank.begin(), bank.end(), g.bank.begin());
        g.level = 3;
        g.chaserCount = 4;
        g.chaserStep = 8;
        g.prizesThisLevel = 0;
        g.lives = 3;
        mq::drawLevelScreen(g);
        mq::startLife(g);
        // Lives never run out: the benchmark measures frames, not games.
        g.frameHook = [](mq::Game& h, void* self) {
            auto* play = static_cast<Play*>(self);
            if (h.lives < 3) ++play->captures;
            h.lives = 3;
        };
        g.frameHookContext = this;
        for (int i = 0; i < 30; ++i) frame();  // all four chasers are out after 20 frames
    }

    void frame() {
        mq::Game& g = *game;
        // Every so often an arrow is typed before the frame; the frame's first
        // player step takes it.
        keyState = keyState * 1103515245u + 12345u;
        if ((keyState >> 16) % 6 == 0) {
            static const std::string arrows[] = {mq::KeyUp, mq::KeyRight, mq::KeyDown, mq::KeyLeft};
            platform.keys.push_back(arrows[(keyState >> 8) % 4]);
        }
        if (!mq::playFrame(g)) {
            // Walked out on the left: start again at the start cell.
            mq::removeChasers(g);
            mq::startLife(g);
        }
    }
};

void BM_PlayFrame(benchmark::State& state) {
    Play play;
    for (auto _ : state) play.frame();
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["captures"] = static_cast<double>(play.captures);
}
BENCHMARK(BM_PlayFrame);

}  // namespace
