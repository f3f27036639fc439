#include "platform/common/game_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string_view>
#include <thread>

#include "platform/common/class_folder.h"
#include "platform/common/folder_listing.h"
#include "platform/common/safe_open.h"
#include "platform/common/sharing.h"

namespace mq {

namespace {

bool validName(const std::string& name) { return !name.empty() && name.find('/') == std::string::npos; }

FileStatus statusOf(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
        case EIO: return FileStatus::DiskFull;
        default: return FileStatus::CannotCreate;
    }
}

// Write permission as the mode bits give it. root may write anything, so for
// root a file counts as read-only when no write bit is set at all.
bool writable(const std::string& path, const struct stat& st) {
    if (::geteuid() == 0) return (st.st_mode & 0222) != 0;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

mode_t currentUmask() {
    mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

// The letters of a temporary file's random suffix: ones a system of file
// names keeps apart.
constexpr std::string_view SuffixChars = "abcdefghijklmnopqrstuvwxyz0123456789";

// Ten of them from the kernel's random source: nobody can guess the next
// temporary file's name.
std::string randomSuffix() {
    unsigned char bytes[10];
    if (::getentropy(bytes, sizeof bytes) != 0) {
        std::random_device rd;
        for (auto& b : bytes) b = static_cast<unsigned char>(rd());
    }
    std::string s;
    for (unsigned char b : bytes) s += SuffixChars[b % SuffixChars.size()];
    return s;
}

// Is `entry` a temporary file of `name` ("<name>.tmp<pid>" of older versions
// or "<name>.tmp<pid>.<suffix>")? Gives the pid of its writer.
bool tempWriter(const std::string& entry, const std::string& name, long& pid) {
    const std::string prefix = name + ".tmp";
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return false;
    std::string rest = entry.substr(prefix.size());
    std::size_t dot = rest.find('.');
    std::string digits = rest.substr(0, dot);
    if (dot != std::string::npos) {
        std::string suffix = rest.substr(dot + 1);
        if (suffix.empty() || suffix.find_first_not_of(SuffixChars) != std::string::npos) return false;
    }
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    pid = std::strtol(digits.c_str(), nullptr, 10);
    return pid > 0;
}

// Removes the temporary files that earlier writes of the same file left
// behind when their process was killed: only regular files (never a link),
// owned by this user, whose writer no longer runs. A writer that still runs,
// or one this process may not signal, keeps its file.
void removeStaleTemps(const std::string& dirPath, const std::string& name) {
    DIR* dir = ::opendir(dirPath.c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        long pid = 0;
        if (!tempWriter(e->d_name, name, pid) || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        const std::string path = dirPath + "/" + e->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// The first entry of `dirPath` whose name matches `name` ignoring case and
// that `accept` takes. nullopt with errno set when the folder cannot be read,
// with errno 0 when it holds no such entry.
std::optional<std::string> entryIgnoringCase(const std::string& dirPath, const std::string& name,
                                             const std::function<bool(const std::string&)>& accept) {
    DIR* dir = ::opendir(dirPath.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(dir)) {
        if (::strcasecmp(e->d_name, name.c_str()) != 0) continue;
        std::string path = dirPath + "/" + e->d_name;
        if (accept(path)) {
            found = std::move(path);
            break;
        }
    }
    ::closedir(dir);
    errno = 0;
    return found;
}

}  // namespace

// ------------------------------------------------------------ AtomicWrite --

FileStatus AtomicWrite::failed(int error) {
    abandon();
    error_ = error;
    errno = error;
    return statusOf(error);
}

void AtomicWrite::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    staged_ = false;
    if (temp_.empty()) return;
    // Only the file this write created: a file put in its place meanwhile stays.
    struct stat st {};
    if (::lstat(temp_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) ::unlink(temp_.c_str());
    temp_.clear();
}

FileStatus AtomicWrite::begin(const std::string& path) {
    abandon();
    path_ = path;
    error_ = 0;
    auto slash = path.rfind('/');
    dir_ = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    removeStaleTemps(dir_, base);

    // In a folder another account may change, a link at the name is never
    // followed: neither its target's mode nor its owner is taken.
    struct stat old {};
    const bool follow = !othersMayChange(dir_);
    const bool exists = (follow ? ::stat(path.c_str(), &old) : ::lstat(path.c_str(), &old)) == 0;
    if (exists && S_ISLNK(old.st_mode)) return failed(ELOOP);
    if (exists && !S_ISREG(old.st_mode)) return failed(EISDIR);
    if (exists && !writable(path, old)) {
        failed(EACCES);
        return FileStatus::ReadOnly;
    }
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~currentUmask());

    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = path + ".tmp" + std::to_string(::getpid()) + "." + randomSuffix();
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return failed(errno);
        }
        fd_ = fd;
        temp_ = temp;
        struct stat st {};
        ::fstat(fd, &st);
        dev_ = st.st_dev;
        ino_ = st.st_ino;
        // The replacement keeps the old file's owner where the system lets
        // this user give it (root; or the group of a member), then its mode.
        if (exists && (old.st_uid != st.st_uid || old.st_gid != st.st_gid)) {
            if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
                // Not allowed: the new file keeps this user as its owner.
            }
        }
        if (::fchmod(fd, mode) != 0) return failed(errno);
        // A new file of a class folder is the class's, as its folder is.
        if (!exists) shareLikeFolder(fd, dir_);
        return FileStatus::Ok;
    }
    return failed(EEXIST);
}

FileStatus AtomicWrite::commit(const std::vector<std::uint8_t>& data) {
    const FileStatus s = stage(data);
    return s == FileStatus::Ok ? commit() : s;
}

FileStatus AtomicWrite::stage(const std::vector<std::uint8_t>& data) {
    if (fd_ < 0) return failed(error_ ? error_ : EBADF);
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd_) != 0) return failed(errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return failed(errno);
    staged_ = true;
    return FileStatus::Ok;
}

