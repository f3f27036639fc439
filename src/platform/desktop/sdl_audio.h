// The desktop speaker: an SDL2 audio device renders the step schedule, and its
// own clock (samples consumed) times the game. Without a device the same timing
// runs on the wall clock and the game plays on silently.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mq {

// True when the folder of ALSA's devices (/dev/snd) holds a playback device
// (pcmC<card>D<device>p): a sound card ALSA can play on.
bool alsaPlaybackIn(const std::string& folder);

// The audio drivers to try, in order, on a machine with no sound card: SDL's
// own (`sdlOrder`) without ALSA and sndio (which plays on ALSA without its
// server), whose failing opens print lines of their own on standard error, and
// without SDL's drivers that write a file or nothing; the sound servers, which
// see at start-up whether they answer, first. Empty when none is left.
std::vector<std::string> driversWithoutSoundCard(const std::vector<std::string>& sdlOrder);

class SdlSpeaker {
public:
    // pump(ns): waits up to ns of wall time while handling window events (may throw ProgramExit).
    explicit SdlSpeaker(std::function<void(std::int64_t)> pump);
    ~SdlSpeaker();
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;

    // False when no audio device opens (or SDL_AUDIODRIVER=dummy gives none): prints one line
    // to stderr, named after the program; the same timing then runs on the wall clock and the game plays on silently.
    // Without a sound card and SDL_AUDIODRIVER, ALSA is not tried (driversWithoutSoundCard).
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
