/*
 * Turns a PIN into a one-line text record, checks a typed PIN against such a record, and decides
 * whether a teacher's screen may open. The record carries its own round count and salt, so a check
 * parses it, hashes the typed PIN with those two values and compares the results.
 * teacherMayEnter() reloads the menu's files first and lets file permissions take precedence over
 * the PIN. setPin() changes only the string it is handed, so a new PIN counts at the next entry
 * only if the caller has saved it by then.
 */
#include "menu/teacher_lock.h"

#include <charconv>
#include <random>
#include <vector>

#include "data/pictures.h"
#include "menu/key_derivation.h"
#include "menu/menu_text.h"

namespace mq::menu {

namespace {

constexpr std::string_view Scheme = "pbkdf2-sha256";
constexpr std::size_t SaltBytes = 16;
constexpr std::size_t HashBytes = 32;
// A record read from the file is computed at most this many rounds, so a
// changed file cannot make the menu hang.
constexpr std::uint32_t MaxIterations = 10'000'000;
// The permission check asks about picture sets 0 to 15; a set numbered higher does not affect the
// lock.
constexpr int PictureSetsChecked = 16;
constexpr double WrongPinPauseSeconds = 1.0;
constexpr std::string_view Digits = "0123456789";

std::span<const std::uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string hex(std::span<const std::uint8_t> bytes) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        // High half first and always two digits, so 10 becomes "0a"; fromHex() relies on the fixed
        // width.
        out += Hex[b >> 4];
        out += Hex[b & 15];
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> fromHex(std::string_view s) {
    if (s.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        std::uint8_t b = 0;
        auto [end, ec] = std::from_chars(s.data() + i, s.data() + i + 2, b, 16);
        // Both digits must be used up: for "4g" from_chars stops after the 4 without an error, and
        // only the end pointer shows the bad digit.
        if (ec != std::errc{} || end != s.data() + i + 2) return std::nullopt;
        out.push_back(b);
    }
    return out;
}

struct Parsed {
    std::uint32_t iterations = 0;
    std::vector<std::uint8_t> salt, hash;
};

std::optional<Parsed> parseRecord(std::string_view record) {
    std::string_view parts[4];
    for (std::size_t i = 0; i < 4; ++i) {
        // The first three parts end at a '$' and the fourth takes all that is left, so a surplus
        // '$' lands in the hash and fails there as a hex digit.
        const std::size_t end = i < 3 ? record.find('$') : record.size();
        if (end == std::string_view::npos) return std::nullopt;
        parts[i] = record.substr(0, end);
        record.remove_prefix(i < 3 ? end + 1 : end);
    }
    Parsed p;
    auto [end, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), p.iterations);
    auto salt = fromHex(parts[2]);
    auto hash = fromHex(parts[3]);
    // The scheme, the whole round count and both hex parts must hold. An empty salt is valid hex,
    // so its length is tested too: at least 8 bytes, while the hash must have exactly 32.
    if (parts[0] != Scheme || ec != std::errc{} || end != parts[1].data() + parts[1].size() || p.iterations < 1 ||
        p.iterations > MaxIterations || !salt || salt->size() < 8 || !hash || hash->size() != HashBytes)
        return std::nullopt;
    p.salt = std::move(*salt);
    p.hash = std::move(*hash);
    return p;
}

bool validPin(const std::string& pin) {
    // Only the lower limit is tested here; the upper one is given to editText() where the PIN is
    // typed.
    return static_cast<int>(pin.size()) >= MinPinLength && pin.find_first_not_of(Digits) == std::string::npos;
}

}  // namespace

std::string pinRecord(std::string_view pin, std::span<const std::uint8_t> salt, std::uint32_t iterations) {
    const std::vector<std::uint8_t> hash = pbkdf2HmacSha256(bytesOf(pin), salt, iterations, HashBytes);
    return std::string(Scheme) + "$" + std::to_string(iterations) + "$" + hex(salt) + "$" + hex(hash);
}

