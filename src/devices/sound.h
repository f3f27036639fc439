// Sound: music strings, tones and the beep, played through the platform's
// speaker sequencer. Refusals end the program with "Illegal function call".
#pragma once

#include <string_view>
#include <vector>

#include "game/game.h"

namespace mq {

// One sequencer step: a tone (frequency in Hz) or a silence (frequency 0),
// queued in the mode that was set when the string reached it.
struct SoundStep {
    int frequency = 0;
    int units = 0;
    bool background = false;
    bool operator==(const SoundStep&) const = default;
};

// Interprets a music string into steps, updating `music`. Throws FatalError
// ("Illegal function call") on a refused string, as playTune does.
std::vector<SoundStep> musicSteps(const Game& g, MusicState& music, std::string_view text);

void playTune(Game& g, std::string_view text);
void sound(Game& g, int frequency, double ticks);
void beep(Game& g);

}  // namespace mq
