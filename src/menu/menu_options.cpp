/*
 * Reads menu.cfg into MenuOptions, writes it back, and derives what a new game needs from the
 * clock and the player's name: a random start and a log file name. readMenuOptions hands the file
 * to parseMenuOptions, which returns options even when the result is Unreadable, so a caller must
 * look at both. A PIN that is damaged or cannot be read becomes a non-empty teacherPin, because an
 * empty one means that no PIN is set. logFileName only proposes a name; testing the file is left
 * to its caller.
 */
#include "menu/menu_options.h"

#include <algorithm>
#include <cstdio>

#include "menu/menu_text.h"
#include "menu/teacher_lock.h"

namespace mq::menu {

namespace {

std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return "";
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

MenuOptionsRead parseMenuOptions(const Bytes& file) {
    MenuOptionsRead r;
    // The first damaged line is reported and the file left unchanged, but the
    // lines after it are read all the same: a PIN below a damaged line still
    // locks the teacher's screens.
    auto damaged = [&](std::string message) {
        if (r.result.ok()) r.result = {ReadState::Unreadable, std::move(message)};
    };
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    std::size_t pos = 0;
    int number = 0;
    // The last line need not end in a newline: end falls back to the size, pos becomes size + 1
    // and the loop stops. An empty file, or a final newline, gives one more empty line, which is
    // skipped.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++number;
        if (line.empty() || line[0] == ';') continue;
        const auto eq = line.find('=');
        // Only the first = splits the line, so "report_folder = /a=b" keeps "/a=b" as its value.
        // Without an = the name stays empty and the line reaches the last damaged case below.
        const std::string name = trim(std::string_view(line).substr(0, eq == std::string::npos ? 0 : eq));
        const std::string value = eq == std::string::npos ? "" : trim(std::string_view(line).substr(eq + 1));
        if (eq != std::string::npos && name == "language") {
            r.options.language = value == "auto" ? "" : value;
            continue;
        }
        if (eq != std::string::npos && name == "teacher_pin") {
            // A damaged record is kept as read (DamagedPin for an empty one):
            // it matches no PIN, so the screens stay locked.
            if (!validPinRecord(value))
                damaged(trCp437Fill("{1} line {2} is not a PIN the menu wrote; it is left unchanged",
                                    {MenuOptionsFile, std::to_string(number)}));
            r.options.teacherPin = value.empty() ? DamagedPin : value;
            continue;
        }
        if (eq != std::string::npos && (name == "report_folder" || name == "log_folder")) {
            // An empty value fails this test too.
            if (!value.starts_with('/')) {
                damaged(trCp437Fill("{1} line {2} names no folder by its whole path (from /); it is left unchanged",
                                    {MenuOptionsFile, std::to_string(number)}));
                continue;
            }
            // A later report_folder replaces an earlier one, while log folders add up and an exact
            // repeat is dropped.
            if (name == "report_folder") r.options.reportFolder = value;
            else if (std::find(r.options.logFolders.begin(), r.options.logFolders.end(), value) ==
                     r.options.logFolders.end())
                r.options.logFolders.push_back(value);
            continue;
        }
        const bool known = name == "play_log" || name == "ask_name" || name == "new_order" || name == "other_names";
        // "colour = blue" passes, as the name is unknown, and sets nothing; "play_log = yes" is
        // damaged and the switch keeps the value it had.
        if (eq == std::string::npos || (known && value != "on" && value != "off")) {
            damaged(trCp437Fill("{1} line {2} is not \"name = on\" or \"name = off\"; it is left unchanged",
                                {MenuOptionsFile, std::to_string(number)}));
            continue;
        }
        if (name == "play_log") r.options.playLog = value == "on";
        else if (name == "ask_name") r.options.askName = value == "on";
        else if (name == "new_order") r.options.newOrder = value == "on";
        else if (name == "other_names") r.options.otherNames = value == "on";
    }
    return r;
}

MenuOptionsRead readMenuOptions(MenuPlatform& p) {
    Bytes file;
    switch (p.readFile(MenuOptionsFile, file)) {
        case FileStatus::Ok: return parseMenuOptions(file);
        case FileStatus::NotFound: return {{ReadState::Missing, std::string(MenuOptionsFile) + " is missing"}, {}};
        default: {
            // The system's reason, without the file's name that it starts with.
            std::string why = p.fileProblem();
            if (why.starts_with(std::string(MenuOptionsFile) + ": "))
                why.erase(0, std::string(MenuOptionsFile).size() + 2);
            // It may hold a PIN: locked until it can be read.
            MenuOptions locked;
            locked.teacherPin = DamagedPin;
            return {{ReadState::Unreadable, std::string(MenuOptionsFile) + " cannot be read" +
                                                (why.empty() ? "" : " (" + why + ")") + "; it is left unchanged"},
                    locked};
        }
    }
}

// Builds the text from the options alone: comments and unknown lines of a file read before are not
// carried over. The first three switches are written whatever their value; the other lines appear
// only where they differ from the default, which parsing gives back when they are absent.
Bytes menuOptionsBytes(const MenuOptions& o) {
    const std::string text = std::string("; The menu's own settings (the game's are in parms.dat).\n") +
                             "play_log = " + (o.playLog ? "on" : "off") + "\n" +
                             "ask_name = " + (o.askName ? "on" : "off") + "\n" +
                             "new_order = " + (o.newOrder ? "on" : "off") + "\n" +
                             (o.otherNames ? "" : "other_names = off\n") +
                             (o.reportFolder.empty() ? "" : "report_folder = " + o.reportFolder + "\n") +
                             (o.language.empty() ? "" : "language = " + o.language + "\n") +
                             (o.teacherPin.empty() ? "" : "teacher_pin = " + o.teacherPin + "\n");
    std::string folders;
    for (const std::string& f : o.logFolders) folders += "log_folder = " + f + "\n";
    const std::string all = text + folders;
    return Bytes(all.begin(), all.end());
}

std::uint32_t seedFromClock(const DateTime& now, double elapsedSeconds) {
    // Date and time become one running number, with every month taken as 31 days; the gaps do no
    // harm. 2026-03-04 gives 2026 * 12 + 3 = 24315, then 24315 * 31 + 4 = 753769.
    std::uint64_t v = static_cast<std::uint64_t>(now.year) * 12 + static_cast<std::uint64_t>(now.month);
    v = v * 31 + static_cast<std::uint64_t>(now.day);
    v = ((v * 24 + static_cast<std::uint64_t>(now.hours)) * 60 + static_cast<std::uint64_t>(now.minutes)) * 60 +
        static_cast<std::uint64_t>(now.seconds);
    // In nanoseconds the number passes 64 bits and wraps, which is well defined for unsigned
    // types. The max keeps a negative time out of the cast, where it would be undefined.
    v = v * 1'000'000'000ull + static_cast<std::uint64_t>(std::max(0.0, elapsedSeconds) * 1e9);
    // A 64-bit mix (splitmix64's finaliser), so that neighbouring times give
    // unrelated states.
    v ^= v >> 30;
    v *= 0xbf58476d1ce4e5b9ull;
    v ^= v >> 27;
    v *= 0x94d049bb133111ebull;
    v ^= v >> 31;
    // The remainder lies in 0 to RandomStates - 1; if it hits the game's own start state, the next
    // number is taken.
    std::uint32_t seed = static_cast<std::uint32_t>(v % RandomStates);
    return seed == DefaultRandomState ? seed + 1 : seed;
}

std::string fileNamePart(std::string_view name) {
    std::string out;
    // Works byte by byte, one character out for each one in, so "A. B/c" becomes "A__B_c".
    for (char c : name) {
        if (static_cast<int>(out.size()) >= MaxPlayerName) break;
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += keep ? c : '_';
    }
    return out;
}

std::string logFileName(const DateTime& when, std::string_view player, const std::vector<std::string>& taken) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", when.year, when.month, when.day, when.hours,
                  when.minutes, when.seconds);
    std::string base = stamp;
    if (!player.empty()) base += "_" + fileNamePart(player);
    std::string name = base + ".jsonl";
    // With the plain name and "-2" taken, the loop stops at "-3". It ends at "-999" even if that
    // is taken too; newLogFile tests the name and, when something is in its way, adds it to
    // `taken` and asks again.
    for (int n = 2; std::find(taken.begin(), taken.end(), name) != taken.end() && n < 1000; ++n)
        name = base + "-" + std::to_string(n) + ".jsonl";
    return std::string(LogFolder) + "/" + name;
}

}  // namespace mq::menu
