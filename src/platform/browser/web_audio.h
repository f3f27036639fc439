// The browser's speaker: the shared step schedule and synthesis rendered in
// short blocks a little ahead of the Web Audio clock and handed to the page,
// which plays each block at its exact place on the audio time line. The render
// position is the clock the game's tunes wait on, so they pace the game as the
// sound is heard. Until the page may start sound (the first key or click) and
// where there is no Web Audio, the same timing runs on the wall clock, silently.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/common/speaker.h"

namespace mq {

class WebSpeaker {
public:
    static constexpr int BlockSamples = 2048;  // about 43 ms
    static constexpr int AheadSamples = 4096;  // rendered this far ahead of the audio clock (85 ms)

    // sleep(ns): waits while the page runs on (may throw ProgramExit).
    explicit WebSpeaker(std::function<void(std::int64_t)> sleep) : sleep_(std::move(sleep)) {}

    void step(int frequency, int units, bool background);  // the SoundOut::soundStep semantics
    void stop();                                           // SoundOut::soundStop
    // Renders the blocks that fall due and hands the audible ones to the page.
    void pump();
    // Nothing to play and nothing ringing on.
    bool silent() const { return schedule_.empty() && tailBlocks_ == 0; }
    // How long the program may sleep before the sound needs its next blocks:
    // what is rendered ahead of the clock (85 to 128 ms) less a margin for a
    // late timer; no limit while it is silent.
    double sleepAllowanceMs();

private:
    std::function<void(std::int64_t)> sleep_;
    StepSchedule schedule_;
    SpeakerSynth synth_;
    std::int64_t rendered_ = -1;  // the render position in samples (-1: not started)
    int tailBlocks_ = 0;          // blocks still to render after the schedule ran empty
    std::vector<std::int16_t> block_ = std::vector<std::int16_t>(BlockSamples);
    std::vector<float> floats_ = std::vector<float>(BlockSamples);  // as Web Audio takes them
};

}  // namespace mq
