// What the menu needs of the system for a class's term: who plays (the
// account and whether the game folder is a class's), play logs read from a
// folder outside the game folder, and reports that only the teacher may read.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/menu_platform.h"

namespace mq {

// The account this process runs as, from the system's account database.
Account accountOfThisProcess();

// Whether `folder` is a class folder shared by the pupils' accounts: one its
// group may write, another account's, or one whose "logs" is a drop folder.
bool isClassFolder(const std::string& folder);

// A teacher's file `path` of the class folder `folder`: whether the class
// may change it (nothing unless it is this account's regular file in a class
// folder), and the modes that give or take back that right: the file the
// group's to read (and write), as the class folder's layout has them.
std::optional<bool> classMayChangeAt(const std::string& folder, const std::string& path);
FileStatus letClassChangeAt(const std::string& folder, const std::string& path, bool change, std::string& problem);

// The folder the teacher's reports go to by default: "mazequiz-reports" in
// her Documents folder (else her home folder); "" without a home folder.
std::string defaultReportFolder(const std::vector<UserFolder>& places);

// Writes `data` to `path` whole (atomically), as a file only this account
// may read and write (0600). A missing folder is made, only for this
// account (0700); an existing file is made private first. The system's
// reason in `problem` when it fails.
FileStatus writePrivateFileAt(const std::string& path, const std::vector<std::uint8_t>& data, std::string& problem);

}  // namespace mq
