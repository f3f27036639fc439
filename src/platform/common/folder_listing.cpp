#include "platform/common/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/common/class_folder.h"
#include "platform/common/sharing.h"

namespace mq {

bool isFolderName(const std::string& folder) {
    return !folder.empty() && folder[0] != '.' && folder.find('/') == std::string::npos;
}

FileStatus listRegularFiles(const std::string& path, std::vector<std::string>& names, std::string& why) {
    names.clear();
    DIR* d = ::opendir(path.c_str());
    if (!d) {
        if (errno == ENOENT) return FileStatus::NotFound;
        const int error = errno;
        // A drop folder this account may add to but not list (a class's
        // play logs, which only the teacher reads): none of it is its to read.
        struct stat st {};
        if (error == EACCES && ::stat(path.c_str(), &st) == 0 && isDropFolder(st) &&
            ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
            return FileStatus::Ok;
        why = std::strerror(error);
        return FileStatus::Unreadable;
    }
    int error = 0;
    for (;;) {
        errno = 0;
        dirent* e = ::readdir(d);
        if (!e) {
            error = errno;
            break;
        }
        std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;
        struct stat st {};
        if (::stat((path + "/" + name).c_str(), &st) == 0) {
            if (S_ISREG(st.st_mode)) names.push_back(std::move(name));
        } else if (errno != ENOENT) {
            // A folder that may be listed but not entered: its files cannot be read.
            error = errno;
            break;
        }
    }
    ::closedir(d);
    if (error != 0) {
        why = std::strerror(error);
        names.clear();
        return FileStatus::Unreadable;
    }
    std::sort(names.begin(), names.end());
    return FileStatus::Ok;
}

bool makeFolderIn(const std::string& dir, const std::string& folder) {
    if (!isFolderName(folder)) return false;
    const std::string path = dir + "/" + folder;
    const int error = makeSharedFolder(path);
    if (error == 0) return true;
    struct stat st {};
    if (error == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    errno = error == EEXIST ? ENOTDIR : error;
    return false;
}

}  // namespace mq
