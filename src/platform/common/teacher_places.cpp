#include "platform/common/teacher_places.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/common/class_folder.h"
#include "platform/common/game_directory.h"
#include "platform/common/sharing.h"

namespace mq {

Account accountOfThisProcess() {
    const passwd* entry = ::getpwuid(::geteuid());
    if (!entry || !entry->pw_name) return {};
    Account a{entry->pw_name, ""};
    // The comment field: "Full Name,room,phone,...".
    if (entry->pw_gecos) {
        const std::string gecos = entry->pw_gecos;
        a.fullName = gecos.substr(0, gecos.find(','));
        const auto first = a.fullName.find_first_not_of(' ');
        a.fullName =
            first == std::string::npos ? "" : a.fullName.substr(first, a.fullName.find_last_not_of(' ') - first + 1);
    }
    return a;
}

bool isClassFolder(const std::string& folder) {
    struct stat st {
    }, logs{};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // A folder the class may change (its group may write it), another
    // account's (a pupil in the teacher's folder), or one whose play logs go
    // to a drop folder of the class.
    return othersMayChange(st) || (::stat((folder + "/" + DropFolder).c_str(), &logs) == 0 && isDropFolder(logs));
}

std::optional<bool> classMayChangeAt(const std::string& folder, const std::string& path) {
    struct stat st {};
    if (!isClassFolder(folder) || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return std::nullopt;
    return (st.st_mode & S_IWGRP) != 0;
}

FileStatus letClassChangeAt(const std::string& folder, const std::string& path, bool change, std::string& problem) {
    problem.clear();
    if (!classMayChangeAt(folder, path)) {
        problem = path + ": " + std::strerror(EPERM);
        return FileStatus::ReadOnly;
    }
    if (::chmod(path.c_str(), change ? TeacherFileMode | S_IWGRP : TeacherFileMode) != 0) {
        problem = path + ": " + std::strerror(errno);
        return FileStatus::ReadOnly;
    }
    // The folder keeps its modes: the class folder's own check says what it
    // needs, and a folder closed here could keep the pupils' games from
    // making their lock and logs.
    return FileStatus::Ok;
}

std::string defaultReportFolder(const std::vector<UserFolder>& places) {
    for (FolderKind kind : {FolderKind::Documents, FolderKind::Home})
        for (const UserFolder& f : places)
            if (f.kind == kind) return f.path + "/mazequiz-reports";
    return "";
}

FileStatus writePrivateFileAt(const std::string& path, const std::vector<std::uint8_t>& data, std::string& problem) {
    problem.clear();
    auto failed = [&](int error, FileStatus status = FileStatus::CannotCreate) {
        problem = path + ": " + std::strerror(error);
        return status;
    };
    const std::string folder = parentFolder(path);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        if (errno != ENOENT || ::mkdir(folder.c_str(), 0700) != 0) return failed(errno);
    } else if (!S_ISDIR(st.st_mode)) {
        return failed(ENOTDIR);
    }
    // The file exists before the write, private, so the replacement takes
    // its mode: at no moment can another account read the report.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    } else if (errno != EEXIST) {
        return failed(errno, errno == EACCES ? FileStatus::ReadOnly : FileStatus::CannotCreate);
    } else if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return failed(EISDIR);
    } else if (st.st_uid != ::geteuid() || ::chmod(path.c_str(), 0600) != 0) {
        // Another account's file: only its owner may make it private.
        return failed(EACCES, FileStatus::ReadOnly);
    }
    AtomicWrite w;
    FileStatus s = w.begin(path);
    if (s == FileStatus::Ok) s = w.commit(data);
    if (s != FileStatus::Ok) {
        problem = path + ": " + std::strerror(w.errorNumber());
        if (w.errorNumber() == ENOSPC) s = FileStatus::DiskFull;
    }
    return s;
}

}  // namespace mq
