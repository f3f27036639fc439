/*
 * Runs the game without a window on a virtual clock that moves only when the program waits, polls
 * or reads the time. Nearly everything passes through advance, which moves the clock, delivers the
 * scripted events that have fallen due into the key buffer, stick and button state, and throws
 * ProgramExit at the stop time. The input methods then just read that state. finish completes the
 * sound output, writes the exit files and closes the log once the run is over.
 */
#include "platform/headless.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <ostream>

#include "game/control.h"
#include "platform/png_writer.h"
#include "platform/program_start.h"
#include "platform/speaker.h"

namespace mq {

namespace {
const ScreenState& blankScreen() {
    static const ScreenState blank{};
    return blank;
}
}  // namespace

// For GAME.EXE this looks for that name in any letter case, then for a file called game. A bare
// ".exe" is not shortened, since nothing would be left of it.
std::optional<std::string> findProgram(const GameDirectory& dir, const std::string& name) {
    if (auto path = dir.find(name)) return path;
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && ::strcasecmp(name.c_str() + dot, ".exe") == 0) {
        std::string native = name.substr(0, dot);
        for (auto& c : native) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (auto path = dir.find(native)) return path;
    }
    return std::nullopt;
}

HeadlessPlatform::HeadlessPlatform(std::string directory, std::int64_t paceNanos, ClockReading startTime,
                                   std::ostream& chainOut)
    : DirectoryPlatform(std::move(directory)), pace_(paceNanos), start_(startTime), chainOut_(chainOut) {
    // The speaker reads and moves the same virtual clock through these callbacks. They hold this,
    // so the speaker must not outlive the platform.
    speaker_ = std::make_unique<HeadlessSpeaker>([this] { return now_; },
                                                 [this](std::int64_t ns) { advance(ns); });
}

// The speaker goes first, while the members its callbacks reach still exist.
HeadlessPlatform::~HeadlessPlatform() { speaker_.reset(); }

void HeadlessPlatform::setEvents(std::vector<KeyEvent> events) {
    events_ = std::move(events);
    auto earlier = [](const KeyEvent& a, const KeyEvent& b) { return a.atNanos < b.atNanos; };
    // A stable sort keeps events of the same moment in the order they were given.
    if (!std::is_sorted(events_.begin(), events_.end(), earlier)) std::stable_sort(events_.begin(), events_.end(), earlier);
    nextEvent_ = 0;
    // The run ends 60 seconds after the last event: one at 5 s gives a stop at 65 s, and no events
    // give 60 s. This replaces any stop time set before.
    stopNanos_ = (events_.empty() ? 0 : events_.back().atNanos) + 60'000'000'000;
}

bool HeadlessPlatform::openPlayLog(const std::string& path, std::string& error) {
    bool ok = log_.open(path, OutputFile::Mode::Append);
    error = log_.error();
    return ok;
}

bool HeadlessPlatform::openSoundLog(const std::string& path, std::string& error) { return speaker_->openLog(path, &error); }
bool HeadlessPlatform::openSoundWav(const std::string& path, std::string& error) { return speaker_->openWav(path, &error); }

// Clamping comes before delivery, so events past the stop time never happen, while those exactly
// at it still do. With the clock at 9 s and the stop at 10 s, advancing 5 s sets the clock to 10
// s, delivers what is due by then and throws. Zero or a negative amount leaves the clock alone but
// still delivers due events.
void HeadlessPlatform::advance(std::int64_t nanoseconds) {
    if (nanoseconds > 0) now_ += nanoseconds;
    if (now_ > stopNanos_) now_ = stopNanos_;
    while (nextEvent_ < events_.size() && events_[nextEvent_].atNanos <= now_) deliver(events_[nextEvent_++]);
    if (now_ >= stopNanos_) throw ProgramExit{0};
}

void HeadlessPlatform::deliver(const KeyEvent& e) {
    switch (e.kind) {
    case KeyEvent::Kind::Keys:
        for (const auto& k : e.keyList())
            if (keys_.size() < TypeAheadSize) keys_.push_back(k);  // a full buffer drops the key
        break;
    case KeyEvent::Kind::Stick:
        stickX_ = e.x;
        stickY_ = e.y;
        break;
    case KeyEvent::Kind::Button:
        if (e.button >= 1 && e.button <= 2) buttons_[e.button] = e.down;
        break;
    case KeyEvent::Kind::Snap:
        // The run goes on after a failed snap; finish reports the failure in its result.
        if (!dumpTo(e.name)) snapFailed_ = true;
        break;
    case KeyEvent::Kind::Mark:
        break;
    }
}

