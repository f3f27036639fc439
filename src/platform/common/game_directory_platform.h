// The file services of a back end whose game folder is a directory of files
// (the desktop, the headless runner, the browser's IndexedDB folder): every
// call goes to one GameDirectory.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/class_folder.h"
#include "platform/common/game_directory.h"
#include "platform/common/folder_listing.h"
#include "platform/common/locale_environment.h"
#include "platform/common/teacher_places.h"
#include "platform/common/user_files.h"
#include "platform/menu_platform.h"

namespace mq {

class DirectoryPlatform : public MenuPlatform {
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
    bool lockScores() override {
        if (dir_.lockScores()) return true;
        std::fprintf(stderr, "mazequiz: the high-score table is not saved: %s\n", dir_.problem().c_str());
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
#ifndef __EMSCRIPTEN__
    // (The browser's folder is one account's: it has none to tell.)
    std::vector<std::string> classFolderProblems() override { return problemsForTheTeacher(dir_.path()); }
#endif
    std::string fileProblem() override { return userFileLast_ ? userFileProblem_ : dir_.problem(); }
    // A program to hand over to is the one installed beside the running
    // program, never one found in the game folder, which other accounts may
    // write. A game folder that holds a program of that name while none is
    // installed gets the back end's refusal ("utility: not installed in DIR").
    bool programExists(const std::string& name) override {
        return findProgram(GameDirectory(programs_), name) || findProgram(dir_, name);
    }
    // Where the programs are installed (the running program's folder unless set).
    void setProgramsFolder(std::string folder) { programs_ = std::move(folder); }
    const std::string& programsFolder() const { return programs_; }
    std::string languages() override { return environmentLanguages(); }
    Account account() override { return accountOfThisProcess(); }
    bool classFolder() override { return isClassFolder(dir_.path()); }
    FileStatus listFolderAt(const std::string& path, std::vector<std::string>& names) override {
        userFileLast_ = true;
        return listRegularFiles(path, names, userFileProblem_);
    }
    FileStatus readFileAt(const std::string& path, const std::function<void(std::string_view)>& piece) override {
        userFileLast_ = true;
        return readRegularFile(path, piece, userFileProblem_);
    }
    std::string ownReportFolder() override { return defaultReportFolder(userFolders()); }
    std::optional<bool> classMayChange(const std::string& name) override {
        const auto path = dir_.find(name);
        return path ? classMayChangeAt(dir_.path(), *path) : std::nullopt;
    }
    FileStatus letClassChange(const std::string& name, bool change) override {
        userFileLast_ = true;
        const auto path = dir_.find(name);
        if (!path) return FileStatus::NotFound;
        return letClassChangeAt(dir_.path(), *path, change, userFileProblem_);
    }
    FileStatus writePrivateFile(const std::string& path, const std::vector<std::uint8_t>& data) override {
        userFileLast_ = true;
        return writePrivateFileAt(path, data, userFileProblem_);
    }

protected:
    GameDirectory dir_;
    std::string programs_ = runningProgramFolder();
    std::string userFileProblem_;
    bool userFileLast_ = false;  // the last file operation read a user's file
};

}  // namespace mq
