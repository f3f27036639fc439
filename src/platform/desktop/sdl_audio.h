// The desktop speaker: an SDL2 audio device renders the step schedule, and its
// own clock (samples consumed) times the game. Without a device the same timing
// runs on the wall clock and the game plays on silently.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace mq {

class SdlSpeaker {
public:
    // pump(ns): waits up to ns of wall time while handling window events (may throw ProgramExit).
    explicit SdlSpeaker(std::function<void(std::int64_t)> pump);
    ~SdlSpeaker();
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;

    // False when no audio device opens (or SDL_AUDIODRIVER=dummy gives none): prints one line
    // to stderr, named after the program; the same timing then runs on the wall clock and the game plays on silently.
    bool open(const char* programName);
    void step(int frequency, int units, bool background);
    void stop();
    void close();

    struct State;

private:
    std::function<void(std::int64_t)> pump_;
    std::unique_ptr<State> state_;
};

}  // namespace mq
