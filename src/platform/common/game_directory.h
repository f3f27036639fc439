// Files of the game directory, shared by the desktop and headless back ends:
// names are matched whatever their letter case, and every write replaces the
// file atomically (temporary file, flush, sync, rename, sync the directory),
// so an interrupted write leaves the old file or the new one, never a mix.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_files.h"

namespace mq {

// Replaces one file atomically. begin() creates the temporary file beside it
// ("<name>.tmp<pid>.<random>", created exclusively, never through a link) and
// refuses a file without write permission; commit() writes, syncs and renames
// it into place with the old file's mode and, where the system allows, its
// owner. Whatever fails, only the temporary file this object created is
// removed. errorNumber() tells why the last step failed.
class AtomicWrite {
public:
    AtomicWrite() = default;
    AtomicWrite(const AtomicWrite&) = delete;
    AtomicWrite& operator=(const AtomicWrite&) = delete;
    ~AtomicWrite() { abandon(); }

    FileStatus begin(const std::string& path);
    FileStatus commit(const std::vector<std::uint8_t>& data);
    // commit() in two steps: the data written and synced in the temporary
    // file, then the rename, so something else can be done in between.
    FileStatus stage(const std::vector<std::uint8_t>& data);
    FileStatus commit();
    void abandon();  // removes the temporary file of a begun write
    int errorNumber() const { return error_; }

private:
    FileStatus failed(int error);

    std::string path_, temp_, dir_;
    int fd_ = -1;
    bool staged_ = false;
    int error_ = 0;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

// Writes `data` to `path` atomically; false with errno set on failure.
bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& data);

// Reads the regular file at `path` piece by piece, so a file of any size
// takes little memory. A folder, a FIFO or a device is refused without
// waiting on it. Unreadable comes with the system's reason in `why`.
FileStatus readRegularFile(const std::string& path, const std::function<void(std::string_view)>& piece,
                           std::string& why);

class GameDirectory;

// The native file of a program name: "UTILITY.EXE" is found as the file itself
// or, for a program built for this system, as "utility" without extension.
std::optional<std::string> findProgram(const GameDirectory& dir, const std::string& name);

// The folder of the running program's own file, links resolved (the
// package's programs folder, or the build's): the programs it hands over to
// are the ones installed there. "" when the system does not tell.
std::string runningProgramFolder();

// "utility" for "UTILITY.EXE": the name a program is installed under.
std::string nativeProgramName(const std::string& name);

class GameDirectory {
public:
    explicit GameDirectory(std::string path = ".") : path_(std::move(path)) {}
    ~GameDirectory();
    GameDirectory(const GameDirectory&) = delete;
    GameDirectory& operator=(const GameDirectory&) = delete;

    // The path of the existing regular file whose name matches `name` ignoring case.
    std::optional<std::string> find(const std::string& name) const;
    // NotFound only when no file of that name exists; a file that exists but
    // cannot be read (no permission, not a regular file, an I/O error) is
    // Unreadable, with the reason in problem().
    FileStatus read(const std::string& name, std::vector<std::uint8_t>& out);
    // A folder of the game directory: the names of its regular files, and
    // one of them read piece by piece (Unreadable with the reason in problem()).
    FileStatus listFolder(const std::string& folder, std::vector<std::string>& names);
    FileStatus readFolderFile(const std::string& folder, const std::string& name,
                              const std::function<void(std::string_view)>& piece);
    // Creates the temporary file of a write of `name` now, so that a file
    // that cannot be created is known before its data is ready.
    FileStatus prepare(const std::string& name);
    // Replaces `name` with `data` (using the prepared temporary file, if any).
    // The score table of a folder this account may not write, while the
    // table is its to write (a class folder's layout), is written in place.
    FileStatus write(const std::string& name, const std::vector<std::uint8_t>& data);
    // The advisory lock of the high-score table ("his.lck", flock): held
    // while a game reads the table again, inserts its entry and saves it.
    // Tried again for a short while (setLockWait, 5 s unless set); false,
    // with the reason in problem(), when it cannot be opened or taken.
    bool lockScores();
    void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }
    // MenuPlatform::checkNewFile: makes `folder` when it is missing, then makes
    // `name` there, writes a byte and removes it again.
    FileStatus checkNewFile(const std::string& folder, const std::string& name, bool& taken);
    void unlockScores();
    // When `name` exists and this user may not write it: the user name of
    // its owner (the number when the system knows no name); else nothing.
    std::optional<std::string> readOnlyBy(const std::string& name) const;
    // The system's reason for the last failure, "his.txt: Permission denied".
    const std::string& problem() const { return problem_; }
    const std::string& path() const { return path_; }

private:
    FileStatus noteFailure(const std::string& name, const AtomicWrite& w, FileStatus status);
    FileStatus writeInPlace(const std::string& name, const std::vector<std::uint8_t>& data);

    std::string path_;
    std::string problem_;
    std::unique_ptr<AtomicWrite> pending_;
    std::string pendingName_;
    int inPlaceFd_ = -1;  // the score table prepared to be written in place
    int lockFd_ = -1;
    std::chrono::milliseconds lockWait_{5000};
};

}  // namespace mq
