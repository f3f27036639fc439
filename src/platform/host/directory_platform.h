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
#include "platform/host/locale_environment.h"
#include "platform/platform.h"

namespace mq {

class DirectoryPlatform : public Platform {
public:
    explicit DirectoryPlatform(std::string path) : dir_(std::move(path)) {}

    FileStatus readFile(const std::string& name, std::vector<std::uint8_t>& out) override {
        return dir_.read(name, out);
    }
    FileStatus writeFile(const std::string& name, const std::vector<std::uint8_t>& data) override {
        return dir_.write(name, data);
    }
    FileStatus prepareWrite(const std::string& name) override { return dir_.prepare(name); }
    std::string fileProblem() override { return dir_.problem(); }
    bool lockScores() override {
        if (dir_.lockScores()) return true;
        std::cerr << "mazequiz: the high-score table is not saved: " << dir_.problem() << "\n";
        return false;
    }
    void unlockScores() override { dir_.unlockScores(); }
    FileStatus listFolder(const std::string& folder, std::vector<std::string>& names) override {
        return dir_.listFolder(folder, names);
    }
    FileStatus readFolderFile(const std::string& folder, const std::string& name,
                              const std::function<void(std::string_view)>& piece) override {
        return dir_.readFolderFile(folder, name, piece);
    }
    bool makeFolder(const std::string& folder) override { return makeFolderIn(dir_.path(), folder); }
    FileStatus checkNewFile(const std::string& folder, const std::string& name, bool& taken) override {
        return dir_.checkNewFile(folder, name, taken);
    }
    bool programExists(const std::string& name) override { return findProgram(dir_, name).has_value(); }
    std::string languages() override { return environmentLanguages(); }

protected:
    GameDirectory dir_;
};

}  // namespace mq