bool HeadlessPlatform::dumpTo(const std::string& path) {
    std::string error;
    if (writeScreenDump(path, screen_ ? *screen_ : blankScreen(), error)) return true;
    std::cerr << "mazequiz: cannot write the screen dump " << path << ": " << error << "\n";
    return false;
}

// Events already due are delivered first, so their keys can be returned by this very call. An
// empty buffer costs PollCost; without that, a loop waiting for a key would hold the clock still
// and never reach the next event. A key that arrives during that cost is returned by the next
// call.
std::string HeadlessPlatform::readKey() {
    advance(0);
    if (keys_.empty()) {
        advance(PollCost);
        return "";
    }
    std::string k = std::move(keys_.front());
    keys_.pop_front();
    return k;
}

void HeadlessPlatform::sampleStick(int& x, int& y) {
    advance(PollCost);
    x = stickX_;
    y = stickY_;
}

bool HeadlessPlatform::buttonDown(int button) {
    advance(PollCost);
    return button >= 1 && button <= 2 && buttons_[button];
}

ClockReading HeadlessPlatform::timeOfDay() {
    // The cost is charged before the reading, so a loop that waits for the clock to change comes
    // to an end.
    advance(clockReadCost_);
    return clockReadingAfter(start_, now_);
}

void HeadlessPlatform::soundStep(int frequency, int units, bool background) {
    speaker_->step(frequency, units, background);
}

void HeadlessPlatform::soundStop() { speaker_->stop(); }

bool HeadlessPlatform::programExists(const std::string& name) { return findProgram(dir_, name).has_value(); }

void HeadlessPlatform::chain(const std::string& name) { chainWith(name, {}); }

void HeadlessPlatform::chainWith(const std::string& name, const std::vector<std::string>& arguments) {
    // The hand-over is reported instead of made, but only for a program the
    // system would start.
    if (auto path = findProgram(dir_, name))
        if (std::string why = programStartProblem(*path); !why.empty()) throw UnstartableProgram{why};
    chainOut_ << "chain: " << name;
    for (const std::string& a : arguments) {
        // An empty argument is quoted too, or it would vanish from the line.
        const bool plain = !a.empty() && a.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                             "0123456789-_./=") == std::string::npos;
        if (plain) {
            chainOut_ << ' ' << a;
            continue;
        }
        chainOut_ << " '";
        for (char c : a) {
            // A quote cannot stand inside single quotes, so it closes them, adds an escaped quote
            // and reopens them: it's becomes 'it'\''s'.
            if (c == '\'') chainOut_ << "'\\''";
            else chainOut_ << c;
        }
        chainOut_ << '\'';
    }
    // endl flushes the line before the exception ends the run.
    chainOut_ << std::endl;
    throw ProgramExit{0};
}

DateTime HeadlessPlatform::dateTime() {
    // Unlike timeOfDay, this costs no virtual time. The date stays the same even when the clock
    // passes midnight.
    const ClockReading c = clockReadingAfter(start_, now_);
    return DateTime{2000, 1, 1, c.hours, c.minutes, c.seconds};
}

void HeadlessPlatform::playLog(const std::string& line) {
    if (!log_.isOpen()) return;
    log_.write(line + "\n");
    log_.flush();  // every line is stored at once, whatever ends the run
}

bool HeadlessPlatform::finish() {
    // A repeated call must not write the files again.
    if (finished_) return !snapFailed_;
    finished_ = true;
    bool ok = speaker_->finish(&std::cerr) && !snapFailed_;
    // dumpTo stands first so that the dump is attempted even after an earlier failure.
    if (!dumpPath_.empty()) ok = dumpTo(dumpPath_) && ok;
    if (!screenshotPath_.empty()) {
        std::string error;
        if (!writeScreenPng(screenshotPath_, screen_ ? *screen_ : blankScreen(), error)) {
            std::cerr << "mazequiz: cannot write the screenshot " << screenshotPath_ << ": " << error << "\n";
            ok = false;
        }
    }
    if (log_.isOpen() && !log_.close()) {
        std::cerr << "mazequiz: cannot write the play log " << log_.path() << ": " << log_.error() << "\n";
        ok = false;
    }
    return ok;
}

}  // namespace mq
