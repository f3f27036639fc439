#include "platform/browser/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "devices/screen.h"
#include "game/control.h"
#include "platform/common/key_strings.h"
#include "platform/browser/web_keys.h"
#include "text/page_texts.h"

// The page's JavaScript, kept as written: the C++ formatter would split its operators.
// clang-format off
// The program's side of the page (web/program.js, the global `mqHost`).
EM_JS(void, mq_screen_changed,
      (const std::uint8_t* pixels, std::uint32_t c0, std::uint32_t c1, std::uint32_t c2, std::uint32_t c3), {
          mqHost.screenChanged(pixels, [ c0, c1, c2, c3 ]);
      });
// `name` (relative to the game folder) changed: it is written back to the
// browser's storage at once (the changes of one moment together).
EM_JS(void, mq_file_changed, (const char* name), { mqHost.fileChanged(UTF8ToString(name)); });
// The page's own texts in the program's language, for the page to show and keep.
EM_JS(void, mq_page_texts, (const char* json), { mqHost.pageTexts(UTF8ToString(json)); });
// The score table's lock across the tabs of the site: taking it waits for
// other tabs and reads the folder again; releasing it comes after the write-back.
EM_ASYNC_JS(void, mq_lock_scores, (), { await mqHost.lockScores(); });
EM_JS(void, mq_unlock_scores, (), { mqHost.unlockScores(); });
// The browser's languages as the page has them, most wanted first, separated by ':'.
EM_JS(char*, mq_languages, (), {
    const text = mqHost.languages().join(":");
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(double, mq_pad_axis, (int axis), { return mqHost.padAxis(axis); });
EM_JS(int, mq_pad_button, (int button), { return mqHost.padButton(button) ? 1 : 0; });
// Sleeps until the page has input for the program (a key, loaded files) or `ms` passed.
EM_ASYNC_JS(void, mq_wait_for_input, (int ms), { await mqHost.inputOrTimeout(ms); });
EM_JS(void, mq_fatal_shown, (), { mqHost.fatalShown(); });
// A program started; `logProblem`: why the previous program's play log is incomplete ("" when it is not).
EM_JS(void, mq_program_started, (const char* name, const char* logProblem),
      { mqHost.programStarted(UTF8ToString(name), UTF8ToString(logProblem)); });
// Why the browser's storage did not keep `name` (relative to the game folder), "" when it did.
EM_JS(char*, mq_storage_problem, (const char* name), {
    const text = mqHost.storageProblem(UTF8ToString(name));
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// A new file's name, claimed for this tab across the site's tabs (1) or taken (0).
EM_ASYNC_JS(int, mq_claim_new_file, (const char* name), { return (await mqHost.claimNewFile(UTF8ToString(name))) ? 1 : 0; });
// clang-format on

namespace {

// The page's type-ahead buffer: filled by the key events, read by the game.
mq::TypeAhead& typeAhead() {
    static mq::TypeAhead keys;
    return keys;
}
std::uint64_t keyPresses = 0;
bool menuRequested = false;

constexpr double YieldAfterMs = 12;  // longest stretch the program keeps the browser's thread
constexpr double MaxLagMs = 40;      // a wait this late is not made up for
constexpr unsigned IdlePollMs = 8;   // a loop waiting for a key looks this often
constexpr double MaxJoinedMs = 100;  // waits join into one sleep up to this length
constexpr int QuietReadsBeforeSleep = 3;
constexpr int QuietSleepMs = 500;  // a waiting loop still runs this often without input

}  // namespace

extern "C" {

// A keydown event: 0 = the game's key (the page prevents the browser's action),
// 1 = the page's full screen key, 2 = the browser's key.
EMSCRIPTEN_KEEPALIVE int mq_web_key(const char* key, unsigned modifiers) {
    mq::WebKey k = mq::webKeyFor(key, modifiers);
    if (k.action == mq::WebKeyAction::Game) {
        ++keyPresses;
        for (auto& s : k.keys) typeAhead().push(std::move(s));
    }
    return static_cast<int>(k.action);
}

// What the program's key table does with a keydown, and nothing more: the
// page decides at once by the same rule, and the browser tests compare the two.
EMSCRIPTEN_KEEPALIVE int mq_web_key_action(const char* key, unsigned modifiers) {
    return static_cast<int>(mq::webKeyFor(key, modifiers).action);
}

// The page loaded files into the game folder: the running program ends and
// the menu starts with them.
EMSCRIPTEN_KEEPALIVE void mq_web_request_menu() { menuRequested = true; }

}  // extern "C"

namespace mq {

WebPlatform::WebPlatform(WebSettings settings)
    : DirectoryPlatform(WebGameFolder),
      settings_(std::move(settings)),
      speaker_([this](std::int64_t ns) { sleepNanos(ns); }) {
    startMs_ = lastYieldMs_ = dueMs_ = emscripten_get_now();
    typeAhead().clear();  // a new program, as after a start on the desktop
    menuRequested = false;
    mq_program_started(settings_.programName.c_str(), settings_.logProblem.c_str());
}

void WebPlatform::attachScreen(const ScreenState* screen) {
    screen_ = screen;
    shownAny_ = false;
}

void WebPlatform::service(bool forWait) {
    if (menuRequested) {
        menuRequested = false;
        next_ = "utility";
        throw ProgramExit{0};
    }
    bool changed = false;
    std::uint32_t colours[4] = {};
    if (screen_) {
        for (int c = 0; c < 4; ++c) colours[c] = displayColor(*screen_, c);
        changed =
            !shownAny_ || screen_->generation != shownGeneration_ || !std::equal(colours, colours + 4, shownColours_);
    }
    // The waits asked so far are slept now, with the screen as it was during
    // them; only one more wait with nothing new on the screen joins them.
    if (changed || !forWait) sleepPending();
    if (changed) {
        mq_screen_changed(screen_->pixels.data(), colours[0], colours[1], colours[2],
                          colours[3]);  // the page copies it
        shownGeneration_ = screen_->generation;
        std::copy(colours, colours + 4, shownColours_);
        shownAny_ = true;
    }
    speaker_.pump();
    if (emscripten_get_now() - lastYieldMs_ > YieldAfterMs) {
        emscripten_sleep(0);
        lastYieldMs_ = emscripten_get_now();
        if (menuRequested) service();
    }
}

void WebPlatform::sleepPending() {
    for (;;) {
        const double left = dueMs_ - emscripten_get_now();
        if (left < 1) return;  // the browser's timers cannot do better; later waits make up for it
        // One sleep for all the waits, unless the sound needs its next blocks sooner.
        emscripten_sleep(static_cast<unsigned>(std::min(left, speaker_.sleepAllowanceMs())));
        lastYieldMs_ = emscripten_get_now();
        speaker_.pump();
    }
}

void WebPlatform::sleepNanos(std::int64_t nanoseconds) {
    const double until = emscripten_get_now() + static_cast<double>(nanoseconds) / 1e6;
    for (;;) {
        service();
        const double left = until - emscripten_get_now();
        if (left < 1) return;
        emscripten_sleep(static_cast<unsigned>(std::min(left, speaker_.sleepAllowanceMs())));
        lastYieldMs_ = emscripten_get_now();
    }
}

void WebPlatform::wait(std::int64_t nanoseconds) {
    polls_.reset();
    service(true);
    const double now = emscripten_get_now();
    dueMs_ = std::max(dueMs_, now - MaxLagMs) + static_cast<double>(std::max<std::int64_t>(nanoseconds, 0)) / 1e6;
    if (dueMs_ - now > MaxJoinedMs) sleepPending();
}

// A poll that follows other polls with no wait between them is a loop waiting
// for input: it gives the browser its thread for a moment instead of spinning.
void WebPlatform::idlePoll() {
    if (!polls_.poll()) return;
    // The waits asked so far are slept in the same sleep (at least the
    // poll's moment), so that a step's wait and its idle moment are one
    // wake-up, not two. The time line stays as it was: the waits still make
    // up for the moment as before.
    const double due = dueMs_;
    dueMs_ = std::max(dueMs_, emscripten_get_now() + IdlePollMs);
    sleepPending();
    dueMs_ = due;
    service();
}

double WebPlatform::elapsedSeconds() {
    touch();
    return (emscripten_get_now() - startMs_) / 1000.0;
}

bool WebPlatform::quietRead() {
    const std::uint32_t generation = screen_ ? screen_->generation : 0;
    const bool quiet = activity_ == activityAtRead_ && generation == generationAtRead_ && speaker_.silent();
    activityAtRead_ = activity_;
    generationAtRead_ = generation;
    quietReads_ = quiet ? quietReads_ + 1 : 0;
    return quietReads_ >= QuietReadsBeforeSleep;
}

std::string WebPlatform::readKey() {
    service();
    auto& keys = typeAhead();
    if (keys.empty()) {
        if (quietRead()) {
            // A loop waiting for a key with nothing changing: no polling.
            sleepPending();
            if (typeAhead().empty() && !menuRequested) mq_wait_for_input(QuietSleepMs);
            lastYieldMs_ = dueMs_ = emscripten_get_now();
            service();
        } else {
            idlePoll();
        }
        return "";
    }
    quietReads_ = 0;
    touch();
    polls_.reset();
    return keys.pop();
}

void WebPlatform::awaitKey() {
    const std::uint64_t seen = keyPresses;
    while (keyPresses == seen && !menuRequested) {
        service();
        mq_wait_for_input(QuietSleepMs);
    }
    menuRequested = false;
}

void WebPlatform::sampleStick(int& x, int& y) {
    touch();
    service();
    idlePoll();
    const double ax = mq_pad_axis(0), ay = mq_pad_axis(1);
    auto value = [](double a) { return stickValue(static_cast<int>(std::lround(std::clamp(a, -1.0, 1.0) * 32767.0))); };
    if (!std::isnan(ax) && !std::isnan(ay)) {  // NaN: no gamepad
        stickX_ = value(ax);
        stickY_ = value(ay);
    }
    x = stickX_;
    y = stickY_;
}

bool WebPlatform::buttonDown(int button) {
    touch();
    service();
    idlePoll();
    return button >= 1 && button <= 2 && mq_pad_button(button - 1) != 0;
}

ClockReading WebPlatform::timeOfDay() {
    touch();
    service();
    return systemTimeOfDay();
}

void WebPlatform::soundStep(int frequency, int units, bool background) {
    touch();
    service();
    speaker_.step(frequency, units, background);
}

void WebPlatform::soundStop() { speaker_.stop(); }

FileStatus WebPlatform::writeFile(const std::string& name, const std::vector<std::uint8_t>& data) {
    FileStatus s = DirectoryPlatform::writeFile(name, data);
    mq_file_changed(name.c_str());
    return s;
}

namespace {
// "MAZEQUIZ.EXE", "mazequiz", "UTILITY.EXE", "utility": the two programs of the page.
std::string programOf(const std::string& name) {
    std::string n;
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n.size() > 4 && n.ends_with(".exe")) n.resize(n.size() - 4);
    return n == "mazequiz" || n == "utility" ? n : "";
}
}  // namespace

bool WebPlatform::programExists(const std::string& name) { return !programOf(name).empty(); }

void WebPlatform::chainWith(const std::string& name, const std::vector<std::string>& arguments) {
    next_ = programOf(name);
    if (next_.empty()) {
        std::fprintf(stderr, "%s: %s not found\n", settings_.programName.c_str(), name.c_str());
        throw ProgramExit{1};
    }
    nextArguments_ = arguments;
    // A play log that could not be written, or that the browser's storage
    // did not keep, is told to the next program (the menu), as on the desktop.
    std::string problem = logProblem_;
    if (problem.empty() && !settings_.logFile.empty()) {
        char* kept = mq_storage_problem(settings_.logFile.c_str());
        problem = kept;
        std::free(kept);
    }
    if (!problem.empty()) nextArguments_.insert(nextArguments_.end(), {"--log-problem", problem});
    speaker_.stop();
    throw ProgramExit{0};
}

WebSettings WebPlatform::nextSettings() const {
    WebSettings s;
    s.paceNanos = settings_.paceNanos;
    s.programName = next_;
    for (std::size_t i = 0; i + 1 < nextArguments_.size(); ++i) {
        if (nextArguments_[i] == "--log") s.logFile = nextArguments_[++i];
        else if (nextArguments_[i] == "--player") s.playerName = nextArguments_[++i];
        else if (nextArguments_[i] == "--log-problem") s.logProblem = nextArguments_[++i];
        else if (nextArguments_[i] == "--seed") {
            const std::string& v = nextArguments_[++i];
            std::uint32_t seed = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (ec == std::errc{} && end == v.data() + v.size() && seed < RandomStates) s.seed = seed;
        }
    }
    return s;
}

bool WebPlatform::lockScores() {
    if (scoresLocked_) return true;
    scoresLocked_ = true;
    mq_lock_scores();
    return true;
}

bool claimNewFile(const std::string& path) { return mq_claim_new_file(path.c_str()) != 0; }

FileStatus WebPlatform::checkNewFile(const std::string& folder, const std::string& name, bool& taken) {
    const FileStatus s = DirectoryPlatform::checkNewFile(folder, name, taken);
    if (s != FileStatus::Ok || claimNewFile(folder + "/" + name)) return s;
    taken = true;
    return FileStatus::CannotCreate;
}

void WebPlatform::unlockScores() {
    if (!scoresLocked_) return;
    scoresLocked_ = false;
    mq_unlock_scores();
}

WebPlatform::~WebPlatform() { unlockScores(); }

DateTime WebPlatform::dateTime() {
    touch();
    return systemDateTime();
}

void WebPlatform::languageChosen() { mq_page_texts(pageTextsJson().c_str()); }

std::string WebPlatform::languages() {
    char* text = mq_languages();
    std::string out = text;
    std::free(text);
    return out;
}

bool WebPlatform::makeFolder(const std::string& folder) {
    const bool ok = DirectoryPlatform::makeFolder(folder);
    if (ok) mq_file_changed(folder.c_str());
    return ok;
}

void WebPlatform::playLog(const std::string& line) {
    // The play log the game was given (the menu's Play with the log on), in
    // the game folder; written back to the browser's storage line by line,
    // so the last line is kept when the page closes right after it.
    // A line that cannot be written is remembered (the first reason) for the menu.
    if (settings_.logFile.empty() || settings_.logFile.find("..") != std::string::npos) return;
    std::FILE* f = std::fopen((std::string(WebGameFolder) + "/" + settings_.logFile).c_str(), "a");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fputs(line.c_str(), f) >= 0 && std::fputc('\n', f) != EOF;
        ok = std::fclose(f) == 0 && ok;
        mq_file_changed(settings_.logFile.c_str());
    }
    if (!ok && logProblem_.empty()) logProblem_ = std::strerror(errno);
}

void WebPlatform::fatalShown() {
    // The message stays on the screen until a key is pressed; the page says it too.
    speaker_.stop();
    mq_fatal_shown();
    try {
        awaitKey();
    } catch (const ProgramExit&) {
    }
}

}  // namespace mq
