// The speaker shared by the headless and the desktop back ends: the timing of
// the step sequencer in sound units and samples, the step schedule, and the
// synthesis of the PC speaker's square wave. No SDL here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <iosfwd>
#include <vector>

#include "platform/common/output_file.h"

namespace mq {

constexpr int SpeakerSampleRate = 48000;
constexpr std::int64_t TimerHz = 1193180;         // the PC timer's input clock
constexpr std::int64_t TimerTicksPerUnit = 2048;  // one sound unit: 65536 / 32 timer periods
constexpr int SoundQueueSteps = 256;              // background steps that may wait to begin

// Sample position of the boundary `units` sound units after the start, in integers:
// floor(units * 48000 * 2048 / 1193180), so nothing drifts over a long game.
std::int64_t unitsToSamples(std::int64_t units);
// The last unit boundary at or before sample position `samples`.
std::int64_t samplesToUnits(std::int64_t samples);

constexpr std::int64_t SoundUnitNanosNumerator = 2048LL * 1000000000LL;  // ns per unit = this / 1193180
// The first nanosecond at or after the boundary `units` units after the start.
std::int64_t unitsToNanos(std::int64_t units);
// The last unit boundary at or before `nanos`.
std::int64_t nanosToUnits(std::int64_t nanos);

// The frequency the timer really plays for a requested one: 1193180 / (1193180 div f).
double timerFrequency(int frequency);

// One step placed on the time line, in units since the program started.
struct ScheduledStep {
    std::int64_t start = 0;
    int frequency = 0;  // Hz, 0 = silence
    int units = 0;
    std::int64_t end() const { return start + units; }
};

// The square wave of the speaker, filtered like a small loudspeaker: each sample
// is the wave's average over its span, then a gentle high-pass (about 120 Hz) and
// low-pass (about 4.5 kHz). The phase runs on across steps and silences, and the
// filters soften the edges where a tone meets silence.
class SpeakerSynth {
public:
    // Renders `count` samples of `frequency` (0 = silence), continuing the wave.
    void render(int frequency, std::int16_t* out, int count);

private:
    std::int64_t phase_ = 0;   // position in the period, in 1/48000 timer periods
    std::int64_t period_ = 0;  // divisor * 48000; 0 while no tone has played
    double hpIn_ = 0.0, hpOut_ = 0.0;
    double lp1_ = 0.0;
};

// The queue of steps with their places on the time line, and its rendering.
class StepSchedule {
public:
    // Places a step that is queued at time `nowUnits`: right after the last
    // step, or at `nowUnits` when the sequencer has run idle.
    const ScheduledStep& place(int frequency, int units, std::int64_t nowUnits);
    // End of the last placed step (0 before any).
    std::int64_t endUnits() const { return end_; }
    // Steps that have not begun at `nowUnits`, and the start of the first of them.
    int waitingAt(std::int64_t nowUnits) const;
    std::int64_t firstWaitingStart(std::int64_t nowUnits) const;
    // For a device that renders ahead: the sample position that the render
    // position must reach (`aheadSamples` is where it stands) before a new step
    // may be queued. Foreground: the end of the last step; background: at once,
    // unless 256 steps wait, then the start of the first of them.
    std::int64_t queueTarget(bool background, std::int64_t aheadSamples) const;
    // Stops at `nowUnits`: the playing step ends there, waiting steps are dropped.
    void stopAt(std::int64_t nowUnits);
    // Takes out the steps that ended at or before `nowUnits` (all when nowUnits < 0).
    std::vector<ScheduledStep> takeFinished(std::int64_t nowUnits);
    // Renders samples [fromSample, fromSample + count) of the schedule.
    void render(SpeakerSynth& synth, std::int64_t fromSample, std::int16_t* out, int count) const;
    bool empty() const { return steps_.empty(); }

private:
    std::deque<ScheduledStep> steps_;
    std::int64_t end_ = 0;
};

class HeadlessSpeaker {
public:
    // now(): the virtual clock in ns; advance(ns): moves it (may throw ProgramExit).
    HeadlessSpeaker(std::function<std::int64_t()> now, std::function<void(std::int64_t)> advance);
    ~HeadlessSpeaker();
    HeadlessSpeaker(const HeadlessSpeaker&) = delete;
    HeadlessSpeaker& operator=(const HeadlessSpeaker&) = delete;

    // The output files; false with the reason in `error` when one cannot be opened.
    bool openLog(const std::string& path, std::string* error = nullptr);  // --sound-log FILE
    bool openWav(const std::string& path, std::string* error = nullptr);  // --sound-wav FILE
    void step(int frequency, int units, bool background);                 // the SoundOut::soundStep semantics
    void stop();                                                          // SoundOut::soundStop
    // At program end: completes the log and the WAV; false when either lost
    // data (the reason is written to `err`).
    bool finish(std::ostream* err = nullptr);

private:
    void settle();  // logs and renders the steps that have ended
    void emit(const std::vector<ScheduledStep>& done);
    void renderUntil(std::int64_t sample);
    bool close(bool useClock, std::ostream* err);

    std::function<std::int64_t()> now_;
    std::function<void(std::int64_t)> advance_;
    StepSchedule schedule_;
    SpeakerSynth synth_;
    OutputFile log_;
    OutputFile wav_;
    std::int64_t wavSamples_ = 0;             // samples written to the WAV so far
    std::vector<ScheduledStep> renderQueue_;  // ended steps not yet rendered
    bool finished_ = false;
};

}  // namespace mq
