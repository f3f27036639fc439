/*
 * Reads all the visible regular files of a subfolder into memory, and creates such a subfolder.
 * Both operations accept only names that pass isFolderName, which keeps them directly below the
 * given directory.
 */
#include "platform/folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace mq {

// Refusing a leading dot rules out "." and ".." along with hidden folders.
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
        if (::stat((path + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
    }
    ::closedir(d);
    // readdir gives no fixed order; sorting makes the result the same on every machine.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::FILE* f = std::fopen((path + "/" + name).c_str(), "rb");
        if (!f) continue;
        FolderFile file{name, {}};
        std::uint8_t buffer[8192];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) file.data.insert(file.data.end(), buffer, buffer + n);
        const bool bad = std::ferror(f) != 0;
        std::fclose(f);
        // A file that fails midway is left out whole, never returned in part.
        if (!bad) files.push_back(std::move(file));
    }
    return files;
}

bool makeFolderIn(const std::string& dir, const std::string& folder) {
    if (!isFolderName(folder)) return false;
    const std::string path = dir + "/" + folder;
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    struct stat st {};
    // errno is tested first because stat may overwrite it. An existing folder counts as success,
    // an existing file of that name does not.
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace mq
