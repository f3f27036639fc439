#include "platform/browser/web_audio.h"

#include <emscripten.h>

#include <algorithm>

// The page's JavaScript, kept as written: the C++ formatter would split its operators.
// clang-format off
// The page's audio clock in samples (48 kHz), continuous and never going back:
// the AudioContext's time while it runs, the wall clock before and without it.
EM_JS(double, mq_audio_clock, (), { return mqHost.audio.clock(); });
// Whether the page plays sound now (the AudioContext runs).
EM_JS(int, mq_audio_running, (), { return mqHost.audio.isRunning() ? 1 : 0; });
// Plays `count` samples (-1..1) at `start` (samples on the audio clock).
EM_JS(void, mq_audio_play, (const float* samples, int count, double start),
      { mqHost.audio.play(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), start); });
// Silences every block handed over and not yet played.
EM_JS(void, mq_audio_silence, (), { mqHost.audio.silence(); });
// clang-format on

namespace mq {

namespace {
constexpr double LateTimerMs = 25;  // a browser timer may fire this late and the sound still plays on
constexpr double ShortestSleepMs = 20;
constexpr double SilentSleepMs = 1e9;
}  // namespace

double WebSpeaker::sleepAllowanceMs() {
    if (silent()) return SilentSleepMs;
    const double ahead =
        static_cast<double>(rendered_ - static_cast<std::int64_t>(mq_audio_clock())) * 1000.0 / SpeakerSampleRate;
    return std::max(ShortestSleepMs, ahead - LateTimerMs);
}

void WebSpeaker::pump() {
    const auto clock = static_cast<std::int64_t>(mq_audio_clock());
    const bool audible = mq_audio_running() != 0;
    // Behind the clock (the page was busy or in the background, or silent so
    // far): the time between is lost, the render position moves up to the clock.
    if (rendered_ < clock) {
        rendered_ = clock;
        schedule_.takeFinished(samplesToUnits(rendered_));
    }
    while (rendered_ < clock + AheadSamples) {
        // The filters ring on a little after the last step: one more block.
        tailBlocks_ = schedule_.empty() ? std::max(0, tailBlocks_ - 1) : 2;
        if (audible && tailBlocks_ > 0) {
            schedule_.render(synth_, rendered_, block_.data(), BlockSamples);
            if (std::any_of(block_.begin(), block_.end(), [](std::int16_t v) { return v != 0; })) {
                for (int i = 0; i < BlockSamples; ++i) floats_[i] = static_cast<float>(block_[i]) / 32768.0f;
                mq_audio_play(floats_.data(), BlockSamples, static_cast<double>(rendered_));
            }
        }
        rendered_ += BlockSamples;
        schedule_.takeFinished(samplesToUnits(rendered_));
    }
}

void WebSpeaker::step(int frequency, int units, bool background) {
    if (units <= 0) return;
    for (;;) {
        pump();
        // A step must be queued before the block holding its start is rendered.
        const std::int64_t ahead = rendered_ + BlockSamples;
        const std::int64_t target = schedule_.queueTarget(background, ahead);
        if (ahead >= target) {
            schedule_.place(frequency, units, samplesToUnits(rendered_));
            return;
        }
        // In slices, so that the blocks keep coming while it waits.
        const auto slice = static_cast<std::int64_t>(sleepAllowanceMs() * 1e6);
        sleep_(std::min<std::int64_t>(slice, (target - ahead) * 1'000'000'000LL / SpeakerSampleRate + 1));
    }
}

void WebSpeaker::stop() {
    pump();
    schedule_.stopAt(samplesToUnits(rendered_));
    mq_audio_silence();
}

}  // namespace mq
