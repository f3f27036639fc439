// The speaker shared by the back ends: sequencer timing in exact integers,
// the step schedule, the square-wave synthesis and the headless speaker with
// its sound log and WAV recording.
#include "platform/common/speaker.h"

#include <ostream>

#include <algorithm>
#include <cmath>

namespace mq {

namespace {

constexpr std::int64_t SamplesPerUnitNum = SpeakerSampleRate * TimerTicksPerUnit;  // / TimerHz
using i128 = __int128;

// Output level of a full square wave: about a third of full scale.
constexpr double OutputScale = 32767.0 / 3.0;
// Smallest timer divisor rendered: keeps one period longer than one sample's span.
constexpr std::int64_t MinDivisor = 25;

void putLE(std::uint8_t* p, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 44-byte WAV header for `samples` 48 kHz mono 16-bit samples.
void wavHeader(std::uint8_t* h, std::int64_t samples) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(std::min<std::int64_t>(samples * 2, 0xFFFFFFF0LL - 36));
    std::copy_n("RIFF", 4, h);
    putLE(h + 4, 36 + dataBytes, 4);
    std::copy_n("WAVEfmt ", 8, h + 8);
    putLE(h + 16, 16, 4);
    putLE(h + 20, 1, 2);  // PCM
    putLE(h + 22, 1, 2);  // mono
    putLE(h + 24, SpeakerSampleRate, 4);
    putLE(h + 28, SpeakerSampleRate * 2, 4);
    putLE(h + 32, 2, 2);
    putLE(h + 34, 16, 2);
    std::copy_n("data", 4, h + 36);
    putLE(h + 40, dataBytes, 4);
}

}  // namespace

std::int64_t unitsToSamples(std::int64_t units) {
    return static_cast<std::int64_t>(static_cast<i128>(units) * SamplesPerUnitNum / TimerHz);
}

std::int64_t samplesToUnits(std::int64_t samples) {
    // The largest u with unitsToSamples(u) <= samples.
    if (samples < 0) return 0;
    return static_cast<std::int64_t>((static_cast<i128>(samples + 1) * TimerHz - 1) / SamplesPerUnitNum);
}

std::int64_t unitsToNanos(std::int64_t units) {
    const i128 num = static_cast<i128>(units) * SoundUnitNanosNumerator;
    return static_cast<std::int64_t>((num + TimerHz - 1) / TimerHz);
}

std::int64_t nanosToUnits(std::int64_t nanos) {
    if (nanos < 0) return 0;
    return static_cast<std::int64_t>(static_cast<i128>(nanos) * TimerHz / SoundUnitNanosNumerator);
}

double timerFrequency(int frequency) {
    const std::int64_t divisor = std::max<std::int64_t>(MinDivisor, TimerHz / std::max(frequency, 1));
    return static_cast<double>(TimerHz) / static_cast<double>(divisor);
}

// ------------------------------------------------------------ synthesis --

void SpeakerSynth::render(int frequency, std::int16_t* out, int count) {
    static const double lpAlpha = 1.0 - std::exp(-2.0 * M_PI * 4500.0 / SpeakerSampleRate);
    static const double hpA = std::exp(-2.0 * M_PI * 120.0 / SpeakerSampleRate);
    if (frequency > 0) {
        const std::int64_t divisor = std::max<std::int64_t>(MinDivisor, TimerHz / frequency);
        const std::int64_t period = divisor * SpeakerSampleRate;
        // Keep the position within the cycle when the pitch changes.
        if (period_ != 0 && period != period_)
            phase_ = static_cast<std::int64_t>(static_cast<i128>(phase_) * period / period_);
        period_ = period;
    }
    // Phase is counted in 1/48000 timer periods: one sample spans TimerHz of them.
    const std::int64_t P = period_, H = period_ / 2;
    const double toUnit = 1.0 / static_cast<double>(TimerHz);
    std::int64_t a = phase_;
    double lp = lp1_, hpIn = hpIn_, hpOut = hpOut_;
    for (int i = 0; i < count; ++i) {
        double x = 0.0;
        if (frequency > 0) {
            // Average of the +1/-1 square over [a, a + span): G is its running integral
            // within one period, and whole periods add nothing.
            std::int64_t b = a + TimerHz;
            if (b >= P) b -= P;
            const std::int64_t ga = a < H ? a : P - a;
            const std::int64_t gb = b < H ? b : P - b;
            x = static_cast<double>(gb - ga) * toUnit;
            a = b;
        }
        lp += lpAlpha * (x - lp);
        hpOut = hpA * (hpOut + lp - hpIn);
        hpIn = lp;
        double v = hpOut * OutputScale;
        v = std::clamp(v, -32767.0, 32767.0);
        out[i] = static_cast<std::int16_t>(std::lround(v));
    }
    // Let the filters settle to an exact zero in silence (and avoid denormals).
    if (std::fabs(lp) < 1e-9) lp = 0.0;
    if (std::fabs(hpIn) < 1e-9) hpIn = 0.0;
    if (std::fabs(hpOut) < 1e-9) hpOut = 0.0;
    phase_ = a;
    lp1_ = lp;
    hpIn_ = hpIn;
    hpOut_ = hpOut;
}

// -------------------------------------------------------------- schedule --

const ScheduledStep& StepSchedule::place(int frequency, int units, std::int64_t nowUnits) {
    ScheduledStep s;
    s.start = std::max(end_, nowUnits);
    s.frequency = frequency;
    s.units = units;
    end_ = s.end();
    steps_.push_back(s);
    return steps_.back();
}

int StepSchedule::waitingAt(std::int64_t nowUnits) const {
    int n = 0;
    for (auto it = steps_.rbegin(); it != steps_.rend() && it->start > nowUnits; ++it) ++n;
    return n;
}

std::int64_t StepSchedule::firstWaitingStart(std::int64_t nowUnits) const {
    for (const ScheduledStep& s : steps_)
        if (s.start > nowUnits) return s.start;
    return nowUnits;
}

std::int64_t StepSchedule::queueTarget(bool background, std::int64_t aheadSamples) const {
    if (!background) return unitsToSamples(end_);
    const std::int64_t nowUnits = samplesToUnits(aheadSamples);
    return waitingAt(nowUnits) >= SoundQueueSteps ? unitsToSamples(firstWaitingStart(nowUnits)) : aheadSamples;
}

void StepSchedule::stopAt(std::int64_t nowUnits) {
    while (!steps_.empty() && steps_.back().start >= nowUnits) steps_.pop_back();
    if (!steps_.empty() && steps_.back().end() > nowUnits)
        steps_.back().units = static_cast<int>(nowUnits - steps_.back().start);
    end_ = std::min(end_, nowUnits);
}

std::vector<ScheduledStep> StepSchedule::takeFinished(std::int64_t nowUnits) {
    std::vector<ScheduledStep> done;
    while (!steps_.empty() && (nowUnits < 0 || steps_.front().end() <= nowUnits)) {
        done.push_back(steps_.front());
        steps_.pop_front();
    }
    return done;
}

void StepSchedule::render(SpeakerSynth& synth, std::int64_t fromSample, std::int16_t* out, int count) const {
    std::int64_t pos = fromSample;
    const std::int64_t stop = fromSample + count;
    auto it = steps_.begin();
    while (pos < stop) {
        while (it != steps_.end() && unitsToSamples(it->end()) <= pos) ++it;
        int freq = 0;
        std::int64_t until = stop;
        if (it != steps_.end()) {
            const std::int64_t s = unitsToSamples(it->start);
            if (s <= pos) {
                freq = it->frequency;
                until = std::min(stop, unitsToSamples(it->end()));
            } else {
                until = std::min(stop, s);
            }
        }
        synth.render(freq, out + (pos - fromSample), static_cast<int>(until - pos));
        pos = until;
    }
}

// ----------------------------------------------------- headless speaker --

HeadlessSpeaker::HeadlessSpeaker(std::function<std::int64_t()> now, std::function<void(std::int64_t)> advance)
    : now_(std::move(now)), advance_(std::move(advance)) {}

// The clock may already be gone when the speaker is destroyed: close by the steps alone.
HeadlessSpeaker::~HeadlessSpeaker() { close(false, nullptr); }

bool HeadlessSpeaker::openLog(const std::string& path, std::string* error) {
    bool ok = log_.open(path);
    if (error) *error = log_.error();
    return ok;
}

bool HeadlessSpeaker::openWav(const std::string& path, std::string* error) {
    if (!wav_.open(path)) {
        if (error) *error = wav_.error();
        return false;
    }
    // A regular file gets its true lengths at the end; a FIFO or device,
    // which cannot go back, gets the largest lengths, as a WAV stream has.
    std::uint8_t h[44];
    wavHeader(h, 0);
    if (!wav_.seekable()) {
        putLE(h + 4, 0xFFFFFFFFu, 4);
        putLE(h + 40, 0xFFFFFFFFu - 36, 4);
    }
    wav_.write(h, 44);
    wavSamples_ = 0;
    return true;
}

void HeadlessSpeaker::step(int frequency, int units, bool background) {
    if (finished_ || units <= 0) return;
    if (!background) {
        // Foreground: the playing step must end first; this one then starts at once.
        const std::int64_t endNs = unitsToNanos(schedule_.endUnits());
        const std::int64_t t = now_();
        if (t < endNs) advance_(endNs - t);
    } else {
        // Background: wait only while 256 steps are waiting to begin.
        while (schedule_.waitingAt(nanosToUnits(now_())) >= SoundQueueSteps) {
            const std::int64_t startNs = unitsToNanos(schedule_.firstWaitingStart(nanosToUnits(now_())));
            advance_(std::max<std::int64_t>(1, startNs - now_()));
        }
    }
    schedule_.place(frequency, units, nanosToUnits(now_()));
    settle();
}

void HeadlessSpeaker::stop() {
    if (finished_) return;
    schedule_.stopAt(nanosToUnits(now_()));
    settle();
}

void HeadlessSpeaker::settle() { emit(schedule_.takeFinished(nanosToUnits(now_()))); }

void HeadlessSpeaker::emit(const std::vector<ScheduledStep>& done) {
    for (const ScheduledStep& s : done) {
        if (s.units <= 0) continue;
        if (log_.isOpen()) {
            char line[64];
            int n = s.frequency > 0
                        ? std::snprintf(line, sizeof line, "%lld %d %d\n", static_cast<long long>(s.start), s.frequency,
                                        s.units)
                        : std::snprintf(line, sizeof line, "%lld rest %d\n", static_cast<long long>(s.start), s.units);
            log_.write(std::string_view(line, static_cast<std::size_t>(n)));
        }
        if (wav_.isOpen()) {
            renderQueue_.push_back(s);
            renderUntil(unitsToSamples(s.end()));
        }
    }
}

void HeadlessSpeaker::renderUntil(std::int64_t sample) {
    // Renders the recorded steps (and the silences between them) up to `sample`.
    std::int16_t buf[1024];
    while (wavSamples_ < sample) {
        while (!renderQueue_.empty() && unitsToSamples(renderQueue_.front().end()) <= wavSamples_)
            renderQueue_.erase(renderQueue_.begin());
        int freq = 0;
        std::int64_t until = sample;
        if (!renderQueue_.empty()) {
            const ScheduledStep& s = renderQueue_.front();
            const std::int64_t a = unitsToSamples(s.start);
            if (a <= wavSamples_) {
                freq = s.frequency;
                until = std::min(until, unitsToSamples(s.end()));
            } else {
                until = std::min(until, a);
            }
        }
        const int n = static_cast<int>(std::min<std::int64_t>(until - wavSamples_, 1024));
        synth_.render(freq, buf, n);
        std::uint8_t bytes[2 * 1024];
        for (int i = 0; i < n; ++i) putLE(bytes + 2 * i, static_cast<std::uint16_t>(buf[i]), 2);
        wav_.write(bytes, static_cast<std::size_t>(2 * n));
        wavSamples_ += n;
    }
}

bool HeadlessSpeaker::finish(std::ostream* err) { return close(true, err); }

bool HeadlessSpeaker::close(bool useClock, std::ostream* err) {
    if (finished_) return true;
    finished_ = true;
    const std::int64_t lastEnd = schedule_.endUnits();
    emit(schedule_.takeFinished(-1));
    bool ok = true;
    auto report = [&](OutputFile& f, const char* what) {
        if (f.close()) return;
        ok = false;
        if (err) *err << "mazequiz: cannot write the " << what << " " << f.path() << ": " << f.error() << "\n";
    };
    if (log_.isOpen()) report(log_, "sound log");
    if (wav_.isOpen()) {
        // The recording covers the run, and at least the last step to its end.
        std::int64_t endSample = unitsToSamples(lastEnd);
        if (useClock) endSample = std::max(endSample, unitsToSamples(nanosToUnits(now_())));
        renderUntil(endSample);
        if (wav_.seekable()) {
            std::uint8_t h[44];
            wavHeader(h, wavSamples_);
            wav_.writeAt(0, h, 44);
        }
        report(wav_, "WAV file");
    }
    return ok;
}

}  // namespace mq