FileStatus AtomicWrite::commit() {
    if (!staged_) return failed(error_ ? error_ : EBADF);
    staged_ = false;
    if (::rename(temp_.c_str(), path_.c_str()) != 0) return failed(errno);
    temp_.clear();
    int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return FileStatus::Ok;
}

bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& data) {
    AtomicWrite w;
    bool ok = w.begin(path) == FileStatus::Ok && w.commit(data) == FileStatus::Ok;
    if (!ok) errno = w.errorNumber();
    return ok;
}

FileStatus readRegularFile(const std::string& path, const std::function<void(std::string_view)>& piece,
                           std::string& why) {
    return readChecked(path, SIZE_MAX, Links::Follow, piece, why);
}

// ---------------------------------------------------------- GameDirectory --

GameDirectory::~GameDirectory() {
    unlockScores();
    if (inPlaceFd_ >= 0) ::close(inPlaceFd_);
}

std::optional<std::string> GameDirectory::find(const std::string& name) const {
    if (!validName(name)) return std::nullopt;
    auto regular = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    };
    std::string exact = path_ + "/" + name;
    if (regular(exact)) return exact;
    return entryIgnoringCase(path_, name, regular);
}

std::optional<std::string> GameDirectory::readOnlyBy(const std::string& name) const {
    const std::optional<std::string> path = find(name);
    struct stat st {};
    if (!path || ::stat(path->c_str(), &st) != 0 || writable(*path, st)) return std::nullopt;
    if (const passwd* owner = ::getpwuid(st.st_uid); owner && owner->pw_name) return std::string(owner->pw_name);
    return std::to_string(st.st_uid);
}

