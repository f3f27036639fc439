// The menu's face of the machine: the game's face and what only the menu
// program asks of it: waits for input alone, the game folder's folders, the
// user's own files and pictures for the file chooser, the teacher's places,
// the user's languages and the window's extras. The game core never sees it.
// Every back end that runs the menu (the desktop, the headless runner, the
// browser, the tests' platform) implements it; an operation a back end has no
// means for answers that it offers none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_platform.h"
#include "platform/rgba_picture.h"

namespace mq {

// A folder the user keeps files in (the file chooser's places).
enum class FolderKind { Documents, Downloads, Desktop, Home, Game, Pictures };
struct UserFolder {
    FolderKind kind = FolderKind::Home;
    std::string path;
};

// One name of a listed folder: a folder or a regular file.
struct FolderEntry {
    std::string name;  // as the system gives it (UTF-8 on the desktops)
    bool isFolder = false;
};

class MenuPlatform : public GamePlatform {
public:
    // The wait of a loop that does nothing but look for input: a key, and the
    // stick too when `stick`. A back end that a typed key wakes may rest longer
    // than `nanoseconds` while nothing comes (up to the stick's next look, at
    // most 20 a second); the others wait `nanoseconds`.
    virtual void waitForInput(std::int64_t nanoseconds, bool stick) {
        (void)stick;
        wait(nanoseconds);
    }

    // Folders of the game directory (the play logs in "logs"): the names of
    // the regular files of a folder, sorted, without reading them (NotFound
    // when there is no folder, Unreadable when it cannot be listed, the reason
    // in fileProblem()); one file of a folder read piece by piece, so that a
    // file larger than memory can be read; and making the folder when it is
    // missing (false when it cannot be made).
    virtual FileStatus listFolder(const std::string& folder, std::vector<std::string>& names) {
        (void)folder;
        names.clear();
        return FileStatus::NotFound;
    }
    virtual FileStatus readFolderFile(const std::string& folder, const std::string& name,
                                      const std::function<void(std::string_view)>& piece) {
        (void)folder, (void)name, (void)piece;
        return FileStatus::NotFound;
    }
    virtual bool makeFolder(const std::string& folder) {
        (void)folder;
        return false;
    }
    // Before a program is started to write a new file of a folder (the menu's
    // Play with the play log): makes the folder when it is missing, then the
    // file `name` in it, writes a byte and removes the file again, so that
    // the program can. Ok; ReadOnly when this account may not write there;
    // DiskFull; CannotCreate otherwise. The reason is in fileProblem();
    // `taken` tells that an entry of that name (a dangling link, too) is in
    // the way and another name may do.
    virtual FileStatus checkNewFile(const std::string& folder, const std::string& name, bool& taken) {
        (void)name;
        taken = false;
        return makeFolder(folder) ? FileStatus::Ok : FileStatus::CannotCreate;
    }
    // Where the game directory is, to tell the user ("" when it has no path).
    virtual std::string gameFolderPath() { return ""; }

    // The user's own files, for the file chooser: where the user keeps them,
    // a folder's folders and regular files (hidden ones left out; false when
    // the folder cannot be read), and one regular file read whole by the path
    // the user chose (never a device or FIFO, at most UserFileLimit bytes).
    // Back ends without such files offer none.
    static constexpr std::size_t UserFileLimit = 16u << 20;
    virtual std::vector<UserFolder> userFolders() { return {}; }
    virtual bool listUserFolder(const std::string& path, std::vector<FolderEntry>& out) {
        (void)path;
        out.clear();
        return false;
    }
    virtual FileStatus readUserFile(const std::string& path, std::vector<std::uint8_t>& out) {
        (void)path;
        out.clear();
        return FileStatus::NotFound;
    }
    // A PNG (or JPEG) file's bytes as pixels; false with the reason in `error`.
    virtual bool decodePicture(const std::vector<std::uint8_t>& bytes, RgbaPicture& out, std::string& error) {
        (void)bytes;
        out = {};
        error = "pictures cannot be read here";
        return false;
    }

    // The teacher's places. What in a class folder lets one account harm
    // another, told to its teacher (the account that owns the folder or its
    // settings); nothing for anyone else, for a safe folder, or where there
    // are no accounts.
    virtual std::vector<std::string> classFolderProblems() { return {}; }
    // When a game folder's file exists and this user may not change it (a
    // class folder whose teacher keeps the settings and topics): who may, the
    // name of the file's owner. Nothing for a file this user may write, or no
    // such file.
    virtual std::optional<std::string> readOnlyBy(const std::string&) { return std::nullopt; }
    // Folders outside the game folder named by the teacher by their path
    // (the browser pupils' drop folder of play logs): the names of a
    // folder's regular files, sorted, and one of them read piece by piece,
    // as listFolder and readFolderFile do.
    virtual FileStatus listFolderAt(const std::string& path, std::vector<std::string>& names) {
        (void)path;
        names.clear();
        return FileStatus::NotFound;
    }
    virtual FileStatus readFileAt(const std::string& path, const std::function<void(std::string_view)>& piece) {
        (void)path, (void)piece;
        return FileStatus::NotFound;
    }
    // The teacher's files of a class folder (settings, topics, pictures):
    // whether the class may change `name` (nothing when this is no class
    // folder, or the file is not this account's), and giving or taking back
    // that right, as the class folder's layout has the modes. A file that is
    // not this account's is ReadOnly.
    virtual std::optional<bool> classMayChange(const std::string& name) {
        (void)name;
        return std::nullopt;
    }
    virtual FileStatus letClassChange(const std::string& name, bool change) {
        (void)name, (void)change;
        return FileStatus::ReadOnly;
    }
    // The teacher's reports: the folder they go to unless she names another
    // (one of her own, that only she may read; "" where there is none, and
    // reports go to the game folder), and a file written there whole, that
    // only this account may read (the folder is made so when missing).
    virtual std::string ownReportFolder() { return ""; }
    virtual FileStatus writePrivateFile(const std::string& path, const std::vector<std::uint8_t>& data) {
        (void)path, (void)data;
        return FileStatus::CannotCreate;
    }

    // The user's languages, most wanted first: locale names separated by ':'
    // ("de_DE.UTF-8", "de-AT:en"); "" when the system names none.
    virtual std::string languages() { return ""; }
    // The program's language was chosen (the menu's setting, else the
    // system's): a back end with texts of its own (the browser page) follows it.
    virtual void languageChosen() {}

    // Where the window's last screenshot (F12) was saved, once: "" when
    // none was saved since the last call, so the menu can say where it went.
    virtual std::string screenshotSaved() { return ""; }
    // Whether the menu asks before Esc leaves it: true where leaving ends
    // nothing useful and only leaves a still screen (the browser's page,
    // which starts the menu again on a key); false where it ends the program.
    virtual bool asksBeforeQuit() const { return false; }
};

}  // namespace mq