std::string newPinRecord(std::string_view pin) {
    std::random_device source;  // the system's random source
    std::vector<std::uint8_t> salt(SaltBytes);
    for (std::uint8_t& b : salt) b = static_cast<std::uint8_t>(source());
    return pinRecord(pin, salt, PinIterations);
}

bool validPinRecord(std::string_view record) { return parseRecord(record).has_value(); }

bool pinMatches(std::string_view record, std::string_view pin) {
    const std::optional<Parsed> p = parseRecord(record);
    if (!p) return false;
    // The rounds come from the record, not from PinIterations, so records made with another count
    // still match after that constant changes.
    return sameBytes(pbkdf2HmacSha256(bytesOf(pin), p->salt, p->iterations, HashBytes), p->hash);
}

std::vector<std::string> teacherFileNames() {
    std::vector<std::string> names = {SettingsFile, MenuOptionsFile, TitlesFile};
    for (int t = 0; t < TopicCount; ++t) names.push_back(wordListFileName(t));
    for (int s = 0; s < PictureSetsChecked; ++s) names.push_back(pictureSetFileName(s));
    return names;
}

std::optional<TeacherFiles> readOnlyTeacherFiles(MenuPlatform& p) {
    for (const std::string& name : teacherFileNames())
        if (std::optional<std::string> owner = p.readOnlyBy(name)) return TeacherFiles{name, *owner};
    return std::nullopt;
}

std::string readOnlyNote(const TeacherFiles& files) {
    return trCp437Fill("Read-only: only {1} may change these", {files.owner});
}

bool teacherMayEnter(MenuKit& ui, MenuState& files) {
    MenuPlatform& p = ui.platform();
    files.load(p);
    // With read-only files the screen opens without a PIN, because it then only shows its
    // contents.
    if (files.options.teacherPin.empty() || readOnlyTeacherFiles(p)) return true;
    // A record that cannot be read keeps everyone out (the teachers' guide
    // tells the teacher how to remove it), rather than letting anyone in.
    if (!validPinRecord(files.options.teacherPin)) {
        ui.setStatus(trCp437("Locked: the PIN in menu.cfg is damaged"));
        return false;
    }
    std::string pin;
    // Leaving the prompt refuses entry at once, with no pause and no message.
    if (!ui.editText(trCp437("Teacher's PIN:"), pin, MaxPinLength, Digits, true)) return false;
    if (pinMatches(files.options.teacherPin, pin)) return true;
    p.wait(static_cast<std::int64_t>(WrongPinPauseSeconds * 1e9));  // slows guessing down
    ui.setStatus(trCp437("Wrong PIN: only the teacher may go on"));
    return false;
}

void setPin(MenuKit& ui, std::string& record) {
    std::string pin;
    if (!ui.editText(trCp437("New PIN, 4 to 12 digits (Enter: none):"), pin, MaxPinLength, Digits, true)) return;
    // An empty PIN is the way to remove the lock, so it has to be caught before validPin() would
    // refuse it as too short.
    if (pin.empty()) {
        record.clear();
        ui.setStatus(trCp437("No PIN: anyone may change the settings (after Save)"));
        return;
    }
    if (!validPin(pin)) {
        ui.setStatus(trCp437("Not changed: a PIN has 4 to 12 digits"));
        return;
    }
    std::string again;
    if (!ui.editText(trCp437("The same PIN again:"), again, MaxPinLength, Digits, true)) return;
    if (again != pin) {
        ui.setStatus(trCp437("Not changed: the two PINs differ"));
        return;
    }
    // Reached only after both entries agree; every earlier return except the removal leaves the
    // old record as it was.
    record = newPinRecord(pin);
    ui.setStatus(trCp437("PIN set: asked before Settings, Topics and clearing scores (after Save)"));
}

}  // namespace mq::menu