FileStatus GameDirectory::read(const std::string& name, std::vector<std::uint8_t>& out) {
    auto unreadable = [&](const std::string& why) {
        problem_ = name + ": " + why;
        return FileStatus::Unreadable;
    };
    if (!validName(name)) return FileStatus::NotFound;
    // The exact name first, then any spelling of it; the first entry of that
    // name decides, whatever kind of file it is.
    std::string path = path_ + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return unreadable(std::strerror(errno));
        auto found = entryIgnoringCase(path_, name, [](const std::string&) { return true; });
        if (!found) {
            if (errno == 0 || errno == ENOENT) return FileStatus::NotFound;
            return unreadable(std::string("the game folder cannot be read: ") + std::strerror(errno));
        }
        path = *found;
    }
    // Opened once and read through that descriptor: a regular file of at
    // most GameFileLimit bytes, a link only where no other account may
    // change the folder.
    std::string why;
    const FileStatus s = readCheckedWhole(path, GameFileLimit, Links::FollowInOwnFolder, out, why);
    if (s == FileStatus::Unreadable) problem_ = name + ": " + why;
    return s;
}

FileStatus GameDirectory::listFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    if (!isFolderName(folder)) return FileStatus::NotFound;
    std::string why;
    const FileStatus s = listRegularFiles(path_ + "/" + folder, names, why);
    if (s == FileStatus::Unreadable) problem_ = folder + ": " + why;
    return s;
}

FileStatus GameDirectory::readFolderFile(const std::string& folder, const std::string& name,
                                         const std::function<void(std::string_view)>& piece) {
    if (!isFolderName(folder) || !validName(name)) return FileStatus::NotFound;
    std::string why;
    const FileStatus s =
        readChecked(path_ + "/" + folder + "/" + name, FolderFileLimit, Links::FollowInOwnFolder, piece, why);
    if (s == FileStatus::Unreadable) problem_ = folder + "/" + name + ": " + why;
    return s;
}

FileStatus GameDirectory::noteFailure(const std::string& name, const AtomicWrite& w, FileStatus status) {
    problem_ =
        name + ": " + (status == FileStatus::ReadOnly ? std::string("read-only") : std::strerror(w.errorNumber()));
    return status;
}

FileStatus GameDirectory::prepare(const std::string& name) {
    pending_.reset();
    if (inPlaceFd_ >= 0) ::close(inPlaceFd_);
    inPlaceFd_ = -1;
    if (!validName(name)) {
        problem_ = name + ": not a file name of the game folder";
        return FileStatus::CannotCreate;
    }
    // Keep the existing file's spelling of the name, so PARMS.DAT stays PARMS.DAT.
    std::string path = find(name).value_or(path_ + "/" + name);
    auto w = std::make_unique<AtomicWrite>();
    FileStatus s = w->begin(path);
    // The score table of a class folder that pupils may not write, only the
    // table itself: written in place (under the table's lock).
    if (s == FileStatus::CannotCreate && w->errorNumber() == EACCES && ::strcasecmp(name.c_str(), "his.txt") == 0) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            inPlaceFd_ = fd;
            pendingName_ = name;
            return FileStatus::Ok;
        }
        if (fd >= 0) ::close(fd);
    }
    if (s != FileStatus::Ok) return noteFailure(name, *w, s);
    pending_ = std::move(w);
    pendingName_ = name;
    return FileStatus::Ok;
}

FileStatus GameDirectory::writeInPlace(const std::string& name, const std::vector<std::uint8_t>& data) {
    const int fd = inPlaceFd_;
    inPlaceFd_ = -1;
    std::size_t done = 0;
    int error = 0;
    while (done < data.size() && error == 0) {
        const ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = n < 0 ? errno : EIO;
        else done += static_cast<std::size_t>(n);
    }
    if (error == 0 && ::ftruncate(fd, static_cast<off_t>(data.size())) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return FileStatus::Ok;
    problem_ = name + ": " + std::strerror(error);
    return statusOf(error);
}

FileStatus GameDirectory::write(const std::string& name, const std::vector<std::uint8_t>& data) {
    if (inPlaceFd_ >= 0 && pendingName_ == name) return writeInPlace(name, data);
    if (!pending_ || pendingName_ != name) {
        FileStatus s = prepare(name);
        if (s != FileStatus::Ok) return s;
        if (inPlaceFd_ >= 0) return writeInPlace(name, data);
    }
    std::unique_ptr<AtomicWrite> w = std::move(pending_);
    FileStatus s = w->commit(data);
    return s == FileStatus::Ok ? s : noteFailure(name, *w, s);
}

namespace {

// One try at the lock file: opened (made with the folder's sharing when it
// is missing) and locked without waiting. The descriptor, or -1 with `why`.
int tryScoreLock(const std::string& folder, std::string& why) {
    const std::string path = folder + "/his.lck";
    // O_NONBLOCK: a FIFO or device put at the lock's name is opened without
    // waiting on it, and refused below.
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | Flags, 0666);
    if (fd >= 0) {
        shareLikeFolder(fd, folder);
    } else if (errno == EEXIST) {
        fd = ::open(path.c_str(), O_RDWR | Flags);
        // A lock file of another account that this one may only read: flock
        // needs no write permission, so it locks all the same.
        if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | Flags);
    }
    if (fd < 0) {
        why = errno == ELOOP ? "a link, not a lock file" : std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return -1;
    }
    int r;
    while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r == 0) return fd;
    why = errno == EWOULDBLOCK ? "another game holds the lock"
          : errno == ENOLCK    ? "this file system offers no locks (a network share needs NFSv4 or lockd)"
                               : std::strerror(errno);
    ::close(fd);
    return -1;
}

}  // namespace

