#include "platform/common/sharing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/common/class_folder.h"

namespace mq {

std::string parentFolder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void shareLikeFolder(int fd, const std::string& folder) {
    struct stat dir {
    }, made{};
    // A class folder: its group may write it, or it is set-group-ID (the
    // teacher's own, which the group reads).
    if (::stat(folder.c_str(), &dir) != 0 || !(dir.st_mode & (S_IWGRP | S_ISGID)) || ::fstat(fd, &made) != 0) return;
    // The folder's group first: a change of group may clear the set-group-ID bit.
    if (made.st_gid != dir.st_gid && ::fchown(fd, static_cast<uid_t>(-1), dir.st_gid) == 0) made.st_gid = dir.st_gid;
    mode_t mode = (made.st_mode & 07777) | S_IRGRP;
    // The group writes what it shares; what one adds to a drop folder stays
    // one's own (the group reads it, other accounts, who may add beside it,
    // do not).
    if (isDropFolder(dir)) mode &= ~static_cast<mode_t>(S_IWGRP | S_IRWXO);
    else if (dir.st_mode & S_IWGRP) mode |= S_IWGRP;
    if (S_ISDIR(made.st_mode)) {
        mode |= S_IXGRP;
        if (dir.st_mode & S_ISGID) mode |= S_ISGID;
    }
    // Not this account's group (it could not give it): the group bits would
    // share with the wrong group, so the entry stays as the umask made it.
    if (made.st_gid != dir.st_gid) return;
    if (mode != (made.st_mode & 07777)) (void)::fchmod(fd, mode);
}

int makeSharedFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) != 0) return errno;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        shareLikeFolder(fd, parentFolder(path));
        ::close(fd);
    }
    return 0;
}

}  // namespace mq
