#include "platform/common/class_folder.h"

#include <unistd.h>

namespace mq {

bool othersMayChange(const struct stat& folder) {
    if (folder.st_mode & (S_IWGRP | S_IWOTH)) return true;
    return folder.st_uid != ::geteuid() && folder.st_uid != 0;
}

bool othersMayChange(const std::string& folder) {
    struct stat st {};
    // A folder that cannot be looked at is taken as shared: links in it are not followed.
    return ::stat(folder.c_str(), &st) != 0 || othersMayChange(st);
}

bool isDropFolder(const struct stat& folder) {
    return S_ISDIR(folder.st_mode) && (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWGRP);
}

}  // namespace mq
