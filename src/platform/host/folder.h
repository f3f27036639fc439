// Folders inside the game directory (the play logs in "logs"), shared by the
// desktop and headless back ends.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace mq {

// A folder name the game directory may hold: not empty, no path separator,
// no leading dot (so never "." or "..").
bool isFolderName(const std::string& folder);

// Every regular file of DIR/FOLDER, sorted by name; empty when the folder is
// missing, unreadable or its name is not a folder name.
std::vector<FolderFile> readFolderFiles(const std::string& dir, const std::string& folder);

// Makes DIR/FOLDER unless it exists; false when it cannot be made.
bool makeFolderIn(const std::string& dir, const std::string& folder);

}  // namespace mq
