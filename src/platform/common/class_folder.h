// A class folder shared by a teacher and her pupils, each with an account of
// their own, and the mode rules it rests on, in one place:
//
//   the folder         the teacher's, the class's group, 2750: pupils read,
//                      and cannot add, remove or rename anything in it;
//                      no other account may enter it
//   her files          settings, menu.cfg, titles, word lists, pictures:
//                      the teacher's, the class's group, 0640
//   his.txt            the teacher's, the class's group, 0660: the one file
//                      pupils write, in place, under the lock
//   his.lck            the teacher's, the class's group, 0640 (a lock needs
//                      only read permission)
//   logs/              the teacher's, a group only she is in (her own), 3733
//                      (sticky, set-group-ID, others may add but not list):
//                      a pupil, reaching it through the folder, adds his own
//                      play logs and cannot list, change or remove another's
//   logs/*.jsonl       the pupil's, the teacher's group, 0640: read by the
//                      teacher and by the pupil who played, by nobody else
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
constexpr mode_t DropFolderMode = 03733;
constexpr mode_t DroppedFileMode = 0640;

// Whether an account other than this one (root aside) may add, remove or
// rename entries of a folder with this status: its group or everyone may
// write it, or another account owns it. Files of such a folder are opened
// without following links.
bool othersMayChange(const struct stat& folder);
bool othersMayChange(const std::string& folder);

// A drop folder: group-writable with the sticky bit, so each account may
// remove or rename only its own entries. What an account adds to one stays
// its own: the folder's group may read it, nobody else may read or write it.
bool isDropFolder(const struct stat& folder);

// Whether `name` is one of the teacher's files (the settings, menu.cfg, the
// titles, word lists, mazes and picture sets), whatever its letter case.
bool isTeacherFileName(const std::string& name);

// What in the class folder at `path` lets one account harm another, each in
// plain words ("pupils can replace the teacher's word lists: the folder is
// group-writable without the sticky bit", "title3.txt belongs to pupil ben");
// nothing for a folder in the layout above or one no other account may
// change (a player's own). The teacher is the folder's owner.
std::vector<std::string> classFolderProblems(const std::string& path);

// classFolderProblems() for the account that owns the folder or its
// settings (parms.dat), the teacher; nothing for any other account.
std::vector<std::string> problemsForTheTeacher(const std::string& path);

// Makes the layout above at `path` (made when it is missing; its files are
// kept) for the teacher account `teacher`, the class's group `group` and the
// teacher's own group `teacherGroup` ("": her primary group), which no other
// account may be in: the folder and every file of it become the teacher's,
// the play logs stay their pupils' but readable to the teacher alone, and
// the score table (an empty one) and its lock are made when missing. An
// earlier layout (logs/ the class's) is converted. Run as root; never
// follows a link. "" when done, else the reason.
std::string makeClassFolder(const std::string& path, const std::string& group, const std::string& teacher,
                            const std::string& teacherGroup = "");

}  // namespace mq
