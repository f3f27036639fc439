/*
 * Runs the game without a display on a virtual clock. Time moves in advance, which also hands over
 * the scripted events that have come due and ends the run with ProgramExit at the stop time. Input
 * polls, clock readings and the speaker's callback all go through it, so keys, stick and sound
 * share one timeline. The factory reads the key file and opens the logs first; finish completes
 * the output files at the end.
 */
#include "platform/headless/headless.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <ostream>

#include "game/control.h"
#include "platform/common/keyfile.h"
#include "platform/common/png_writer.h"
#include "platform/common/program_start.h"
#include "platform/common/speaker.h"

namespace mq {

HeadlessPlatform::HeadlessPlatform(std::string directory, std::int64_t paceNanos, ClockReading startTime,
                                   std::ostream& chainOut)
    : DirectoryPlatform(std::move(directory)), pace_(paceNanos), start_(startTime), chainOut_(chainOut) {
    // Both callbacks hold `this`: the speaker reads the same clock, and time it spends goes
    // through advance, so events can be delivered and ProgramExit thrown from inside a sound call.
    speaker_ = std::make_unique<HeadlessSpeaker>([this] { return now_; }, [this](std::int64_t ns) { advance(ns); });
}

// The speaker goes first, while the members its callbacks reach still exist.
HeadlessPlatform::~HeadlessPlatform() { speaker_.reset(); }

std::unique_ptr<HeadlessPlatform> HeadlessPlatform::create(const HeadlessSettings& o, std::ostream& err,
                                                           std::ostream& chainOut) {
    const std::string& name = o.programName;
    auto p = std::make_unique<HeadlessPlatform>(o.directory, o.paceNanos, o.startTime, chainOut);
    if (!o.keysFile.empty()) {
        // Only a regular file: a directory would read as an empty key file,
        // and a FIFO or device would never end.
        struct stat st {};
        std::ifstream in;
        // A failed stat, a file of another kind and a failed open all leave the stream closed, so
        // the one test below covers them.
        if (::stat(o.keysFile.c_str(), &st) == 0 && S_ISREG(st.st_mode)) in.open(o.keysFile, std::ios::binary);
        if (!in.is_open()) {
            err << name << ": cannot read the key file " << o.keysFile << "\n";
            return nullptr;
        }
        std::vector<KeyEvent> events;
        KeyFileError e;
        bool parsed = false;
        try {
            parsed = readKeyFile(in, events, e);
        } catch (const std::bad_alloc&) {
            err << name << ": " << o.keysFile << ": too many events to hold in memory\n";
            return nullptr;
        }
        if (!parsed) {
            err << name << ": " << o.keysFile << ":" << e.line << ": " << e.message << "\n";
            return nullptr;
        }
        p->setEvents(std::move(events));
    }
    if (o.clockReadNanos) p->setClockReadCost(*o.clockReadNanos);
    // This has to follow setEvents, which puts its own end in stopNanos_. For example, 1.5 seconds
    // becomes 1'500'000'000 ns.
    if (o.untilSeconds) p->stopAt(std::llround(*o.untilSeconds * 1e9));
    std::string error;
    if (!o.logFile.empty() && !p->openPlayLog(o.logFile, error)) {
        err << name << ": cannot write the play log " << o.logFile << ": " << error << "\n";
        return nullptr;
    }
    if (!o.soundLog.empty() && !p->openSoundLog(o.soundLog, error)) {
        err << name << ": cannot write the sound log " << o.soundLog << ": " << error << "\n";
        return nullptr;
    }
    if (!o.soundWav.empty() && !p->openSoundWav(o.soundWav, error)) {
        err << name << ": cannot write the WAV file " << o.soundWav << ": " << error << "\n";
        return nullptr;
    }
    p->setExitFiles(o.screenDump, o.screenshot);
    return p;
}

// Delivery walks the list once from the front, so it must be in time order. The stable sort keeps
// events of the same moment in the order given. The run then ends 60 s after the last event: at 65
// s if that is at 5 s, at 60 s with no events.
void HeadlessPlatform::setEvents(std::vector<KeyEvent> events) {
    events_ = std::move(events);
    auto earlier = [](const KeyEvent& a, const KeyEvent& b) { return a.atNanos < b.atNanos; };
    if (!std::is_sorted(events_.begin(), events_.end(), earlier))
        std::stable_sort(events_.begin(), events_.end(), earlier);
    nextEvent_ = 0;
    stopNanos_ = (events_.empty() ? 0 : events_.back().atNanos) + 60'000'000'000;
}

bool HeadlessPlatform::openPlayLog(const std::string& path, std::string& error) {
    bool ok = log_.open(path, OutputFile::Mode::Append);
    error = log_.error();
    return ok;
}

bool HeadlessPlatform::openSoundLog(const std::string& path, std::string& error) {
    return speaker_->openLog(path, &error);
}
bool HeadlessPlatform::openSoundWav(const std::string& path, std::string& error) {
    return speaker_->openWav(path, &error);
}

// A step of zero or less leaves the clock alone but still delivers what is due and checks for the
// end. A longer step is cut at the stop time: from 64 s with the stop at 65 s, a step of 5 s ends
// at 65 s, events up to that moment are delivered, and then ProgramExit is thrown. Every event due
// within a step sees the clock at the step's end.
void HeadlessPlatform::advance(std::int64_t nanoseconds) {
    if (nanoseconds > 0) now_ += nanoseconds;
    if (now_ > stopNanos_) now_ = stopNanos_;
    while (nextEvent_ < events_.size() && events_[nextEvent_].atNanos <= now_) deliver(events_[nextEvent_++]);
    if (now_ >= stopNanos_) throw ProgramExit{0};
}

void HeadlessPlatform::deliver(const KeyEvent& e) {
    switch (e.kind) {
        case KeyEvent::Kind::Keys:
            for (const auto& k : e.keyList()) keys_.push(k);
            break;
        case KeyEvent::Kind::Stick:
            stickX_ = e.x;
            stickY_ = e.y;
            break;
        case KeyEvent::Kind::Button:
            if (e.button >= 1 && e.button <= 2) buttons_[e.button] = e.down;
            break;
        case KeyEvent::Kind::Snap:
            // A failed dump doesn't stop the run; it is remembered and makes finish report
            // failure.
            if (!dumpTo(e.name)) snapFailed_ = true;
            break;
        case KeyEvent::Kind::Mark: break;
    }
}

bool HeadlessPlatform::dumpTo(const std::string& path) {
    std::string error;
    if (writeScreenDump(path, screenOrBlank(screen_), error)) return true;
    std::cerr << "mazequiz: cannot write the screen dump " << path << ": " << error << "\n";
    return false;
}

// Charging for polls lets a loop that waits for input reach the next event, since virtual time
// would otherwise stand still.
void HeadlessPlatform::poll() { advance(polls_.poll() ? PollCost : 0); }

// Keys due now are delivered before the buffer is looked at. If it is empty, the poll may bring a
// key in, but this call still returns "" and the next one gets it.
std::string HeadlessPlatform::readKey() {
    advance(0);
    if (keys_.empty()) {
        poll();
        return "";
    }
    polls_.reset();
    return keys_.pop();
}

void HeadlessPlatform::sampleStick(int& x, int& y) {
    poll();
    x = stickX_;
    y = stickY_;
}

bool HeadlessPlatform::buttonDown(int button) {
    poll();
    return button >= 1 && button <= 2 && buttons_[button];
}

ClockReading HeadlessPlatform::timeOfDay() {
    // The cost is charged before the reading, so the time returned includes it.
    advance(clockReadCost_);
    return clockReadingAfter(start_, now_);
}

void HeadlessPlatform::soundStep(int frequency, int units, bool background) {
    speaker_->step(frequency, units, background);
}

void HeadlessPlatform::soundStop() { speaker_->stop(); }

void HeadlessPlatform::chainWith(const std::string& name, const std::vector<std::string>& arguments) {
    // The hand-over is reported instead of made, but only for a program
    // installed beside this one that the system would start.
    std::string why;
    // Checked before anything is printed, so a refused hand-over leaves no "chain:" line.
    if (startableProgram(programs_, name, why).empty()) throw UnstartableProgram{why};
    chainOut_ << "chain: " << name;
    std::vector<std::string> all = arguments;
    for (const std::string& a : logProblemArguments(log_)) all.push_back(a);
    for (const std::string& a : all) {
        // An empty argument is quoted too, or it would vanish from the line.
        const bool plain = !a.empty() && a.find_first_not_of(
                                             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                             "0123456789-_./=") == std::string::npos;
        if (plain) {
            chainOut_ << ' ' << a;
            continue;
        }
        chainOut_ << " '";
        for (char c : a) {
            // A quote inside quotes closes them, adds an escaped quote and opens them again: it's
            // becomes 'it'\''s'.
            if (c == '\'') chainOut_ << "'\\''";
            else chainOut_ << c;
        }
        chainOut_ << '\'';
    }
    chainOut_ << std::endl;
    throw ProgramExit{0};
}

// The date is fixed, so it stays the same even when the time wraps at midnight.
DateTime HeadlessPlatform::dateTime() {
    const ClockReading c = clockReadingAfter(start_, now_);
    return DateTime{2000, 1, 1, c.hours, c.minutes, c.seconds};
}

void HeadlessPlatform::playLog(const std::string& line) { log_.writeLine(line); }

// The files are completed whatever the status; a failure turns 0 into 1, while another status,
// such as 3, is kept.
int HeadlessPlatform::finish(int status) { return !finish() && status == 0 ? 1 : status; }

bool HeadlessPlatform::finish() {
    if (finished_) return !snapFailed_;
    finished_ = true;
    bool ok = speaker_->finish(&std::cerr) && !snapFailed_;
    // The dump is on the left of && so that it is written even after an earlier failure.
    if (!dumpPath_.empty()) ok = dumpTo(dumpPath_) && ok;
    if (!screenshotPath_.empty()) {
        std::string error;
        if (!writeScreenPng(screenshotPath_, screenOrBlank(screen_), error)) {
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
