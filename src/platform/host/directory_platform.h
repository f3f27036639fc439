// The file services of a back end whose game folder is a directory of files
// (the desktop, the headless runner, the browser's IndexedDB folder): every
// call goes to one GameDirectory.
#pragma once

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/directory.h"
#include "platform/host/folder.h"
#include "platform/host/user_files.h"
#include "platform/platform.h"

namespace mq {

// Failure text lives in two places: GameDirectory keeps its own, and userFileProblem_ holds the
// one for files outside the game folder. userFileLast_ remembers which kind of operation ran last,
// so fileProblem() can pick the matching text. An override whose failure is to be explained by
// fileProblem() must set the flag before it does its work.
class DirectoryPlatform : public Platform {
public:
    explicit DirectoryPlatform(std::string path) : dir_(std::move(path)) {}

    FileStatus readFile(const std::string& name, std::vector<std::uint8_t>& out) override {
        userFileLast_ = false;
        return dir_.read(name, out);
    }
    FileStatus writeFile(const std::string& name, const std::vector<std::uint8_t>& data) override {
        userFileLast_ = false;
        return dir_.write(name, data);
    }
    FileStatus prepareWrite(const std::string& name) override {
        userFileLast_ = false;
        return dir_.prepare(name);
    }
    // The reason is printed here, straight from dir_.problem(), because this call leaves
    // userFileLast_ as it was and fileProblem() may still point at a user's file.
    bool lockScores() override {
        if (dir_.lockScores()) return true;
        std::cerr << "mazequiz: the high-score table is not saved: " << dir_.problem() << "\n";
        return false;
    }
    std::optional<std::string> readOnlyBy(const std::string& name) override { return dir_.readOnlyBy(name); }
    void unlockScores() override { dir_.unlockScores(); }
    FileStatus listFolder(const std::string& folder, std::vector<std::string>& names) override {
        userFileLast_ = false;
        return dir_.listFolder(folder, names);
    }
    FileStatus readFolderFile(const std::string& folder, const std::string& name,
                              const std::function<void(std::string_view)>& piece) override {
        userFileLast_ = false;
        return dir_.readFolderFile(folder, name, piece);
    }
    // Bypasses dir_ and uses only its path, so a failure leaves its reason in errno and not in
    // fileProblem().
    bool makeFolder(const std::string& folder) override { return makeFolderIn(dir_.path(), folder); }
    FileStatus checkNewFile(const std::string& folder, const std::string& name, bool& taken) override {
        userFileLast_ = false;
        return dir_.checkNewFile(folder, name, taken);
    }
    std::vector<UserFolder> userFolders() override { return userFoldersFromEnvironment(dir_.path()); }
    bool listUserFolder(const std::string& path, std::vector<FolderEntry>& out) override {
        return listUserFolderAt(path, out);
    }
    FileStatus readUserFile(const std::string& path, std::vector<std::uint8_t>& out) override {
        userFileLast_ = true;
        return readUserFileAt(path, out, userFileProblem_);
    }
    std::string gameFolderPath() override { return absolutePath(dir_.path()); }
    // Meaningful right after a failed operation: if readUserFile() fails and readFile() then fails
    // too, the flag is false again and the game directory's reason is returned.
    std::string fileProblem() override { return userFileLast_ ? userFileProblem_ : dir_.problem(); }
    bool programExists(const std::string& name) override { return findProgram(dir_, name).has_value(); }

protected:
    // Open to derived back ends; one that calls a file operation on it directly must also clear
    // userFileLast_, or fileProblem() may return an older user-file reason.
    GameDirectory dir_;
    std::string userFileProblem_;
    bool userFileLast_ = false;  // the last file operation read a user's file
};

}  // namespace mq
