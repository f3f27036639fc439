// Speaker rendering: the cost of one audio buffer, and the drift of a long
// render of the game's tunes against their step list.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devices/sound.h"
#include "game/game.h"
#include "platform/common/speaker.h"
#include "support/test_platform.h"

namespace {

using namespace mq;

// The game's tunes and tones in one round, as steps.
std::vector<SoundStep> gameRound() {
    test::TestPlatform p;
    Game g(p);
    const char* tunes[] = {"mfmlt150o2c16d16e16c16f16g16a16f16g16a16b16g16o3c8",
                           "mfo0c64",
                           "mfmlt140o2c16d16e16f16e16d16g8e16c8c32e32g32o3c32",
                           "mfmlo0g2c2",
                           "mfmnt160o2c18o3c8c16o2b16a16b16o3c8o2g16g16p16f16e6d6c4",
                           "mfo0c64",
                           "mfmlt100o3c16o2g16a-16f16g16e-16f16d16c16",
                           "mft150o2c8o3c16o2b-8g16f8e-16c8c16o1g8a16b8o2c4"};
    for (const char* t : tunes) playTune(g, t);
    for (int i = 0; i < 21; ++i) {
        sound(g, 1047, 0.4);
        sound(g, 2094, 0.4);
    }
    beep(g);
    p.soundStep(0, 100, false);
    std::vector<SoundStep> steps;
    for (const auto& s : p.sounds) steps.push_back({s.frequency, s.units});
    return steps;
}

// First of the file: the CSV report takes its columns from the first
// benchmark, and only this one has counters.
//
// Ten minutes of the game's sounds through the headless speaker into a WAV;
// the last tone's onset is found in the samples and compared with where the
// step list puts it at the exact rate of 48000 * 2048 / 1193180 samples a unit.
// The same steps rendered buffer by buffer as the desktop does must give the
// very same samples.
void BM_TenMinuteDrift(benchmark::State& state) {
    const auto round = gameRound();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("mq_bench_drift_" + std::to_string(::getpid()) + ".wav")).string();
    double drift = 0, mismatches = 0, steps = 0;
    for (auto _ : state) {
        std::int64_t now = 0;
        std::vector<ScheduledStep> list;
        {
            HeadlessSpeaker sp([&] { return now; }, [&](std::int64_t ns) { now += ns; });
            sp.openWav(path);
            std::int64_t units = 0;
            const std::int64_t tenMinutes = 600LL * TimerHz / TimerTicksPerUnit;
            std::size_t i = 0;
            while (units < tenMinutes) {
                const auto& s = round[i++ % round.size()];
                list.push_back({units, s.frequency, s.units});
                sp.step(s.frequency, s.units, false);
                units += s.units;
            }
            // End on a tone after a silence, so its onset can be found.
            list.push_back({units, 0, 200});
            sp.step(0, 200, false);
            list.push_back({units + 200, 440, 300});
            sp.step(440, 300, false);
            sp.finish();
        }
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> wav((bytes.size() - 44) / 2);
        for (std::size_t i = 0; i < wav.size(); ++i)
            wav[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[44 + 2 * i]) |
                                               static_cast<std::uint8_t>(bytes[45 + 2 * i]) << 8);
        const double ideal = static_cast<double>(list.back().start) * SpeakerSampleRate * TimerTicksPerUnit / TimerHz;
        std::size_t onset = static_cast<std::size_t>(ideal) - 1000;
        while (onset < wav.size() && wav[onset] == 0) ++onset;  // the silence before it is exactly zero
        // The boundary falls inside sample floor(ideal), which is the first to carry the tone.
        drift = static_cast<double>(onset) - std::floor(ideal);

        StepSchedule schedule;
        SpeakerSynth synth;
        for (const auto& s : list) schedule.place(s.frequency, s.units, s.start);
        std::vector<std::int16_t> buf(512);
        mismatches = 0;
        for (std::size_t pos = 0; pos + buf.size() <= wav.size(); pos += buf.size()) {
            schedule.render(synth, static_cast<std::int64_t>(pos), buf.data(), static_cast<int>(buf.size()));
            for (std::size_t k = 0; k < buf.size(); ++k) mismatches += buf[k] != wav[pos + k];
        }
        steps = static_cast<double>(list.size());
    }
    std::remove(path.c_str());
    state.counters["drift_samples"] = drift;
    state.counters["desktop_vs_wav_mismatched_samples"] = mismatches;
    state.counters["steps"] = steps;
}
BENCHMARK(BM_TenMinuteDrift)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RenderBuffer(benchmark::State& state) {
    SpeakerSynth synth;
    std::vector<std::int16_t> buf(1024);
    const int freqs[] = {262, 440, 1047, 2094};
    int k = 0;
    for (auto _ : state) {
        synth.render(freqs[k++ & 3], buf.data(), 1024);
        benchmark::DoNotOptimize(buf.data());
    }
}
BENCHMARK(BM_RenderBuffer);

// One 1,024-sample buffer through the schedule, as the audio callback renders it.
void BM_RenderScheduledBuffer(benchmark::State& state) {
    const auto round = gameRound();
    StepSchedule schedule;
    SpeakerSynth synth;
    std::vector<std::int16_t> buf(1024);
    std::int64_t pos = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        while (schedule.endUnits() < samplesToUnits(pos + 2048)) {
            const auto& s = round[next++ % round.size()];
            schedule.place(s.frequency, s.units, 0);
        }
        schedule.render(synth, pos, buf.data(), 1024);
        pos += 1024;
        schedule.takeFinished(samplesToUnits(pos));
        benchmark::DoNotOptimize(buf.data());
    }
}
BENCHMARK(BM_RenderScheduledBuffer);

}  // namespace
