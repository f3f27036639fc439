// Drawing costs of the screen services the game calls most: the figures'
// putSprite, pixel reads, and saving and restoring the playfield.
#include <benchmark/benchmark.h>

#include <vector>

#include "devices/screen.h"
#include "game/game.h"
#include "support/test_platform.h"

namespace {

struct Bench {
    mq::test::TestPlatform platform;
    mq::Game g{platform};
    std::vector<std::uint8_t> sprite;

    Bench() {
        mq::setGraphicsMode(g);
        for (int y = 0; y < mq::ScreenHeight; ++y)
            for (int x = 0; x < mq::ScreenWidth; ++x)
                g.screen.pixels[y * mq::ScreenWidth + x] = static_cast<std::uint8_t>((x ^ y) & 3);
        // A 16 x 14 figure read from the patterned screen.
        sprite.resize(static_cast<std::size_t>(mq::spriteBlockSize(16, 14)));
        mq::getSprite(g, 3, 5, 18, 18, sprite);
    }
};

void putSprite16x14(benchmark::State& state, mq::PutAction action) {
    Bench b;
    int x = 40;
    for (auto _ : state) {
        mq::putSprite(b.g, x, 60, b.sprite, action);
        x = x == 40 ? 41 : 40;  // aligned and unaligned starting pixels in turn
        benchmark::ClobberMemory();
    }
}

void BM_PutSpriteXor(benchmark::State& state) { putSprite16x14(state, mq::PutAction::Xor); }
void BM_PutSpriteCopy(benchmark::State& state) { putSprite16x14(state, mq::PutAction::Copy); }

void BM_PointColor(benchmark::State& state) {
    Bench b;
    int x = 0, y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mq::pointColor(b.g, x, y));
        x = (x + 7) % 330 - 5;  // includes points off the screen
        y = (y + 3) % 205;
    }
}

void BM_PlayfieldSaveRestore(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        mq::getSprite(b.g, 32, 32, 32 + 263, 32 + 159, b.g.playfieldSave);
        mq::putSprite(b.g, 32, 32, b.g.playfieldSave, mq::PutAction::Copy);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_PutSpriteXor);
BENCHMARK(BM_PutSpriteCopy);
BENCHMARK(BM_PointColor);
BENCHMARK(BM_PlayfieldSaveRestore);
