#include "platform/common/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/common/class_folder.h"
#include "platform/common/sharing.h"

namespace mq {

namespace {
constexpr std::size_t BufferSize = 64 * 1024;

bool writeAll(int fd, const char* data, std::size_t n, int& error) {
    while (n > 0) {
        ssize_t done = ::write(fd, data, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            error = done < 0 ? errno : EIO;
            return false;
        }
        data += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}
}  // namespace

OutputFile::~OutputFile() {
    if (fd_ >= 0) close();
}

void OutputFile::note(int error) {
    if (error_ == 0) error_ = error;
}

std::string OutputFile::error() const { return error_ ? std::strerror(error_) : ""; }

bool OutputFile::open(const std::string& path, Mode mode) {
    if (fd_ >= 0) close();
    path_ = path;
    mode_ = mode;
    error_ = 0;
    created_ = false;
    stored_ = false;
    buffer_.clear();
    // In a folder another account may change (a class's log folder), what
    // is at the name was maybe planted there: a link is not followed, a FIFO
    // not waited on, and only a regular file of this account's is written.
    struct stat folder {};
    const bool known = ::stat(parentFolder(path).c_str(), &folder) == 0;
    const bool shared = !known || othersMayChange(folder);
    // In a drop folder, where the accounts beside this one may not read what
    // it adds, the file is made private and only then opened to the group.
    const mode_t made = known && isDropFolder(folder) ? 0600 : 0666;
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : 0) |
                      (shared ? O_NOFOLLOW | O_NONBLOCK : 0);
    // Created anew (and then ours to remove on failure), or opened as it is:
    // no O_TRUNC at the open, so a FIFO or device is never touched by it.
    for (int attempt = 0; attempt < 3 && fd_ < 0; ++attempt) {
        fd_ = ::open(path.c_str(), flags | O_CREAT | O_EXCL, made);
        if (fd_ >= 0) {
            created_ = true;
            shareLikeFolder(fd_, parentFolder(path));
            break;
        }
        if (errno != EEXIST) break;
        fd_ = ::open(path.c_str(), flags);
        if (fd_ < 0 && errno != ENOENT) break;  // ENOENT: removed meanwhile, try again
    }
    if (fd_ < 0) {
        note(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        note(errno);
        close();
        return false;
    }
    if (shared && !created_ && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) {
        note(S_ISREG(st.st_mode) ? EACCES : EINVAL);
        close();
        return false;
    }
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    seekable_ = S_ISREG(st.st_mode);
    if (seekable_ && mode == Mode::Replace && !created_ && ::ftruncate(fd_, 0) != 0) {
        note(errno);
        close();
        return false;
    }
    return true;
}

void OutputFile::write(std::string_view bytes) {
    if (fd_ < 0 || error_) return;
    if (buffer_.size() + bytes.size() > BufferSize && !flush()) return;
    if (bytes.size() >= BufferSize) {
        int e = 0;
        if (!writeAll(fd_, bytes.data(), bytes.size(), e)) note(e);
        else stored_ = true;
        return;
    }
    buffer_.append(bytes);
}

void OutputFile::writeLine(std::string_view line) {
    if (!isOpen()) return;
    write(std::string(line) + "\n");
    flush();
}

bool OutputFile::flush() {
    if (fd_ < 0 || error_) return false;
    int e = 0;
    bool ok = writeAll(fd_, buffer_.data(), buffer_.size(), e);
    if (ok && !buffer_.empty()) stored_ = true;
    buffer_.clear();
    if (!ok) note(e);
    return ok;
}

bool OutputFile::writeAt(off_t offset, const std::uint8_t* bytes, std::size_t n) {
    if (fd_ < 0 || error_ || !seekable_ || mode_ == Mode::Append || !flush()) return false;
    while (n > 0) {
        ssize_t done = ::pwrite(fd_, bytes, n, offset);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            note(done < 0 ? errno : EIO);
            return false;
        }
        stored_ = true;
        bytes += done;
        offset += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

bool OutputFile::close() {
    if (fd_ < 0) return error_ == 0;
    flush();
    if (::close(fd_) != 0) note(errno);
    fd_ = -1;
    // A file this object created goes again when its output failed, and a
    // log it created stays only when something reached it: no empty file is
    // left of a log that failed or of a run that ended before its first line.
    if (created_ && ((error_ && mode_ == Mode::Replace) || (mode_ == Mode::Append && !stored_))) {
        // Only the file this object created, if it is still the one there.
        struct stat st {};
        if (::lstat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) ::unlink(path_.c_str());
    }
    return error_ == 0;
}

std::vector<std::string> logProblemArguments(const OutputFile& log) {
    if (!log.failed()) return {};
    return {"--log-problem", log.error()};
}

bool writeOutputFile(const std::string& path, std::string_view bytes, std::string& error) {
    OutputFile f;
    if (f.open(path)) f.write(bytes);
    bool ok = f.close();
    error = f.error();
    return ok;
}

bool writeOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    return writeOutputFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace mq
