/*
 * Predicts from a file's mode and first bytes whether the system would start it, without starting
 * it. startableProgram finds the installed file and hands it to programStartProblem, which checks
 * that it may be run and then examines it as a script or an ELF file. The helpers leave their
 * reason in errno or return it as text, and an empty text means no problem was found.
 */
#include "platform/common/program_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/common/game_directory.h"

namespace mq {

namespace {

// Up to `size` bytes from the start of the file; -1 with errno set on failure.
long readHead(const std::string& path, char* out, std::size_t size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, out + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The close may change errno, which the caller turns into the reason.
            const int e = errno;
            ::close(fd);
            errno = e;
            return -1;
        }
        // A file shorter than asked is no failure; callers must check the length returned.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return static_cast<long>(got);
}

bool runnableFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) {
        // A folder can pass the X_OK test below, and the successful stat has set no errno, so the
        // reason is given here.
        errno = EACCES;
        return false;
    }
    return ::access(path.c_str(), X_OK) == 0;
}

// The reason of a "#!" line: its interpreter must be a file that may be run.
std::string scriptProblem(const char* head, long length) {
    long i = 2;
    while (i < length && (head[i] == ' ' || head[i] == '\t')) ++i;
    long end = i;
    while (end < length && head[end] != ' ' && head[end] != '\t' && head[end] != '\n' && head[end] != '\0') ++end;
    // Nothing but blanks followed the "#!". Otherwise "#!/usr/bin/env python3" gives i = 2 and end
    // = 14, so "/usr/bin/env" is checked and the argument is ignored.
    if (end == i) return std::strerror(ENOEXEC);
    const std::string interpreter(head + i, static_cast<std::size_t>(end - i));
    if (!runnableFile(interpreter)) return interpreter + ": " + std::strerror(errno);
    return "";
}

// An executable file of this machine: ELF of the same class, byte order and
// machine as the running program, of the executable or shared-object type.
std::string elfProblem(const char* head, long length) {
    constexpr long IdentEnd = 20;  // e_ident, e_type and e_machine
    if (length < IdentEnd) return std::strerror(ENOEXEC);
    char self[IdentEnd];
    if (readHead("/proc/self/exe", self, IdentEnd) != IdentEnd) return "";  // nothing to compare with
    // Comparing the raw machine bytes is enough because the byte order must match as well.
    const bool sameMachine = head[4] == self[4] && head[5] == self[5] && head[18] == self[18] && head[19] == self[19];
    const auto byte = [&](int i) { return static_cast<int>(static_cast<unsigned char>(head[i])); };
    // A little-endian 03 00 at offset 16 gives 3, a shared object, which is also the type of
    // position-independent executables; 2 is a plain executable.
    const int type = head[5] == 2 ? byte(17) | byte(16) << 8 : byte(16) | byte(17) << 8;  // 2: big-endian
    if (!sameMachine || (type != 2 && type != 3)) return std::strerror(ENOEXEC);
    return "";
}

}  // namespace

std::string programStartProblem(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!runnableFile(path)) return name + ": " + std::strerror(errno);
    char head[256];
    const long length = readHead(path, head, sizeof head);
    if (length < 0) return name + ": " + std::strerror(errno);
    std::string why;
    // The length tests keep unread bytes of head out of the comparisons; an empty file ends up as
    // an exec format error.
    if (length >= 2 && head[0] == '#' && head[1] == '!') why = scriptProblem(head, length);
    else if (length >= 4 && std::memcmp(head,
                                        "\x7f"
                                        "ELF",
                                        4) == 0)
        why = elfProblem(head, length);
    else why = std::strerror(ENOEXEC);
    return why.empty() ? "" : name + ": " + why;
}

std::string startableProgram(const std::string& programsFolder, const std::string& name, std::string& why) {
    std::optional<std::string> path;
    if (!programsFolder.empty()) path = findProgram(GameDirectory(programsFolder), name);
    if (!path) {
        // With no programs folder nothing is searched, and "?" stands in for its name.
        why = nativeProgramName(name) + ": not installed in " + (programsFolder.empty() ? "?" : programsFolder);
        return "";
    }
    // Set on success too, clearing whatever the caller had in it.
    why = programStartProblem(*path);
    return why.empty() ? *path : "";
}

}  // namespace mq
