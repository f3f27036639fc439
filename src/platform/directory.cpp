/*
 * Finds, reads and replaces files of one folder, taking a name in whatever letter case it is
 * given. Reads and writes both resolve the name through the same lookup, so a write lands on the
 * file that a read would have found. A write then goes to a temporary file beside the target,
 * which is renamed over it once its data is on disk. The failing step leaves its reason in errno,
 * and the caller turns that into a status, so cleanup on the way must not disturb errno.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace mq {

// The exact spelling wins; only without it is the folder searched, and the first regular file that
// matches ignoring case is taken. With Parms.dat and PARMS.DAT both present, a request for
// parms.dat gets whichever readdir lists first. A slash in the name is refused, which keeps the
// lookup inside the folder.
std::optional<std::string> GameDirectory::find(const std::string& name) const {
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    std::string exact = path_ + "/" + name;
    struct stat st {};
    if (::stat(exact.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return exact;
    DIR* dir = ::opendir(path_.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(dir)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            std::string candidate = path_ + "/" + e->d_name;
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                found = candidate;
                break;
            }
        }
    }
    ::closedir(dir);
    return found;
}

FileStatus GameDirectory::read(const std::string& name, std::vector<std::uint8_t>& out) const {
    auto path = find(name);
    if (!path) return FileStatus::NotFound;
    std::FILE* f = std::fopen(path->c_str(), "rb");
    if (!f) return FileStatus::NotFound;
    // Cleared only once the file is open, so a missing file leaves the caller's bytes as they
    // were.
    out.clear();
    std::uint8_t buffer[8192];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    return bad ? FileStatus::NotFound : FileStatus::Ok;
}

FileStatus GameDirectory::write(const std::string& name, const std::vector<std::uint8_t>& data) const {
    if (name.empty() || name.find('/') != std::string::npos) return FileStatus::CannotCreate;
    // Keep the existing file's spelling of the name, so PARMS.DAT stays PARMS.DAT.
    std::string path = find(name).value_or(path_ + "/" + name);
    if (writeFileAtomically(path, data)) return FileStatus::Ok;
    return (errno == ENOSPC || errno == EDQUOT || errno == EFBIG || errno == EIO) ? FileStatus::DiskFull
                                                                                 : FileStatus::CannotCreate;
}

namespace {

// Removes the temporary files "<name>.tmp<pid>" that earlier writes of the same
// file left behind when their process was killed. A temporary file whose
// process still runs is another writer's and stays.
void removeStaleTemps(const std::string& dirPath, const std::string& name) {
    DIR* dir = ::opendir(dirPath.c_str());
    if (!dir) return;
    const std::string prefix = name + ".tmp";
    while (dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = entry.substr(prefix.size());
        // Nine digits at most keep the number within a 32-bit pid.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        if (pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 only asks whether the process exists. EPERM means it runs under another user,
        // so only ESRCH lets the file go.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlink((dirPath + "/" + entry).c_str());
    }
    ::closedir(dir);
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& data) {
    std::string dirPath = ".";
    auto slash = path.rfind('/');
    if (slash != std::string::npos) dirPath = slash == 0 ? "/" : path.substr(0, slash);
    removeStaleTemps(dirPath, slash == std::string::npos ? path : path.substr(slash + 1));
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Closes `openFd` (when still open) and removes the temporary file,
    // keeping the errno of the step that failed.
    auto fail = [&temp](int openFd) {
        // close and unlink may both change errno, which the caller still has to read.
        int saved = errno;
        if (openFd >= 0) ::close(openFd);
        ::unlink(temp.c_str());
        errno = saved;
        return false;
    };
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(fd);
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (::fsync(fd) != 0) return fail(fd);
    // A failed close is not repeated: the descriptor may already be released, hence -1.
    if (::close(fd) != 0) return fail(-1);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(-1);
    int dfd = ::open(dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace mq
