// The sound out: the PC speaker's sequencer.
#pragma once

namespace mq {

class SoundOut {
public:
    virtual ~SoundOut() = default;

    // One step of the sequencer, `frequency` in Hz or 0 for a silence, for
    // `units` sound units (1/582.6 s). Foreground: waits until the playing
    // step has ended, starts this one at once and returns. Background: queues
    // up to 256 steps and returns at once (waits only while the queue is full).
    virtual void soundStep(int frequency, int units, bool background) = 0;
    // Stops any sound at once and discards the queued steps.
    virtual void soundStop() = 0;
};

}  // namespace mq
