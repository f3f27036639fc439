// Sound: the music-string interpreter and the tone services. Every step goes
// to the platform's speaker sequencer; the music settings live in g.music and
// persist from one tune to the next.
#include "devices/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/control.h"
#include "platform/game_platform.h"

namespace mq {

namespace {

// The twelve half tones of octave 6, from C.
constexpr int Octave6[12] = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};

// Units of a whole note at tempo 1: four minutes of clock ticks at 32 units each.
constexpr long WholeNoteUnits = 139776;

int noteFrequency(int octave, int halfTone) {
    const int shift = 6 - octave;
    const int half = shift > 0 ? 1 << (shift - 1) : 0;
    return (Octave6[halfTone] + half) >> shift;
}

// Reads a music string left to right; blanks and semicolons vanish wherever
// they stand, and letters are taken in either case.
class MusicReader {
public:
    MusicReader(const Game& g, std::string_view text) : g_(g), text_(text) {}

    [[noreturn]] void refuse() const { fail(g_, "Illegal function call", "playTune"); }

    // The next significant character (upper case), or 0 at the end; not consumed.
    char peek() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == ';')) ++pos_;
        if (pos_ >= text_.size()) return 0;
        char c = text_[pos_];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return c;
    }
    char next() {
        const char c = peek();
        if (c) ++pos_;
        return c;
    }
    bool atEnd() { return peek() == 0; }

    // An optional decimal number; -1 when none follows. Large numbers saturate
    // so that they are refused as out of range rather than wrapping.
    long number() {
        if (!isDigit(peek())) return -1;
        long v = 0;
        while (isDigit(peek())) {
            v = v * 10 + (next() - '0');
            if (v > 1000000) v = 1000000;
        }
        return v;
    }
    long requiredNumber(long lo, long hi) {
        const long v = number();
        if (v < lo || v > hi) refuse();
        return v;
    }
    // Applies any dots that follow: ×3/2 each, rounded down, refused past 65535.
    long dotted(long d) {
        while (peek() == '.') {
            next();
            d = d * 3 / 2;
            if (d > 65535) refuse();
        }
        return d;
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    const Game& g_;
    std::string_view text_;
    std::size_t pos_ = 0;
};

long duration(const MusicState& m, long length) { return WholeNoteUnits / (static_cast<long>(m.tempo) * length); }

void addNote(std::vector<SoundStep>& out, const MusicState& m, int frequency, long d) {
    const int units = static_cast<int>(d);
    switch (m.articulation) {
        case Articulation::Legato: out.push_back({frequency, units, m.background}); return;
        case Articulation::Normal:
        case Articulation::Staccato: {
            // The note sounds for all but 1/8 (normal) or 1/4 (staccato) of its
            // length; the rest is silence.
            const int part = m.articulation == Articulation::Normal ? 8 : 4;
            out.push_back({frequency, std::max(1, units * (part - 1) / part), m.background});
            if (units / part > 0) out.push_back({0, units / part, m.background});
            return;
        }
    }
}

}  // namespace

std::vector<SoundStep> musicSteps(const Game& g, MusicState& music, std::string_view text) {
    // Work on a copy: a refused string leaves the settings as they were.
    MusicState m = music;
    std::vector<SoundStep> steps;
    MusicReader r(g, text);
    while (!r.atEnd()) {
        const char c = r.next();
        switch (c) {
            case 'A':
            case 'B':
            case 'C':
            case 'D':
            case 'E':
            case 'F':
            case 'G': {
                static constexpr int Base[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G from C
                int halfTone = Base[c - 'A'];
                const char acc = r.peek();
                if (acc == '#' || acc == '+') {
                    if (c == 'B' || c == 'E') r.refuse();
                    r.next();
                    ++halfTone;
                } else if (acc == '-') {
                    if (c == 'C' || c == 'F') r.refuse();
                    r.next();
                    --halfTone;
                }
                long length = r.number();
                if (length > 64) r.refuse();
                if (length <= 0) length = m.defaultLength;
                const long d = r.dotted(duration(m, length));
                addNote(steps, m, noteFrequency(m.octave, halfTone), d);
                break;
            }
            case 'N': {
                const long n = r.requiredNumber(0, 84);
                const long d = r.dotted(duration(m, m.defaultLength));
                if (n == 0) steps.push_back({0, static_cast<int>(d), m.background});
                else
                    addNote(steps, m, noteFrequency(static_cast<int>((n - 1) / 12), static_cast<int>((n - 1) % 12)), d);
                break;
            }
            case 'P': {
                const long n = r.requiredNumber(0, 64);
                if (n == 0) {
                    r.dotted(0);
                    break;
                }
                steps.push_back({0, static_cast<int>(r.dotted(duration(m, n))), m.background});
                break;
            }
            case 'O': m.octave = static_cast<int>(r.requiredNumber(0, 6)); break;
            case 'T': m.tempo = static_cast<int>(r.requiredNumber(32, 255)); break;
            case 'L': m.defaultLength = static_cast<int>(r.requiredNumber(1, 64)); break;
            case 'M':
                switch (r.next()) {
                    case 'F': m.background = false; break;
                    case 'B': m.background = true; break;
                    case 'N': m.articulation = Articulation::Normal; break;
                    case 'L': m.articulation = Articulation::Legato; break;
                    case 'S': m.articulation = Articulation::Staccato; break;
                    default: r.refuse();
                }
                break;
            default: r.refuse();
        }
    }
    music = m;
    return steps;
}

void playTune(Game& g, std::string_view text) {
    // MF and MB take effect where they stand: each step goes out in its own mode.
    const std::vector<SoundStep> steps = musicSteps(g, g.music, text);
    for (const SoundStep& s : steps) g.platform->soundStep(s.frequency, s.units, s.background);
}

void sound(Game& g, int frequency, double ticks) {
    if (frequency < 37 || frequency > 32767 || !(ticks >= 0.0) || ticks >= 65536.0)
        fail(g, "Illegal function call", "sound");
    const double units = std::floor(32.0 * ticks + 0.5);
    if (units < 1.0) {
        g.platform->soundStop();
        return;
    }
    g.platform->soundStep(frequency, static_cast<int>(std::min(units, 65535.0)), g.music.background);
}

void beep(Game& g) { g.platform->soundStep(800, 128, g.music.background); }

}  // namespace mq
