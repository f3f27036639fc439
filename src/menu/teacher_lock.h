// What keeps pupils out of the teacher's screens (Settings, Topics, clearing
// the high scores). In a class folder whose teacher's files are read-only to
// the pupils, the file permissions lock them, and the menu shows them
// read-only, naming who may change them. On a PC where everyone uses one
// account, a teacher's PIN set in the menu is asked before them; it is kept
// in menu.cfg only as a salted PBKDF2-HMAC-SHA256 hash.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include <string_view>

#include "menu/menu_kit.h"
#include "menu/menu_state.h"

namespace mq::menu {

constexpr std::uint32_t PinIterations = 600'000;
constexpr int MinPinLength = 4;
constexpr int MaxPinLength = 12;

// "pbkdf2-sha256$ITERATIONS$SALT$HASH", salt and hash in hexadecimal.
std::string pinRecord(std::string_view pin, std::span<const std::uint8_t> salt, std::uint32_t iterations);
// The record of `pin` under a new random salt of 16 bytes.
std::string newPinRecord(std::string_view pin);
bool validPinRecord(std::string_view record);
// False for a malformed record. The hashes are compared in constant time.
bool pinMatches(std::string_view record, std::string_view pin);

// The first of the teacher's files (settings, menu.cfg, titles, word lists,
// picture sets) that this user may not change, and its owner.
struct TeacherFiles {
    std::string file;
    std::string owner;
};
std::optional<TeacherFiles> readOnlyTeacherFiles(MenuPlatform& p);
// Those files' names, as the game folder may hold them.
std::vector<std::string> teacherFileNames();
// "Read-only: only anna may change these"
std::string readOnlyNote(const TeacherFiles& files);

// Before a teacher's screen: true when it may open. With a PIN set (and the
// teacher's files writable), asks for it; a wrong PIN says so after a pause.
bool teacherMayEnter(MenuKit& ui, MenuState& files);

// The Settings line that sets, changes or removes the PIN (the record goes
// into `record`, "" for none; saved with the settings).
void setPin(MenuKit& ui, std::string& record);

}  // namespace mq::menu
