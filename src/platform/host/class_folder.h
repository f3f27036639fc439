// A class folder shared by a teacher and her pupils, each with an account of
// their own, and the mode rules it rests on, in one place:
//
//   the folder         the teacher's, the class's group, 2750: pupils read,
//                      and cannot add, remove or rename anything in it
//   her files          settings, menu.cfg, titles, word lists, pictures:
//                      the teacher's, the group's, 0640
//   his.txt            the teacher's, the group's, 0660: the one file pupils
//                      write, in place, under the lock
//   his.lck            the teacher's, the group's, 0640 (a lock needs only
//                      read permission)
//   logs/              the teacher's, the group's, 3770 (sticky, setgid): a
//                      pupil adds his own play logs (0640: the teacher, a
//                      member of the group, reads them) and cannot change or
//                      remove another's
//
// Other folders keep working as before; classFolderProblems() says in plain
// words what in one is unsafe and how to mend it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace mq {

inline const char* const ScoreFile = "his.txt";
inline const char* const ScoreLockFile = "his.lck";
inline const char* const DropFolder = "logs";

constexpr mode_t ClassFolderMode = 02750;
constexpr mode_t TeacherFileMode = 0640;
constexpr mode_t ScoreFileMode = 0660;
constexpr mode_t ScoreLockMode = 0640;
constexpr mode_t DropFolderMode = 03770;
constexpr mode_t DroppedFileMode = 0640;

// Whether an account other than this one (root aside) may add, remove or
// rename entries of a folder with this status: its group or everyone may
// write it, or another account owns it. Files of such a folder are opened
// without following links.
bool othersMayChange(const struct stat& folder);
bool othersMayChange(const std::string& folder);

// A drop folder: group-writable with the sticky bit, so each account may
// remove or rename only its own entries. What an account adds to one stays
// its own (the group may read it, never write it).
bool isDropFolder(const struct stat& folder);

}  // namespace mq
