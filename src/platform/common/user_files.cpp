/*
 * Finds the folders a file chooser can offer, lists one folder and reads one file, straight
 * through the POSIX calls. The folder list is built from the home paths and the parsed XDG
 * user-dirs file, and keeps only paths that turn out to be folders. Listing and reading do not
 * depend on that list: they take a path, clear the caller's output first and report failure by
 * their return value. Nothing is remembered between calls.
 */
#include "platform/common/user_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/common/game_directory.h"

namespace mq {

namespace {

bool isFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The values of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Dokumente".
std::map<std::string, std::string> userDirs(const std::string& file, const std::string& home) {
    std::map<std::string, std::string> dirs;
    // Read through stdio: the browser's build carries no stream library.
    std::string text;
    // A file that cannot be opened leaves the text empty, so the map comes back empty and the
    // caller falls back to the usual names.
    if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
        std::fclose(in);
    }
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        // A last line without a newline ends at the text's size; start then lies past the end and
        // the loop stops.
        end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        const auto eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        std::string value = line.substr(eq + 1);
        // The size test keeps a lone quote, which is both front and back, from passing as a quoted
        // value.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // With home /home/u, "$HOME/Dokumente" becomes /home/u/Dokumente; 5 is the length of
        // "$HOME". Any other value must be an absolute path.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        else if (value.empty() || value[0] != '/') continue;
        // A folder set to the home folder itself is switched off.
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        // The slashes had to go first: "$HOME/" gives /home/u/, which equals home only once
        // trimmed.
        if (value == home) continue;
        dirs[line.substr(0, eq)] = value;
    }
    return dirs;
}

// Whole megabytes are shown as such: 16777216 gives "16 MB", while 1500000 stays "1500000 bytes".
std::string tooLarge(std::size_t limit) {
    if (limit >= (1u << 20) && limit % (1u << 20) == 0) return "larger than " + std::to_string(limit >> 20) + " MB";
    return "larger than " + std::to_string(limit) + " bytes";
}

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable reads as empty, since a std::string must not be built from a null pointer.
    return v ? v : "";
}

}  // namespace

// Works on the text alone: ".." and links stay as they are. In /srv/game, "./data" gives
// /srv/game/data. When the current directory cannot be told, the path comes back unchanged.
std::string absolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    std::string cwd(4096, '\0');
    if (!::getcwd(cwd.data(), cwd.size())) return path;
    // getcwd ends its text with a null byte; the rest of the buffer is cut off here, or it would
    // stay inside the string.
    cwd.resize(std::strlen(cwd.c_str()));
    if (path.empty() || path == ".") return cwd;
    return cwd + "/" + (path.rfind("./", 0) == 0 ? path.substr(2) : path);
}

std::vector<UserFolder> standardUserFolders(const std::string& home, const std::string& configHome,
                                            const std::string& gameFolder) {
    std::vector<UserFolder> out;
    if (!home.empty()) {
        const auto dirs = userDirs((configHome.empty() ? home + "/.config" : configHome) + "/user-dirs.dirs", home);
        const struct {
            FolderKind kind;
            const char* key;
            const char* usual;
        } named[] = {{FolderKind::Documents, "XDG_DOCUMENTS_DIR", "Documents"},
                     {FolderKind::Pictures, "XDG_PICTURES_DIR", "Pictures"},
                     {FolderKind::Downloads, "XDG_DOWNLOAD_DIR", "Downloads"},
                     {FolderKind::Desktop, "XDG_DESKTOP_DIR", "Desktop"}};
        for (const auto& n : named) {
            auto it = dirs.find(n.key);
            // A folder named in the file wins even if it does not exist; the usual name is then
            // not tried.
            const std::string path = it != dirs.end() ? it->second : home + "/" + n.usual;
            if (isFolder(path)) out.push_back({n.kind, path});
        }
        if (isFolder(home)) out.push_back({FolderKind::Home, home});
    }
    if (isFolder(gameFolder)) out.push_back({FolderKind::Game, absolutePath(gameFolder)});
    return out;
}

std::vector<UserFolder> userFoldersFromEnvironment(const std::string& gameFolder) {
    return standardUserFolders(environment("HOME"), environment("XDG_CONFIG_HOME"), gameFolder);
}

bool listUserFolderAt(const std::string& path, std::vector<FolderEntry>& out) {
    out.clear();
    DIR* d = ::opendir(path.c_str());
    if (!d) return false;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        // The leading dot also drops "." and "..".
        if (name.empty() || name[0] == '.') continue;
        struct stat st {};
        // An entry that is gone by now, or a link that leads nowhere, is passed over without
        // failing the whole listing.
        if (::stat((path + "/" + name).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) out.push_back({name, S_ISDIR(st.st_mode)});
    }
    ::closedir(d);
    // Folders first, then files, each by name whatever the letter case.
    auto key = [](const std::string& name) {
        std::string k = name;
        // tolower is undefined for negative values, which bytes above 127 are where char is
        // signed.
        for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return k;
    };
    std::sort(out.begin(), out.end(), [&](const FolderEntry& a, const FolderEntry& b) {
        if (a.isFolder != b.isFolder) return a.isFolder;
        const std::string ka = key(a.name), kb = key(b.name);
        // Names equal but for case are ordered by their bytes, so README comes before Readme on
        // each listing; std::sort alone promises no order for equals.
        return ka != kb ? ka < kb : a.name < b.name;
    });
    return true;
}

FileStatus readUserFileAt(const std::string& path, std::vector<std::uint8_t>& out, std::string& problem,
                          std::size_t limit) {
    out.clear();
    problem.clear();
    // Too large by its size: refused before a byte is read.
    struct stat st {};
    // When stat fails or finds something else, nothing is decided here: readRegularFile gives the
    // reason.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > limit) {
        problem = tooLarge(limit);
        return FileStatus::Unreadable;
    }
    bool grew = false;  // past the limit while it was read
    FileStatus status = readRegularFile(
        path,
        [&](std::string_view piece) {
            // Once one piece is dropped, later ones must be too. With a limit of 10 and 8 bytes
            // held, a piece of 4 is refused; a following piece of 2 would fit but leave a hole.
            if (grew || out.size() + piece.size() > limit) {
                grew = true;
                return;
            }
            out.insert(out.end(), piece.begin(), piece.end());
        },
        problem);
    // Only a read that otherwise succeeded gets this message, so that an earlier failure keeps its
    // own reason.
    if (status == FileStatus::Ok && grew) {
        problem = tooLarge(limit);
        status = FileStatus::Unreadable;
    }
    if (status == FileStatus::NotFound) problem = std::strerror(ENOENT);
    // Bytes read before a failure are not handed out.
    if (status != FileStatus::Ok) out.clear();
    return status;
}

}  // namespace mq
