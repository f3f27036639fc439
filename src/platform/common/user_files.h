// The user's own files for the file chooser, shared by the back ends whose
// files are a real file system: where the user keeps files (the XDG user
// folders, the home folder, the game folder), a folder's listing, and one
// file read by a path the user chose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/menu_platform.h"

namespace mq {

// Documents, Pictures, Downloads and Desktop as the XDG user-dirs file names them
// (else their usual names in the home folder), the home folder, then the
// game folder; only folders that exist. `home` and `configHome` are $HOME
// and $XDG_CONFIG_HOME (either may be empty).
std::vector<UserFolder> standardUserFolders(const std::string& home, const std::string& configHome,
                                            const std::string& gameFolder);

// The same from the environment of this process.
std::vector<UserFolder> userFoldersFromEnvironment(const std::string& gameFolder);

// The folders and regular files of `path` (links followed to what they name;
// hidden names, devices, FIFOs and sockets left out), folders first, each
// group sorted by name whatever the letter case. False when the folder
// cannot be read.
bool listUserFolderAt(const std::string& path, std::vector<FolderEntry>& out);

// Reads a regular file whole as readRegularFile does (anything else refused
// before it is opened, a FIFO put in its place never holds the program),
// refused above
// `limit` bytes. `problem` says why it failed ("not a regular file", "larger
// than 16 MB", the system's reason).
FileStatus readUserFileAt(const std::string& path, std::vector<std::uint8_t>& out, std::string& problem,
                          std::size_t limit = MenuPlatform::UserFileLimit);

// `path` made absolute against the current directory, for showing it.
std::string absolutePath(const std::string& path);

}  // namespace mq
