// The files of the game folder, as the game reads and writes them, and the
// high-score table's lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mq {

// NotFound: no file of that name. Unreadable: it exists but cannot be read.
// ReadOnly: it exists without write permission and is not replaced.
enum class FileStatus { Ok, NotFound, CannotCreate, DiskFull, Unreadable, ReadOnly };

class GameFiles {
public:
    virtual ~GameFiles() = default;

    // Names match whatever their letter case.
    virtual FileStatus readFile(const std::string& name, std::vector<std::uint8_t>& out) = 0;
    // Replaces the file as a whole (never leaves a half-written file behind).
    virtual FileStatus writeFile(const std::string& name, const std::vector<std::uint8_t>& data) = 0;
    // Opening `name` for writing: creates what the later writeFile of the
    // same name needs (its temporary file), so that a file that cannot be
    // created is known at the open. Platforms that keep files in memory have
    // nothing to prepare.
    virtual FileStatus prepareWrite(const std::string&) { return FileStatus::Ok; }
    // The system's reason for the last failed file operation
    // ("his.txt: Permission denied"); "" when there is none to tell.
    virtual std::string fileProblem() { return ""; }
    // An advisory lock that keeps other games of the same folder out while
    // the high-score table is read again, changed and saved. false when it
    // could not be had within a short wait (the reason in fileProblem()):
    // the table is then left as it is.
    virtual bool lockScores() { return true; }
    virtual void unlockScores() {}
};

}  // namespace mq
