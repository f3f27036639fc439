/*
 * Every wait, poll, clock reading and sound delay goes through `advance`, which moves virtual
 * time, hands over the scripted keys that have fallen due and can end the run by throwing, so a
 * call that spends time may not return. Input reads run the `onPoll` hook before they look at any
 * state. Game files are found whatever the case of their names, while folder listings and user
 * paths are compared exactly. Failures come from the public fields a test sets beforehand, and
 * some of them also leave their reason in `problem`.
 */
#include "support/test_platform.h"

#include <algorithm>
#include <cctype>

#include "game/control.h"
#include "platform/common/picture_decode.h"
#include "platform/common/speaker.h"

namespace mq::test {

namespace {
// The cast matters for bytes from 128 up: `std::tolower` is undefined for negative values, which a
// signed char would pass.
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

// 65536 / 32 = 2048 timer periods, about 1716421.66 ns; adding 0.5 before the cast rounds this to
// 1716422.
std::int64_t soundUnitNanos() {
    // One clock tick is 65536 timer periods of 1/1193180 s; a sound unit is 1/32 tick.
    return static_cast<std::int64_t>(2048.0 * 1e9 / 1193180.0 + 0.5);
}

// Zero or a negative amount leaves the clock alone but still delivers due keys and checks the stop
// time. Keys due at the same instant keep the order in which they were inserted.
void TestPlatform::advance(std::int64_t nanoseconds) {
    if (nanoseconds > 0) now += nanoseconds;
    while (!timedKeys.empty() && timedKeys.begin()->first <= now) {
        keys.push_back(timedKeys.begin()->second);
        timedKeys.erase(timedKeys.begin());
    }
    if (stopAtNanos > 0 && now >= stopAtNanos) throw ProgramExit{0};
}

std::string TestPlatform::readKey() {
    if (onPoll) onPoll(*this);
    // Picks up timed keys that are already due, so they come back from this read at no cost.
    advance(0);
    if (keys.empty()) {
        // The charge lets a loop that waits for a key reach the next timed one. A key falling due
        // during it is returned by the next read: with a key at 1 ms and a cost of 1 ms, the read
        // at 0 gives "".
        advance(pollCost);
        return "";
    }
    std::string k = keys.front();
    keys.pop_front();
    return k;
}

void TestPlatform::sampleStick(int& x, int& y) {
    if (onPoll) onPoll(*this);
    advance(pollCost);
    x = stickX;
    y = stickY;
}

bool TestPlatform::buttonDown(int button) {
    if (onPoll) onPoll(*this);
    advance(pollCost);
    return button >= 1 && button <= 2 && buttons[button];
}

ClockReading TestPlatform::timeOfDay() {
    // Charged first, so the reading includes its own cost and a loop watching the clock makes
    // progress.
    advance(clockReadCost);
    return clockReadingAfter(startTime, now);
}

void TestPlatform::soundStep(int frequency, int units, bool background) {
    // As the headless speaker: a foreground step waits for the playing one to
    // end; a background step is queued and waits only while the queue is full.
    if (!background) {
        // A foreground call returns when its own step starts, not when that step ends.
        if (now < soundBusyUntil) advance(soundBusyUntil - now);
    } else {
        while (waitingStarts.size() >= static_cast<std::size_t>(SoundQueueSteps) && waitingStarts.front() > now)
            advance(waitingStarts.front() - now);
    }
    while (!waitingStarts.empty() && waitingStarts.front() <= now) waitingStarts.pop_front();
    const std::int64_t start = std::max(now, soundBusyUntil);
    sounds.push_back({start, frequency, units, background});
    // Only a step that starts later takes a queue place. Two background steps of 10 units sent at
    // time 0 start at 0 and 17164220 ns, and just the second is queued.
    if (start > now) waitingStarts.push_back(start);
    soundBusyUntil = start + units * soundUnitNanos();
}

// Steps already in `sounds` stay there, even those whose start had not been reached.
void TestPlatform::soundStop() {
    ++soundStops;
    soundBusyUntil = now;
    waitingStarts.clear();
}

// Where two names differ only in case, the first in map order wins.
const std::vector<std::uint8_t>* TestPlatform::findFile(const std::string& name) const {
    for (const auto& [n, data] : files)
        if (lower(n) == lower(name)) return &data;
    return nullptr;
}

FileStatus TestPlatform::readFile(const std::string& name, std::vector<std::uint8_t>& out) {
    // Checked before the lookup, so a listed name is unreadable even if no such file exists.
    for (const std::string& u : unreadableFiles)
        if (lower(u) == lower(name)) {
            problem = name + ": Permission denied";
            return FileStatus::Unreadable;
        }
    const auto* f = findFile(name);
    if (!f) return FileStatus::NotFound;
    out = *f;
    return FileStatus::Ok;
}

std::optional<std::string> TestPlatform::readOnlyBy(const std::string& name) {
    for (const auto& [file, owner] : readOnly)
        if (lower(file) == lower(name)) return owner;
    return std::nullopt;
}

FileStatus TestPlatform::writeFile(const std::string& name, const std::vector<std::uint8_t>& data) {
    // Runs before the refusals, so the hook sees failed writes too.
    if (onWrite) onWrite(name);
    if (failWrites) return FileStatus::DiskFull;
    if (readOnlyBy(name)) return FileStatus::ReadOnly;
    // An existing file keeps the spelling of its name; only a name new in every spelling adds an
    // entry.
    for (auto it = files.begin(); it != files.end(); ++it)
        if (lower(it->first) == lower(name)) {
            it->second = data;
            return FileStatus::Ok;
        }
    files[name] = data;
    return FileStatus::Ok;
}

bool TestPlatform::lockScores() {
    if (scoresLockedElsewhere) {
        problem = "his.lck: another game holds the lock";
        return false;
    }
    scoresLocked = true;
    return true;
}

bool TestPlatform::programExists(const std::string& name) {
    return std::any_of(programs.begin(), programs.end(), [&](const std::string& p) { return lower(p) == lower(name); });
}

// Never returns normally. The program and its arguments are recorded before the exit is thrown; a
// refused start records nothing.
void TestPlatform::chainWith(const std::string& name, const std::vector<std::string>& arguments) {
    if (!chainRefusal.empty()) throw UnstartableProgram{chainRefusal};
    chained.push_back(name);
    chainArguments.push_back(arguments);
    throw ProgramExit{0};
}

DateTime TestPlatform::dateTime() {
    const ClockReading c = clockReadingAfter(startTime, now);
    return DateTime{2000, 1, 1, c.hours, c.minutes, c.seconds};
}

// A folder without files gives Ok and an empty list, not NotFound. Files deeper down are left out:
// for "logs", "logs/a.jsonl" counts but "logs/old/a.jsonl" does not.
FileStatus TestPlatform::listFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    if (std::find(unreadableFolders.begin(), unreadableFolders.end(), folder) != unreadableFolders.end()) {
        problem = folder + ": Permission denied";
        return FileStatus::Unreadable;
    }
    const std::string prefix = folder + "/";
    for (const auto& [n, data] : files)
        if (n.starts_with(prefix) && n.find('/', prefix.size()) == std::string::npos)
            names.push_back(n.substr(prefix.size()));
    return FileStatus::Ok;  // the map keeps the names sorted
}

FileStatus TestPlatform::readFolderFile(const std::string& folder, const std::string& name,
                                        const std::function<void(std::string_view)>& piece) {
    const auto it = files.find(folder + "/" + name);
    if (it == files.end()) return FileStatus::NotFound;
    if (std::find(unreadableFiles.begin(), unreadableFiles.end(), it->first) != unreadableFiles.end()) {
        problem = it->first + ": Permission denied";
        return FileStatus::Unreadable;
    }
    ++folderFileReads;
    // In small pieces, so a reader that loses a line split between two shows it.
    const std::string_view all(reinterpret_cast<const char*>(it->second.data()), it->second.size());
    // 16 bytes arrive as 7, 7 and 2; an empty file makes no call at all.
    for (std::size_t at = 0; at < all.size(); at += 7) piece(all.substr(at, 7));
    return FileStatus::Ok;
}

bool TestPlatform::listUserFolder(const std::string& path, std::vector<FolderEntry>& out) {
    out.clear();
    std::map<std::string, bool> names;  // name -> is a folder
    const std::string prefix = path + "/";
    for (const auto& [n, data] : userFiles) {
        if (!n.starts_with(prefix)) continue;
        const std::string rest = n.substr(prefix.size());
        const auto slash = rest.find('/');
        // Only the first part below `path` is kept: for "/home", the file "/home/a/b.txt" yields
        // the folder "a".
        names[rest.substr(0, slash)] = slash != std::string::npos;
    }
    if (path == "/game")
        for (const auto& [n, data] : files) names[n.substr(0, n.find('/'))] = n.find('/') != std::string::npos;
    // Folders exist only through the files in them, so an empty one must be listed in `places` to
    // be found.
    if (names.empty() &&
        std::none_of(places.begin(), places.end(), [&](const UserFolder& f) { return f.path == path; }))
        return false;
    // Folders come first, then files, each group in the map's name order.
    for (const bool folder : {true, false})
        for (const auto& [n, isFolder] : names)
            if (isFolder == folder) out.push_back({n, isFolder});
    return true;
}

FileStatus TestPlatform::readUserFile(const std::string& path, std::vector<std::uint8_t>& out) {
    if (auto it = userFiles.find(path); it != userFiles.end()) {
        out = it->second;
        return FileStatus::Ok;
    }
    // Drops "/game/", so "/game/parms.dat" is read as "parms.dat" with the case and permission
    // rules of `readFile`.
    if (path.starts_with("/game/")) return readFile(path.substr(6), out);
    return FileStatus::NotFound;
}

FileStatus TestPlatform::listFolderAt(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    if (std::find(unreadableFolders.begin(), unreadableFolders.end(), path) != unreadableFolders.end()) {
        problem = path + ": Permission denied";
        return FileStatus::Unreadable;
    }
    std::vector<FolderEntry> entries;
    if (!listUserFolder(path, entries)) return FileStatus::NotFound;
    for (const FolderEntry& e : entries)
        if (!e.isFolder) names.push_back(e.name);
    return FileStatus::Ok;
}

FileStatus TestPlatform::readFileAt(const std::string& path, const std::function<void(std::string_view)>& piece) {
    std::vector<std::uint8_t> bytes;
    const FileStatus s = readUserFile(path, bytes);
    // The whole file comes as one piece, and an empty file still makes one call.
    if (s == FileStatus::Ok) piece(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return s;
}

FileStatus TestPlatform::writePrivateFile(const std::string& path, const std::vector<std::uint8_t>& data) {
    if (failWrites) {
        problem = path + ": No space left on device";
        return FileStatus::DiskFull;
    }
    userFiles[path] = data;
    if (std::find(privateFiles.begin(), privateFiles.end(), path) == privateFiles.end()) privateFiles.push_back(path);
    return FileStatus::Ok;
}

bool TestPlatform::decodePicture(const std::vector<std::uint8_t>& bytes, RgbaPicture& out, std::string& error) {
    return decodePictureFile(bytes, out, error);
}

bool TestPlatform::makeFolder(const std::string& folder) {
    if (failWrites) return false;
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    return true;
}

FileStatus TestPlatform::checkNewFile(const std::string& folder, const std::string& name, bool& taken) {
    // Set before the folder is tried, so `taken` is valid on every return.
    taken = std::find(namesInTheWay.begin(), namesInTheWay.end(), name) != namesInTheWay.end();
    if (!makeFolder(folder)) return FileStatus::CannotCreate;
    return taken ? FileStatus::CannotCreate : newFileStatus;
}

std::string TestPlatform::fileText(const std::string& name) const {
    const auto* f = findFile(name);
    return f ? std::string(f->begin(), f->end()) : std::string();
}

// Stores under the exact name and bypasses `onWrite`, `failWrites` and `readOnly`.
void TestPlatform::setFile(const std::string& name, const std::string& bytes) {
    files[name] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace mq::test
