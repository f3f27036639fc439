// The teacher's PIN check: one PBKDF2-HMAC-SHA256 of the menu's rounds, with
// the processor's SHA instructions and with the plain code (goal: under
// 150 ms; the system's crypto library takes about 110 ms here, for scale:
// python3 -c 'import hashlib; hashlib.pbkdf2_hmac("sha256", b"1234", bytes(16), 600000)').
#include <benchmark/benchmark.h>

#include <vector>

#include "menu/key_derivation.h"
#include "menu/teacher_lock.h"

namespace {

void pinCheck(benchmark::State& state, bool instructions) {
    if (mq::menu::shaInstructions(instructions) != instructions) {
        state.SkipWithError("this processor has no SHA instructions");
        return;
    }
    const std::vector<std::uint8_t> pin = {'4', '7', '1', '1'}, salt(16, 0x5a);
    for (auto _ : state) benchmark::DoNotOptimize(mq::menu::pbkdf2HmacSha256(pin, salt, mq::menu::PinIterations, 32));
    mq::menu::shaInstructions(true);
}

void BM_PinCheckShaInstructions(benchmark::State& state) { pinCheck(state, true); }
void BM_PinCheckPlainCode(benchmark::State& state) { pinCheck(state, false); }

}  // namespace

BENCHMARK(BM_PinCheckShaInstructions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PinCheckPlainCode)->Unit(benchmark::kMillisecond);
