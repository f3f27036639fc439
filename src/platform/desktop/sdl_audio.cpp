// The desktop speaker. An SDL2 audio device pulls samples from the step
// schedule; the samples it has taken are the clock the game waits on, so the
// tunes pace the game exactly as the sound is heard. With no device the same
// waits run on the wall clock.
#include "platform/desktop/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/common/speaker.h"

namespace mq {

namespace {
constexpr int BufferFrames = 512;
constexpr std::int64_t MaxPumpNanos = 2'000'000;  // how often a running device's clock is looked at

// SDL's audio drivers in its own order of trying.
std::vector<std::string> sdlAudioDrivers() {
    std::vector<std::string> out;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) out.emplace_back(SDL_GetAudioDriver(i));
    return out;
}

}  // namespace

bool alsaPlaybackIn(const std::string& folder) {
    std::error_code e;
    for (std::filesystem::directory_iterator it(folder, e), end; !e && it != end; it.increment(e)) {
        const std::string n = it->path().filename().string();
        if (n.size() > 6 && n.starts_with("pcmC") && n.back() == 'p' && n.find('D', 4) != std::string::npos)
            return true;
    }
    return false;
}

std::vector<std::string> driversWithoutSoundCard(const std::vector<std::string>& sdlOrder) {
    std::vector<std::string> servers, others;
    for (const std::string& d : sdlOrder) {
        if (d == "pulseaudio" || d == "pipewire") servers.push_back(d);
        else if (d != "alsa" && d != "sndio" && d != "disk" && d != "dummy") others.push_back(d);
    }
    servers.insert(servers.end(), others.begin(), others.end());
    return servers;
}

struct SdlSpeaker::State {
    SDL_AudioDeviceID device = 0;
    bool audioInit = false;
    std::uint64_t wallStart = 0;
    std::int64_t lookahead = 0;  // samples the device renders ahead of the clock
    StepSchedule schedule;       // guarded by the device lock while a device runs
    SpeakerSynth synth;
    std::int64_t rendered = 0;  // samples taken by the device

    static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
        auto* s = static_cast<State*>(self);
        const int count = bytes / static_cast<int>(sizeof(std::int16_t));
        s->schedule.render(s->synth, s->rendered, reinterpret_cast<std::int16_t*>(stream), count);
        s->rendered += count;
        s->schedule.takeFinished(samplesToUnits(s->rendered));
    }

    // The clock in samples: what the device has taken, or the wall clock.
    std::int64_t nowSamples() {
        if (device) {
            SDL_LockAudioDevice(device);
            const std::int64_t r = rendered;
            SDL_UnlockAudioDevice(device);
            return r;
        }
        const std::uint64_t ticks = SDL_GetPerformanceCounter() - wallStart;
        return static_cast<std::int64_t>(static_cast<unsigned __int128>(ticks) * SpeakerSampleRate /
                                         SDL_GetPerformanceFrequency());
    }
    void lock() {
        if (device) SDL_LockAudioDevice(device);
    }
    void unlock() {
        if (device) SDL_UnlockAudioDevice(device);
    }
};

SdlSpeaker::SdlSpeaker(std::function<void(std::int64_t)> pump)
    : pump_(std::move(pump)), state_(std::make_unique<State>()) {
    state_->wallStart = SDL_GetPerformanceCounter();
}

SdlSpeaker::~SdlSpeaker() { close(); }

bool SdlSpeaker::open(const char* programName) {
    State& s = *state_;
    s.wallStart = SDL_GetPerformanceCounter();
    s.rendered = 0;
    // No sound card: ALSA would fail, with lines of its own on standard error
    // before this one, so the sound servers and the rest are tried without it.
    // A driver named in SDL_AUDIODRIVER is tried as it is.
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    const bool noCard = !(chosen && *chosen) && !alsaPlaybackIn("/dev/snd");
    std::string drivers;
    if (noCard) {
        for (const std::string& d : driversWithoutSoundCard(sdlAudioDrivers()))
            drivers += (drivers.empty() ? "" : ",") + d;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
    }
    std::string why;
    if (noCard && drivers.empty()) {
        why = "no sound card";
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = noCard ? "no sound card, and no sound server answered" : SDL_GetError();
    } else {
        s.audioInit = true;
        const char* driver = SDL_GetCurrentAudioDriver();
        if (driver && SDL_strcmp(driver, "dummy") == 0) {
            why = "the dummy audio driver";
        } else {
            SDL_AudioSpec want{}, have{};
            want.freq = SpeakerSampleRate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = BufferFrames;
            want.callback = &State::fill;
            want.userdata = &s;
            s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (s.device) s.lookahead = have.samples;
            else why = std::string(noCard ? "no sound card; " : "") + (driver ? driver : "?") + ": " + SDL_GetError();
        }
    }
    if (!s.device) {
        std::fprintf(stderr, "%s: no audio device (%s); playing on without sound\n", programName, why.c_str());
        s.wallStart = SDL_GetPerformanceCounter();
        return false;
    }
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

void SdlSpeaker::step(int frequency, int units, bool background) {
    if (units <= 0) return;
    State& s = *state_;
    for (;;) {
        // The device renders a buffer ahead: a step must be queued before its
        // buffer is filled, or legato notes would have a gap.
        const std::int64_t now = s.nowSamples();
        const std::int64_t ahead = now + s.lookahead;
        s.lock();
        const std::int64_t target = s.schedule.queueTarget(background, ahead);
        if (ahead >= target) {
            s.schedule.place(frequency, units, samplesToUnits(now));
            if (!s.device) s.schedule.takeFinished(samplesToUnits(now));  // nothing renders them
            s.unlock();
            return;
        }
        s.unlock();
        // The wall clock is waited out in one piece; a device's clock moves a
        // buffer at a time, so it is looked at again every few milliseconds.
        const std::int64_t left = (target - ahead) * 1'000'000'000LL / SpeakerSampleRate + 1;
        pump_(s.device ? std::min(MaxPumpNanos, left) : left);
    }
}

void SdlSpeaker::stop() {
    State& s = *state_;
    const std::int64_t now = s.nowSamples();
    s.lock();
    s.schedule.stopAt(samplesToUnits(now));
    s.unlock();
}

void SdlSpeaker::close() {
    State& s = *state_;
    if (s.device) {
        SDL_CloseAudioDevice(s.device);
        s.device = 0;
    }
    if (s.audioInit) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.audioInit = false;
    }
}

}  // namespace mq
