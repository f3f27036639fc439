// The administrator's side of the class folder: making its layout (native
// programs only: it needs the system's accounts and groups).
#include "platform/host/class_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace mq {

namespace {

std::string lower(std::string s) {
    // The cast keeps bytes above 127 from reaching tolower() as negative values, for which it is
    // undefined.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The entries of a folder (no "." and ".."), each with its own status (links not followed).
std::vector<std::pair<std::string, struct stat>> entries(const std::string& path) {
    std::vector<std::pair<std::string, struct stat>> out;
    DIR* d = ::opendir(path.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::lstat((path + "/" + name).c_str(), &st) == 0) out.emplace_back(name, st);
    }
    ::closedir(d);
    return out;
}

// An empty score table: five entries without initials, each of 0 points.
constexpr std::string_view EmptyScoreTable = "\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\x1a";

}  // namespace

// Returns "" on success, otherwise the first failure in words. The accounts are checked before
// anything is changed, but a later failure leaves the earlier steps in place. It may be run again
// on an existing folder: what is there is kept, and owners and modes are set anew.
std::string makeClassFolder(const std::string& path, const std::string& groupName, const std::string& teacherName) {
    if (::geteuid() != 0) return "only root can give the folder to the teacher and the class";
    const group* g = ::getgrnam(groupName.c_str());
    if (!g) return "there is no group " + groupName;
    const gid_t gid = g->gr_gid;
    const passwd* t = ::getpwnam(teacherName.c_str());
    if (!t) return "there is no account " + teacherName;
    const uid_t uid = t->pw_uid;
    // The teacher reads the pupils' play logs through the group.
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // When the array is too small the call fails and leaves the number needed in count: with 80
    // groups the 64 slots do not suffice, and the second call gets 80.
    if (::getgrouplist(teacherName.c_str(), t->pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        ::getgrouplist(teacherName.c_str(), t->pw_gid, groups.data(), &count);
    }
    // Cut to the groups really filled in, as the unused slots hold 0 and would pass for membership
    // of group 0.
    groups.resize(static_cast<std::size_t>(std::max(count, 0)));
    if (std::find(groups.begin(), groups.end(), gid) == groups.end())
        return teacherName + " is not a member of " + groupName + " (usermod -a -G " + groupName + " " + teacherName +
               "): she could not read her pupils' play logs";

    // Mode 0700 keeps everyone else out until give() has set the owner and the final mode.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return path + ": " + std::strerror(errno);
    // Every change through a descriptor opened without following a link.
    auto give = [&](const std::string& p, bool folder, uid_t owner, mode_t mode) -> std::string {
        // O_NONBLOCK keeps the open from hanging on a named pipe that lies under the name of a
        // file.
        const int fd = ::open(p.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY | O_NONBLOCK) | O_NOFOLLOW |
                                             O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return p + ": " + (errno == ELOOP ? std::string("a link") : std::strerror(errno));
        struct stat st {};
        std::string why;
        // Type, owner and mode all go through the one descriptor, so a name swapped in the
        // meantime cannot redirect them. The mode comes last because a change of owner may clear
        // the setgid bit.
        if (::fstat(fd, &st) != 0) why = std::strerror(errno);
        else if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
            why = folder ? "not a folder" : "not a regular file";
        else if (::fchown(fd, owner, gid) != 0 || ::fchmod(fd, mode) != 0) why = std::strerror(errno);
        ::close(fd);
        return why.empty() ? "" : p + ": " + why;
    };
    if (std::string why = give(path, true, uid, ClassFolderMode); !why.empty()) return why;
    auto make = [&](const std::string& name, std::string_view content) -> std::string {
        const std::string p = path + "/" + name;
        // O_EXCL leaves an existing file untouched, so a second run does not wipe the scores;
        // EEXIST therefore counts as success.
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return errno == EEXIST ? "" : p + ": " + std::strerror(errno);
        const bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
        ::close(fd);
        return ok ? "" : p + ": " + std::strerror(errno);
    };
    // Score file, lock and logs folder are made before the loop below, which finds them among the
    // entries and gives them their owners and modes.
    if (std::string why = make(ScoreFile, EmptyScoreTable); !why.empty()) return why;
    if (std::string why = make(ScoreLockFile, ""); !why.empty()) return why;
    const std::string logs = path + "/" + DropFolder;
    if (::mkdir(logs.c_str(), 0700) != 0 && errno != EEXIST) return logs + ": " + std::strerror(errno);
    for (const auto& [name, st] : entries(path)) {
        const std::string n = lower(name);
        const std::string p = path + "/" + name;
        std::string why;
        if (n == DropFolder && S_ISDIR(st.st_mode)) {
            // The setgid bit in this mode lets logs added later take the class's group, through
            // which the teacher reads them.
            why = give(p, true, uid, DropFolderMode);
            // Each play log stays its pupil's (so only he may remove it), the group may read it.
            for (const auto& [log, lst] : entries(p))
                if (why.empty() && S_ISREG(lst.st_mode)) why = give(p + "/" + log, false, lst.st_uid, DroppedFileMode);
        } else if (n == ScoreFile && S_ISREG(st.st_mode)) {
            why = give(p, false, uid, ScoreFileMode);
        } else if (n == ScoreLockFile) {
            // Anything else at the lock's name keeps every score from being saved.
            if (!S_ISREG(st.st_mode) && ::unlink(p.c_str()) == 0) why = make(ScoreLockFile, "");
            // A folder under the lock's name cannot be unlinked; it reaches this call and is
            // reported as not a regular file.
            if (why.empty()) why = give(p, false, uid, ScoreLockMode);
        } else if (S_ISREG(st.st_mode)) {
            // Regular files of other names become the teacher's, whoever owned them. A picture
            // folder or a link to a word list matches no branch and stays as it is.
            why = give(p, false, uid, TeacherFileMode);
        }
        // The first failure ends the loop, and the entries after it keep their old owners and
        // modes.
        if (!why.empty()) return why;
    }
    return "";
}

}  // namespace mq
