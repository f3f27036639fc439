/*
 * Opens a file for reading and hands its bytes over only while they stay within a size limit.
 * openToRead makes the checks on the open descriptor, readChecked loops over that descriptor and
 * passes chunks to a callback, and readCheckedWhole gathers those chunks in a vector. The limit is
 * tested twice, on the size at opening and on the bytes really read, because a file can grow in
 * between.
 */
#include "platform/common/safe_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/common/class_folder.h"
#include "platform/common/sharing.h"

namespace mq {

std::string sizeText(std::uint64_t bytes) {
    char text[32];
    // Whole megabytes print without a decimal: 16777216 gives "16 MB", 1572864 gives "1.5 MB".
    if (bytes >= (1ull << 30)) std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / (1ull << 30));
    else if (bytes >= (1ull << 20) && bytes % (1ull << 20) == 0)
        std::snprintf(text, sizeof text, "%llu MB", static_cast<unsigned long long>(bytes >> 20));
    else if (bytes >= (1ull << 20))
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1ull << 20));
    else std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    return text;
}

OpenedFile openToRead(const std::string& path, std::size_t limit, Links links) {
    OpenedFile f;
    // Links::Follow short-circuits, so the folder's sharing is looked up only for
    // FollowInOwnFolder.
    const bool follow = links == Links::Follow || !othersMayChange(parentFolder(path));
    // O_NONBLOCK: a FIFO or device is opened without waiting and refused below.
    f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (follow ? 0 : O_NOFOLLOW));
    if (f.fd < 0) {
        f.status = errno == ENOENT ? FileStatus::NotFound : FileStatus::Unreadable;
        // With O_NOFOLLOW, ELOOP means the last path component is a link; when following, it is a
        // real loop and keeps the system's text.
        f.why = errno == ELOOP && !follow ? "a link, which is not followed in a folder others may change"
                                          : std::strerror(errno);
        return f;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) f.why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) f.why = "not a regular file";
    else if (static_cast<std::uint64_t>(st.st_size) > limit)
        f.why = "too large (" + sizeText(static_cast<std::uint64_t>(st.st_size)) + ", at most " + sizeText(limit) + ")";
    // A non-empty reason is the failure flag for all three checks above.
    if (!f.why.empty()) {
        ::close(f.fd);
        f.fd = -1;
        f.status = FileStatus::Unreadable;
        return f;
    }
    f.size = static_cast<std::uint64_t>(st.st_size);
    f.status = FileStatus::Ok;
    return f;
}

// Pieces may already have been delivered when the result is not Ok, so the caller must then
// discard them.
FileStatus readChecked(const std::string& path, std::size_t limit, Links links,
                       const std::function<void(std::string_view)>& piece, std::string& why) {
    OpenedFile f = openToRead(path, limit, links);
    if (f.status != FileStatus::Ok) {
        why = f.why;
        return f.status;
    }
    char buffer[65536];
    std::uint64_t total = 0;
    FileStatus status = FileStatus::Ok;
    for (;;) {
        ssize_t n = ::read(f.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            status = FileStatus::Unreadable;
            break;
        }
        if (n == 0) break;
        total += static_cast<std::uint64_t>(n);
        // Tested before delivery, so the chunk that crosses the limit is never passed on; exactly
        // `limit` bytes are accepted.
        if (total > limit) {
            why = "too large (more than " + sizeText(limit) + ")";
            status = FileStatus::Unreadable;
            break;
        }
        // The view points into `buffer`, which the next read overwrites.
        piece(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    ::close(f.fd);
    return status;
}

FileStatus readCheckedWhole(const std::string& path, std::size_t limit, Links links, std::vector<std::uint8_t>& out,
                            std::string& why) {
    out.clear();
    const FileStatus s = readChecked(
        path, limit, links, [&](std::string_view piece) { out.insert(out.end(), piece.begin(), piece.end()); }, why);
    if (s != FileStatus::Ok) out.clear();
    return s;
}

}  // namespace mq