bool GameDirectory::lockScores() {
    if (lockFd_ >= 0) return true;
    // Another game holds the lock only while it saves; a lock that cannot be
    // had within the wait is reported, never gone without.
    const auto deadline = std::chrono::steady_clock::now() + lockWait_;
    std::string why;
    for (;;) {
        lockFd_ = tryScoreLock(path_, why);
        if (lockFd_ >= 0) return true;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    problem_ = "his.lck: " + why;
    return false;
}

void GameDirectory::unlockScores() {
    if (lockFd_ < 0) return;
    ::flock(lockFd_, LOCK_UN);
    ::close(lockFd_);
    lockFd_ = -1;
}

FileStatus GameDirectory::checkNewFile(const std::string& folder, const std::string& name, bool& taken) {
    taken = false;
    auto failure = [&](int error, const std::string& what) {
        switch (error) {
            case EACCES:
            case EPERM:
            case EROFS: problem_ = what + ": " + std::strerror(error); return FileStatus::ReadOnly;
            case ENOSPC:
            case EDQUOT:
            case EFBIG: problem_ = what + ": " + std::strerror(error); return FileStatus::DiskFull;
            case ENOTDIR: problem_ = folder + " is not a folder"; return FileStatus::CannotCreate;
            default: problem_ = what + ": " + std::strerror(error); return FileStatus::CannotCreate;
        }
    };
    if (!isFolderName(folder) || !validName(name) || name[0] == '.') return failure(EINVAL, folder + "/" + name);
    if (!makeFolderIn(path_, folder)) return failure(errno, folder);
    const std::string path = path_ + "/" + folder + "/" + name;
    // Never through a link or over anything there, as the program's own open.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno != EEXIST) return failure(errno, folder);
        taken = true;
        problem_ = folder + "/" + name + ": " + std::strerror(EEXIST);
        return FileStatus::CannotCreate;
    }
    struct stat st {};
    ::fstat(fd, &st);
    int error = 0;
    while (::write(fd, "\n", 1) != 1) {
        if (errno == EINTR) continue;
        error = errno ? errno : EIO;
        break;
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    // Only the file made here, if it is still the one there.
    struct stat now {};
    if (::lstat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) ::unlink(path.c_str());
    return error == 0 ? FileStatus::Ok : failure(error, folder);
}

std::string nativeProgramName(const std::string& name) {
    std::string native = name;
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && ::strcasecmp(name.c_str() + dot, ".exe") == 0) native.resize(dot);
    for (auto& c : native) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return native;
}

std::optional<std::string> findProgram(const GameDirectory& dir, const std::string& name) {
    if (auto path = dir.find(name)) return path;
    if (const std::string native = nativeProgramName(name); native != name)
        if (auto path = dir.find(native)) return path;
    return std::nullopt;
}

std::string runningProgramFolder() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    return parentFolder(std::string(buffer, static_cast<std::size_t>(n)));
}

}  // namespace mq
