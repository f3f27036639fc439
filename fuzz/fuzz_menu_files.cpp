// Fuzzes the readers of the small settings files that other accounts or a
// damaged disk may hand the menu: menu.cfg with its teacher's PIN record, and
// the XDG user-dirs file of the file chooser's places. Whatever they hold,
// nothing crashes, a file with a PIN line is never read as one without a
// PIN (the PIN fails closed), and what reads cleanly is written back the same.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "menu/menu_options.h"
#include "menu/teacher_lock.h"
#include "platform/common/user_files.h"

namespace {

// Whether a line of the text, trimmed as the reader trims, names the PIN.
bool hasPinLine(std::string_view text) {
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first);
        if (line.starts_with(';')) continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view name = line.substr(0, eq);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r')) name.remove_suffix(1);
        if (name == "teacher_pin") return true;
    }
    return false;
}

void menuOptions(const std::uint8_t* data, std::size_t size) {
    const mq::Bytes file(data, data + size);
    const mq::menu::MenuOptionsRead r = mq::menu::parseMenuOptions(file);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (hasPinLine(text) && r.options.teacherPin.empty()) __builtin_trap();
    const std::string& record = r.options.teacherPin;
    if (!record.empty() && mq::menu::validPinRecord(record)) {
        // A record of few rounds is checked as the menu checks a typed PIN.
        const auto first = record.find('$'), second = record.find('$', first + 1);
        if (second - first <= 4) (void)mq::menu::pinMatches(record, "4711");
    }
    if (r.result.ok() && mq::menu::parseMenuOptions(mq::menu::menuOptionsBytes(r.options)).options != r.options)
        __builtin_trap();
}

void userDirs(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        char pattern[] = "/tmp/mq-fuzz-dirs-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    std::ofstream(dir + "/user-dirs.dirs", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    for (const mq::UserFolder& f : mq::standardUserFolders(dir, dir, ""))
        if (f.path.empty()) __builtin_trap();
}

}  // namespace

// The first byte chooses the reader, the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    if (data[0] & 1) userDirs(data + 1, size - 1);
    else menuOptions(data + 1, size - 1);
    return 0;
}
