// Folders inside the game directory (the play logs in "logs"), shared by the
// desktop, headless and browser back ends.
#pragma once

#include <string>
#include <vector>

#include "platform/game_files.h"

namespace mq {

// A folder name the game directory may hold: not empty, no path separator,
// no leading dot (so never "." or "..").
bool isFolderName(const std::string& folder);

// The names of the regular files of the folder at `path` (no hidden ones),
// sorted; their contents are not read. NotFound when there is no folder;
// Unreadable, with the system's reason in `why`, when it cannot be listed;
// none, and Ok, for a drop folder this account may add to but not list.
FileStatus listRegularFiles(const std::string& path, std::vector<std::string>& names, std::string& why);

// Makes DIR/FOLDER unless it exists, with the game folder's sharing; false
// with errno set when it cannot be made (ENOTDIR: something else has the name).
bool makeFolderIn(const std::string& dir, const std::string& folder);

}  // namespace mq
