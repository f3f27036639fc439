// Fuzzes the headless runner's key-file parser. A file is either refused with
// the number of one of its lines, or gives events in time order whose values
// are in range; written back out as a key file, those events parse to the same
// events again. The events are then fed to a headless platform, whose
// type-ahead buffer must hand the keys out in order and never hold more than
// it can.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/control.h"
#include "platform/headless/headless.h"
#include "platform/common/keyfile.h"

namespace {

// The key word of a key string: a name for the extended keys the parser knows,
// "code:N" for any single character.
std::string keyWord(const std::string& key) {
    if (key.size() == 1) return "code:" + std::to_string(static_cast<unsigned char>(key[0]));
    if (key.size() != 2 || key[0] != '\0') __builtin_trap();  // a key is one character or NUL + scan code
    const int scan = static_cast<unsigned char>(key[1]);
    if (scan >= 59 && scan <= 68) return "f" + std::to_string(scan - 58);
    switch (scan) {
        case 72: return "up";
        case 80: return "down";
        case 75: return "left";
        case 77: return "right";
        case 71: return "home";
        case 79: return "end";
        case 73: return "pgup";
        case 81: return "pgdn";
        case 82: return "ins";
        case 83: return "del";
    }
    __builtin_trap();  // an extended key no key word names
}

std::string seconds(std::int64_t nanos) {
    std::string fraction = std::to_string(nanos % 1'000'000'000);
    return std::to_string(nanos / 1'000'000'000) + "." + std::string(9 - fraction.size(), '0') + fraction;
}

std::string writeBack(const std::vector<mq::KeyEvent>& events) {
    std::ostringstream out;
    for (const auto& e : events) {
        out << seconds(e.atNanos);
        switch (e.kind) {
            case mq::KeyEvent::Kind::Keys:
                for (const auto& k : e.keyList()) out << ' ' << keyWord(k);
                break;
            case mq::KeyEvent::Kind::Stick: out << " stick " << e.x << ' ' << e.y; break;
            case mq::KeyEvent::Kind::Button: out << " button " << e.button << (e.down ? " down" : " up"); break;
            case mq::KeyEvent::Kind::Snap: out << " snap \"" << e.name << '"'; break;
            case mq::KeyEvent::Kind::Mark: break;
        }
        out << '\n';
    }
    return out.str();
}

// A key line without keys (only an empty text) writes back as a bare time.
bool isMark(const mq::KeyEvent& e) {
    return e.kind == mq::KeyEvent::Kind::Mark || (e.kind == mq::KeyEvent::Kind::Keys && e.keys.empty());
}

bool sameEvent(const mq::KeyEvent& a, const mq::KeyEvent& b) {
    if (a.atNanos != b.atNanos) return false;
    if (isMark(a) || isMark(b)) return isMark(a) && isMark(b);
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case mq::KeyEvent::Kind::Keys: return a.keys == b.keys;
        case mq::KeyEvent::Kind::Stick: return a.x == b.x && a.y == b.y;
        case mq::KeyEvent::Kind::Button: return a.button == b.button && a.down == b.down;
        case mq::KeyEvent::Kind::Snap: return a.name == b.name;
        case mq::KeyEvent::Kind::Mark: return true;
    }
    return false;
}

// Plays the events on a headless platform: the clock moves to each event and
// the keys buffered so far are read out and compared with a plain queue.
void play(std::vector<mq::KeyEvent> events) {
    for (auto& e : events)
        if (e.kind == mq::KeyEvent::Kind::Snap) e.kind = mq::KeyEvent::Kind::Mark;  // no files from the fuzzer
    std::ostringstream chain;
    mq::HeadlessPlatform p("/nonexistent-mq-fuzz", 5'000'000, mq::ClockReading{}, chain);
    p.setEvents(events);
    std::deque<std::string> expected;
    std::size_t next = 0;
    try {
        while (next < events.size()) {
            const std::int64_t at = events[next].atNanos;
            if (at > p.now()) p.advance(at - p.now());
            else p.advance(0);
            for (; next < events.size() && events[next].atNanos <= p.now(); ++next)
                for (const auto& k : events[next].keyList())
                    if (expected.size() < mq::TypeAhead::Size) expected.push_back(k);
            if (p.bufferedKeys() != expected.size()) __builtin_trap();
            while (!expected.empty()) {
                if (p.readKey() != expected.front()) __builtin_trap();
                expected.pop_front();
            }
        }
        p.advance(p.stopNanos() - p.now());
        __builtin_trap();  // the stop time ends the run
    } catch (const mq::ProgramExit& e) {
        if (e.status != 0) __builtin_trap();
        if (p.now() != p.stopNanos()) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int lineCount = 1;
    for (char c : text) lineCount += c == '\n';

    std::vector<mq::KeyEvent> events;
    mq::KeyFileError error;
    if (!mq::parseKeyFile(text, events, error)) {
        if (error.line < 1 || error.line > lineCount || error.message.empty()) __builtin_trap();
        return 0;
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        if (e.atNanos < 0 || e.line < 1 || e.line > lineCount) __builtin_trap();
        if (i > 0) {
            const auto& before = events[i - 1];
            // Time order, and the file's order among equal times.
            if (before.atNanos > e.atNanos || (before.atNanos == e.atNanos && before.line >= e.line)) __builtin_trap();
        }
        switch (e.kind) {
            case mq::KeyEvent::Kind::Keys:  // an empty text ("") gives no keys
                break;
            case mq::KeyEvent::Kind::Stick:
                if (e.x < 0 || e.x > 255 || e.y < 0 || e.y > 255) __builtin_trap();
                break;
            case mq::KeyEvent::Kind::Button:
                if (e.button != 1 && e.button != 2) __builtin_trap();
                break;
            case mq::KeyEvent::Kind::Snap:
                if (e.name.empty()) __builtin_trap();
                break;
            case mq::KeyEvent::Kind::Mark: break;
        }
    }

    std::vector<mq::KeyEvent> again;
    mq::KeyFileError againError;
    if (!mq::parseKeyFile(writeBack(events), again, againError)) __builtin_trap();
    if (again.size() != events.size()) __builtin_trap();
    for (std::size_t i = 0; i < events.size(); ++i)
        if (!sameEvent(events[i], again[i])) __builtin_trap();

    play(std::move(events));
    return 0;
}
