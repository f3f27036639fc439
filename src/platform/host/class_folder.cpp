/*
 * Reads owners and mode bits to work out what other accounts could do to a shared folder, and
 * words the findings for the teacher. Two small predicates answer yes or no from a stat result.
 * classFolderProblems() judges the folder itself first and then its entries, adding a sentence for
 * each finding, so an empty list means that it found nothing to report. problemsForTheTeacher()
 * stands in front of it and asks for that list just when the calling account counts as the
 * teacher. The code changes no file or mode.
 */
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

// A write bit for group or others is enough, sticky or not. An owner can change the mode at will,
// so a 0755 folder of another account counts too, unless that account is root.
bool othersMayChange(const struct stat& folder) {
    if (folder.st_mode & (S_IWGRP | S_IWOTH)) return true;
    return folder.st_uid != ::geteuid() && folder.st_uid != 0;
}

bool othersMayChange(const std::string& folder) {
    struct stat st {};
    // A folder that cannot be looked at is taken as shared: links in it are not followed.
    return ::stat(folder.c_str(), &st) != 0 || othersMayChange(st);
}

// The mode 03770 passes and 02770 does not, for want of the sticky bit.
bool isDropFolder(const struct stat& folder) {
    return S_ISDIR(folder.st_mode) && (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWGRP);
}


namespace {

std::string lower(std::string s) {
    // tolower() is undefined for negative values other than EOF, and a name may hold bytes above
    // 127, hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool numbered(const std::string& name, const std::string& prefix, const std::string& suffix) {
    // The length test demands at least one character between prefix and suffix and keeps the
    // substr() length from wrapping: "title.txt" fails here, "title12.txt" leaves "12".
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return digits.find_first_not_of("0123456789") == std::string::npos;
}

std::string accountName(uid_t uid) {
    // An account that has been deleted has no entry; its files are then reported by number.
    if (const passwd* p = ::getpwuid(uid); p && p->pw_name) return p->pw_name;
    return std::to_string(uid);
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
    // readdir() promises no order; sorting keeps the list of problems the same from run to run.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// Whether the group is the account's own: its primary group, no other member.
bool privateGroup(gid_t gid, uid_t uid) {
    const passwd* p = ::getpwuid(uid);
    if (!p || p->pw_gid != gid || !p->pw_name) return false;
    const std::string owner = p->pw_name;
    const group* g = ::getgrgid(gid);
    if (!g) return false;
    // An empty member list passes, since an account need not be listed in its own primary group.
    for (char** m = g->gr_mem; m && *m; ++m)
        if (owner != *m) return false;
    return true;
}

}  // namespace

bool isTeacherFileName(const std::string& name) {
    const std::string n = lower(name);
    // Spelling in capitals matches too: "SET12.DAT" is a word list, while "settings.dat" is not,
    // as "tings" are no digits.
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
    // The setgid bit marks the class layout: the caller's own 0755 folder ends here, a 02750 one
    // goes on to have its files examined.
    if (!othersMayChange(dir) && dir.st_uid == ::geteuid() && !(dir.st_mode & S_ISGID)) return problems;
    // A player's own folder whose group is the player's own (a umask of 002).
    if (!(dir.st_mode & S_IWOTH) && privateGroup(dir.st_gid, dir.st_uid)) return problems;
    // The folder's owner is taken as the teacher, so ownership below is measured against that
    // account and not against the caller.
    const uid_t teacher = dir.st_uid;
    // Another account than the teacher (and root) owns a file she relies on.
    auto foreign = [&](const struct stat& st) { return st.st_uid != teacher && st.st_uid != 0; };
    // The widest access comes first, so at most one of these is reported: 0777 gives the first,
    // 02770 the second, 03770 the third.
    if (dir.st_mode & S_IWOTH)
        problems.push_back("every account can replace the teacher's files: the folder is writable by all");
    else if ((dir.st_mode & S_IWGRP) && !(dir.st_mode & S_ISVTX))
        problems.push_back("pupils can replace the teacher's word lists: the folder is group-writable without the "
                           "sticky bit");
    else if (dir.st_mode & S_IWGRP)
        problems.push_back("pupils can add files beside the teacher's (a word list under another spelling of its "
                           "name): the folder is group-writable");
    for (const auto& [name, st] : entries(path)) {
        const std::string n = lower(name);
        const bool teachers = isTeacherFileName(name);
        const bool scores = n == ScoreFile, lock = n == ScoreLockFile;
        if (!teachers && !scores && !lock && n != DropFolder) continue;
        if (n == DropFolder) {
            if (!S_ISDIR(st.st_mode)) {
                problems.push_back(name + " is not a folder: no play log can be written");
                continue;
            }
            if (foreign(st)) problems.push_back(name + " belongs to pupil " + accountName(st.st_uid));
            if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
                problems.push_back("pupils can remove or replace each other's play logs: " + name +
                                   " is group-writable without the sticky bit");
            int shared = 0;
            std::string first;
            // The count goes up just for logs that pass the tests before it, and the first one
            // lends its name: three such logs read "a.log and 2 more are".
            for (const auto& [log, lst] : entries(path + "/" + name))
                if (S_ISREG(lst.st_mode) && (lst.st_mode & (S_IWGRP | S_IWOTH)) && shared++ == 0) first = log;
            if (shared > 0)
                problems.push_back("pupils can change each other's play logs: " + name + "/" + first +
                                   (shared > 1 ? " and " + std::to_string(shared - 1) + " more are" : " is") +
                                   " group-writable");
            continue;
        }
        // Tested before the regular-file check, which would turn a link away with a vaguer
        // sentence.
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
        // Group write is reported for the teacher's files alone, because pupils need it on his.txt
        // to save a score.
        if (st.st_mode & S_IWOTH) problems.push_back("every account can change " + name + ": it is writable by all");
        else if (teachers && (st.st_mode & S_IWGRP))
            problems.push_back("pupils can change " + name + ": it is group-writable");
    }
    return problems;
}

std::vector<std::string> problemsForTheTeacher(const std::string& path) {
    struct stat dir {};
    if (::stat(path.c_str(), &dir) != 0) return {};
    const uid_t me = ::geteuid();
    // Owning the folder or a regular parms.dat in it makes the caller the teacher; the second
    // covers a folder that belongs to another account. Anyone else gets an empty list.
    bool teacher = dir.st_uid == me;
    for (const auto& [name, st] : entries(path))
        if (lower(name) == "parms.dat" && S_ISREG(st.st_mode) && st.st_uid == me) teacher = true;
    return teacher ? classFolderProblems(path) : std::vector<std::string>{};
}

}  // namespace mq
