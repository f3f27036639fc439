// The class folder's check and the making of its layout, for the native
// programs only (they need the system's accounts and groups).
#include "platform/common/class_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

namespace mq {

namespace {

// The cast to unsigned char matters for names with bytes above 127 (UTF-8 letters): tolower() is
// undefined for negative values other than EOF.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// True for prefix, at least one digit, then suffix. With "title" and ".txt", "title3.txt" has 10
// characters against 9, so "3" is cut out and tested; "title.txt" has exactly 9 and fails at the
// size test, which also keeps the substr() length from wrapping around. The comparison is exact,
// so callers pass a lower-case name.
bool numbered(const std::string& name, const std::string& prefix, const std::string& suffix) {
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return digits.find_first_not_of("0123456789") == std::string::npos;
}

// A user ID without an entry in the account database, such as that of a removed account, is shown
// as its number, so a message can still name the owner.
std::string accountName(uid_t uid) {
    if (const passwd* p = ::getpwuid(uid); p && p->pw_name) return p->pw_name;
    return std::to_string(uid);
}

// The entries of a folder (no "." and ".."), each with its own status (links not followed).
std::vector<std::pair<std::string, struct stat>> entries(const std::string& path) {
    std::vector<std::pair<std::string, struct stat>> out;
    DIR* d = ::opendir(path.c_str());
    // A folder that cannot be opened looks the same as an empty one to the callers.
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // An entry that is gone, or cannot be looked at, by the time of lstat() is left out.
        if (::lstat((path + "/" + name).c_str(), &st) == 0) out.emplace_back(name, st);
    }
    ::closedir(d);
    // readdir() gives no fixed order; sorting keeps the messages in the same order from run to run
    // and makes the "first" log named in them the first by name.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// Whether no account but `uid` is in the group: none has it as its primary
// group or is listed as a member (the account itself need not be in it).
bool groupOfOne(gid_t gid, uid_t uid) {
    const group* g = ::getgrgid(gid);
    const passwd* p = ::getpwuid(uid);
    // An unknown group or account counts as "not alone", so a failed lookup leads to a report or a
    // refusal, not to silence.
    if (!g || !p || !p->pw_name) return false;
    // Copied, since the walk with getpwent() below may reuse the storage that p points to.
    const std::string owner = p->pw_name;
    for (char** m = g->gr_mem; m && *m; ++m)
        if (owner != *m) return false;
    bool alone = true;
    ::setpwent();
    // The group's member list usually does not name accounts that have the group as their primary
    // one, so the whole account database is read for them. This is the costly part, and the reason
    // for the cache in classFolderProblems().
    while (const passwd* other = ::getpwent())
        if (other->pw_gid == gid && other->pw_uid != uid) {
            alone = false;
            break;
        }
    ::endpwent();
    return alone;
}

// Whether the account is in the group, as its primary group or another.
bool memberOf(const std::string& account, gid_t primary, gid_t gid) {
    // Room for 64 groups to begin with. When that is too little, getgrouplist() returns -1 and
    // leaves the needed number in count, and the second call has a list of that size.
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(account.c_str(), primary, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        ::getgrouplist(account.c_str(), primary, groups.data(), &count);
    }
    // Cuts off the slots that were not filled: they hold 0 and would otherwise make every account
    // look like a member of group 0.
    groups.resize(static_cast<std::size_t>(std::max(count, 0)));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

std::string nameOfGroup(gid_t gid) {
    if (const group* g = ::getgrgid(gid); g && g->gr_name) return g->gr_name;
    return std::to_string(gid);
}

// An empty score table: five entries without initials, each of 0 points.
constexpr std::string_view EmptyScoreTable = "\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\x1a";

}  // namespace

// Works on the lower-case name, so "Title3.TXT" and "SET12.DAT" count as well as the usual
// spellings.
bool isTeacherFileName(const std::string& name) {
    const std::string n = lower(name);
    return n == "parms.dat" || n == "menu.cfg" || n == "titles.txt" || n == "mz.dat" || numbered(n, "title", ".txt") ||
           numbered(n, "set", ".dat");
}

std::vector<std::string> classFolderProblems(const std::string& path) {
    std::vector<std::string> problems;
    struct stat dir {};
    if (::stat(path.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) {
        problems.push_back(path + " is not a folder that can be read");
        return problems;
    }
    // The caller's own folder, writable by nobody else, needs no check: 0755 ends here. The
    // set-group-ID bit marks a folder meant for a class, so 02750 goes on to the checks of its
    // files although no other account can change the folder itself.
    if (!othersMayChange(dir) && dir.st_uid == ::geteuid() && !(dir.st_mode & S_ISGID)) return problems;
    // A player's own folder whose group is the player's own (a umask of 002).
    if (!(dir.st_mode & S_IWOTH) && groupOfOne(dir.st_gid, dir.st_uid)) return problems;
    const uid_t teacher = dir.st_uid;
    // Another account than the teacher (and root) owns a file she relies on.
    auto foreign = [&](const struct stat& st) { return st.st_uid != teacher && st.st_uid != 0; };
    // Only the widest opening is told: 0777 gives the first message alone, 0770 the second, 01770
    // the third, and 02750 none.
    if (dir.st_mode & S_IWOTH)
        problems.push_back("every account can replace the teacher's files: the folder is writable by all");
    else if ((dir.st_mode & S_IWGRP) && !(dir.st_mode & S_ISVTX))
        problems.push_back(
            "pupils can replace the teacher's word lists: the folder is group-writable without the "
            "sticky bit");
    else if (dir.st_mode & S_IWGRP)
        problems.push_back(
            "pupils can add files beside the teacher's (a word list under another spelling of its "
            "name): the folder is group-writable");
    for (const auto& [name, st] : entries(path)) {
        const std::string n = lower(name);
        const bool teachers = isTeacherFileName(name);
        const bool scores = n == ScoreFile, lock = n == ScoreLockFile;
        // Other files are passed over without a message, whoever owns them.
        if (!teachers && !scores && !lock && n != DropFolder) continue;
        if (n == DropFolder) {
            // The status comes from lstat(), so a link named logs ends here too, even when it
            // points to a folder.
            if (!S_ISDIR(st.st_mode)) {
                problems.push_back(name + " is not a folder: no play log can be written");
                continue;
            }
            if (foreign(st)) problems.push_back(name + " belongs to pupil " + accountName(st.st_uid));
            if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
                problems.push_back("pupils can remove or replace each other's play logs: " + name +
                                   " is group-writable without the sticky bit");
            // The logs take the folder's group (set-group-ID): one only the
            // teacher is in, so that she reads them and no pupil does.
            std::map<gid_t, bool> ofTeacher;  // groupOfOne() reads every account: once a group
            auto teachers = [&](gid_t gid) {
                // try_emplace() adds the group with a placeholder only when it is new, and `added`
                // then triggers the one real lookup; later logs of the same group read the stored
                // answer.
                const auto [at, added] = ofTeacher.try_emplace(gid, false);
                if (added) at->second = groupOfOne(gid, teacher);
                return at->second;
            };
            const bool teachersGroup = teachers(st.st_gid);
            // One message at most from this chain, as each test matters only once the one before
            // it passes: the group must be the teacher's alone, then logs must inherit it, then
            // she must be in it herself, which groupOfOne() does not check.
            if (!teachersGroup)
                problems.push_back("pupils can read each other's play logs: " + name + " gives each log its group " +
                                   nameOfGroup(st.st_gid) + ", which other accounts than the teacher are in");
            else if (!(st.st_mode & S_ISGID))
                problems.push_back("the teacher cannot read every play log: " + name +
                                   " is not set-group-ID, so each log takes its pupil's group");
            else if (const passwd* t = ::getpwuid(teacher);
                     t && t->pw_name && !memberOf(t->pw_name, t->pw_gid, st.st_gid))
                problems.push_back("the teacher cannot read the play logs: she is not in " + name + "'s group " +
                                   nameOfGroup(st.st_gid));
            if (st.st_mode & S_IROTH)
                problems.push_back("pupils can see whose play logs there are: " + name + " is readable by all");
            // Write permission for all on the drop folder is part of the layout (03733) and
            // harmless while the outer folder keeps others out: inside 02750 nothing is told,
            // inside 02755 it is.
            if ((st.st_mode & S_IWOTH) && (dir.st_mode & S_IXOTH))
                problems.push_back("every account can add play logs: the folder may be entered by all and " + name +
                                   " written by all");
            int shared = 0, readable = 0;
            std::string first, firstReadable;
            for (const auto& [log, lst] : entries(path + "/" + name)) {
                if (!S_ISREG(lst.st_mode)) continue;
                // The count goes up only for a log with a write bit, and the name is kept when the
                // count was still 0. Three such logs give the first name "and 2 more are".
                if ((lst.st_mode & (S_IWGRP | S_IWOTH)) && shared++ == 0) first = log;
                // A log keeps the group it was made with, which can differ from the folder's
                // present one, so each log's own group is looked up.
                const bool others = (lst.st_mode & S_IROTH) || ((lst.st_mode & S_IRGRP) && !teachers(lst.st_gid));
                if (others && readable++ == 0) firstReadable = log;
            }
            if (shared > 0)
                problems.push_back("pupils can change each other's play logs: " + name + "/" + first +
                                   (shared > 1 ? " and " + std::to_string(shared - 1) + " more are" : " is") +
                                   " group-writable");
            // Told once with the folder's group above when that is the cause.
            if (readable > 0 && teachersGroup)
                problems.push_back("pupils can read each other's play logs: " + name + "/" + firstReadable +
                                   (readable > 1 ? " and " + std::to_string(readable - 1) + " more are" : " is") +
                                   " readable by other accounts than the teacher and its pupil");
            continue;
        }
        // Tested before the regular-file check, which a link would fail too, so that the message
        // names the real cause.
        if (S_ISLNK(st.st_mode)) {
            problems.push_back(name + " is a link, which the programs do not follow here");
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            problems.push_back(name + " is not a regular file" +
                               (scores || lock ? std::string(": no score can be saved") : std::string()));
            continue;
        }
        if (foreign(st)) problems.push_back(name + " belongs to pupil " + accountName(st.st_uid));
        // Group write is a problem only for the teacher's files: his.txt is meant to be 0660,
        // since pupils write their scores into it.
        if (st.st_mode & S_IWOTH) problems.push_back("every account can change " + name + ": it is writable by all");
        else if (teachers && (st.st_mode & S_IWGRP))
            problems.push_back("pupils can change " + name + ": it is group-writable");
    }
    return problems;
}

// Owning a regular parms.dat in the folder, in any letter case, makes the account the teacher even
// when the folder belongs to another. A folder that cannot be looked at gives no message here,
// unlike in classFolderProblems().
std::vector<std::string> problemsForTheTeacher(const std::string& path) {
    struct stat dir {};
    if (::stat(path.c_str(), &dir) != 0) return {};
    const uid_t me = ::geteuid();
    bool teacher = dir.st_uid == me;
    for (const auto& [name, st] : entries(path))
        if (lower(name) == "parms.dat" && S_ISREG(st.st_mode) && st.st_uid == me) teacher = true;
    return teacher ? classFolderProblems(path) : std::vector<std::string>{};
}

// Accounts and groups are checked before anything is changed. Then the folder gets its owner and
// mode, missing entries are made, and one pass over the entries sets theirs. The first failure
// ends the work and leaves the finished steps in place; entries that already exist are accepted,
// so it can be run again.
std::string makeClassFolder(const std::string& path, const std::string& groupName, const std::string& teacherName,
                            const std::string& teacherGroupName) {
    if (::geteuid() != 0) return "only root can give the folder to the teacher and the class";
    const group* g = ::getgrnam(groupName.c_str());
    if (!g) return "there is no group " + groupName;
    // The numbers are copied at once, because later lookups may reuse the storage behind g and t.
    const gid_t gid = g->gr_gid;
    const passwd* t = ::getpwnam(teacherName.c_str());
    if (!t) return "there is no account " + teacherName;
    const uid_t uid = t->pw_uid;
    const gid_t primary = t->pw_gid;
    // The play logs' group: the teacher reads them through it, no pupil may be in it.
    gid_t logGid = primary;
    if (!teacherGroupName.empty()) {
        const group* tg = ::getgrnam(teacherGroupName.c_str());
        if (!tg) return "there is no group " + teacherGroupName;
        logGid = tg->gr_gid;
    }
    const std::string logGroup = teacherGroupName.empty() ? nameOfGroup(logGid) : teacherGroupName;
    // The class's group is refused outright, even while no pupil has been put in it yet and
    // groupOfOne() would accept it.
    if (logGid == gid || !groupOfOne(logGid, uid)) {
        const std::string which = teacherGroupName.empty() ? teacherName + "'s own group " : "the group ";
        return which + logGroup + " has other accounts in it, who could read the pupils' play logs: give " +
               "--teacher-group a group only " + teacherName + " is in (groupadd GROUP; usermod -a -G GROUP " +
               teacherName + ")";
    }
    // groupOfOne() also accepts a group with nobody in it, so the teacher's membership is tested
    // separately.
    if (!memberOf(teacherName, primary, logGid))
        return teacherName + " is not a member of " + logGroup + " (usermod -a -G " + logGroup + " " + teacherName +
               "): she could not read her pupils' play logs";

    // Made with 0700, so that nobody else can enter before give() sets the final owner and mode.
    // An existing file of this name also yields EEXIST; give() then refuses it.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return path + ": " + std::strerror(errno);
    // Every change through a descriptor opened without following a link.
    auto give = [&](const std::string& p, bool folder, uid_t owner, gid_t group, mode_t mode) -> std::string {
        // O_NONBLOCK keeps the open from hanging on a named pipe, and O_NOFOLLOW turns a link into
        // the error ELOOP.
        const int fd = ::open(
            p.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY | O_NONBLOCK) | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return p + ": " + (errno == ELOOP ? std::string("a link") : std::strerror(errno));
        struct stat st {};
        std::string why;
        // The type is checked on the open descriptor, so it is the same file that is changed
        // afterwards, whatever happens to the name. The owner is set before the mode because a
        // change of owner may clear the set-group-ID bit.
        if (::fstat(fd, &st) != 0) why = std::strerror(errno);
        else if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
            why = folder ? "not a folder" : "not a regular file";
        else if (::fchown(fd, owner, group) != 0 || ::fchmod(fd, mode) != 0) why = std::strerror(errno);
        ::close(fd);
        // The reason was turned into text before close(), which could change errno.
        return why.empty() ? "" : p + ": " + why;
    };
    // Comes before the files: once the folder is 02750, pupils can no longer add or rename entries
    // while they are worked on.
    if (std::string why = give(path, true, uid, gid, ClassFolderMode); !why.empty()) return why;
    auto make = [&](const std::string& name, std::string_view content) -> std::string {
        const std::string p = path + "/" + name;
        // O_EXCL makes only a new file. Anything already at the name, even a link, gives EEXIST
        // and counts as done, so an existing score table keeps its contents. The mode stays 0600
        // until the pass over the entries sets the final one.
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return errno == EEXIST ? "" : p + ": " + std::strerror(errno);
        const bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
        ::close(fd);
        return ok ? "" : p + ": " + std::strerror(errno);
    };
    if (std::string why = make(ScoreFile, EmptyScoreTable); !why.empty()) return why;
    if (std::string why = make(ScoreLockFile, ""); !why.empty()) return why;
    const std::string logs = path + "/" + DropFolder;
    if (::mkdir(logs.c_str(), 0700) != 0 && errno != EEXIST) return logs + ": " + std::strerror(errno);
    // Listed only now, so that the score table, the lock and the drop folder just made are in the
    // list and get their owners and modes too.
    for (const auto& [name, st] : entries(path)) {
        const std::string n = lower(name);
        const std::string p = path + "/" + name;
        std::string why;
        if (n == DropFolder && S_ISDIR(st.st_mode)) {
            // The folder first, so that a log added meanwhile takes the new
            // group; then each play log: it stays its pupil's (so only he may
            // remove it), the teacher's group reads it.
            why = give(p, true, uid, logGid, DropFolderMode);
            // Each log is given the owner it already has, so only its group and mode change. After
            // the first failure the remaining logs are skipped, and that reason is returned.
            for (const auto& [log, lst] : entries(p))
                if (why.empty() && S_ISREG(lst.st_mode))
                    why = give(p + "/" + log, false, lst.st_uid, logGid, DroppedFileMode);
        } else if (n == ScoreFile && S_ISREG(st.st_mode)) {
            why = give(p, false, uid, gid, ScoreFileMode);
        } else if (n == ScoreLockFile) {
            // Anything else at the lock's name keeps every score from being saved.
            if (!S_ISREG(st.st_mode) && ::unlink(p.c_str()) == 0) why = make(ScoreLockFile, "");
            // Reached after a replacement too, since the new lock still has root as owner and mode
            // 0600. A folder at this name cannot be unlinked, so give() reports it as "not a
            // regular file".
            if (why.empty()) why = give(p, false, uid, gid, ScoreLockMode);
        } else if (S_ISREG(st.st_mode)) {
            // Takes in every other regular file, not just the names isTeacherFileName() knows.
            // Other subfolders and links match no branch and stay as they are.
            why = give(p, false, uid, gid, TeacherFileMode);
        }
        if (!why.empty()) return why;
    }
    return "";
}

}  // namespace mq
