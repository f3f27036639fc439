/*
 * Reads and makes folders directly below the game directory, where both operations first put the
 * name through the same test, so that a name with a slash or a leading dot never reaches the file
 * system.
 */
#include "platform/host/folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/host/directory.h"

namespace mq {

bool isFolderName(const std::string& folder) {
    return !folder.empty() && folder[0] != '.' && folder.find('/') == std::string::npos;
}

std::vector<FolderFile> readFolderFiles(const std::string& dir, const std::string& folder) {
    std::vector<FolderFile> files;
    if (!isFolderName(folder)) return files;
    const std::string path = dir + "/" + folder;
    DIR* d = ::opendir(path.c_str());
    if (!d) return files;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;
        struct stat st {};
        // stat() follows links, so a link to a regular file is listed as well, while subfolders
        // are left out.
        if (::stat((path + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    // Read as the game folder's own files are (a file that cannot be read is left out).
    GameDirectory folderFiles(path);
    for (const std::string& name : names) {
        FolderFile file{name, {}};
        if (folderFiles.read(name, file.data) == FileStatus::Ok) files.push_back(std::move(file));
    }
    return files;
}

bool makeFolderIn(const std::string& dir, const std::string& folder) {
    if (!isFolderName(folder)) return false;
    const std::string path = dir + "/" + folder;
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    struct stat st {};
    // errno is tested first because stat() may overwrite it. mkdir() reports EEXIST for a plain
    // file of that name too, hence the check that it is a folder.
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace mq
