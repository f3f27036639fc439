// The user's own files for the file chooser: the XDG user folders, a
// folder's listing, and reading one file by its path, safely.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/common/teacher_places.h"
#include "platform/common/user_files.h"

namespace {

using namespace mq;
namespace fs = std::filesystem;

// The folder belongs to the test and is named by the process id, so test processes running side by
// side do not share it. Leftovers are cleared first. Two objects alive in one process would have
// the same path, so a test makes just one.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("mq-user-files-" + std::to_string(::getpid()));
    TempDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    void write(const std::string& name, const std::string& text) const {
        // Makes the folders on the way, as ".config/user-dirs.dirs" needs. The stream in the next
        // line is a temporary, closed at the end of its statement, so the text is on disk when
        // write returns.
        fs::create_directories((path / name).parent_path());
        std::ofstream(path / name) << text;
    }
};

TEST(UserFiles, UserFoldersFollowTheXdgFileAndExistOnly) {
    TempDir t;
    const std::string home = t.path.string();
    fs::create_directories(t.path / "Dokumente");
    fs::create_directories(t.path / "Downloads");
    fs::create_directories(t.path / "Bilder");
    fs::create_directories(t.path / "game");
    // Documents and Pictures renamed, Desktop switched off (the home folder itself).
    t.write(".config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                                      "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_DESKTOP_DIR=\"$HOME/\"\n");
    auto folders = standardUserFolders(home, "", (t.path / "game").string());
    ASSERT_EQ(folders.size(), 5u);
    EXPECT_EQ(folders[0].kind, FolderKind::Documents);
    EXPECT_EQ(folders[0].path, home + "/Dokumente");
    EXPECT_EQ(folders[1].kind, FolderKind::Pictures);
    EXPECT_EQ(folders[1].path, home + "/Bilder");
    EXPECT_EQ(folders[2].kind, FolderKind::Downloads);
    EXPECT_EQ(folders[3].kind, FolderKind::Home);
    EXPECT_EQ(folders[4].kind, FolderKind::Game);
    // Without a home: the game folder alone.
    folders = standardUserFolders("", "", (t.path / "game").string());
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].path, (t.path / "game").string());
}

TEST(UserFiles, AListingHoldsFoldersThenFilesAndNothingHidden) {
    TempDir t;
    t.write("b.csv", "x");
    t.write("Hauptstädte Europa mit einem sehr langen Namen.csv", "x");
    t.write(".hidden", "x");
    fs::create_directories(t.path / "z folder");
    // A named pipe is neither a folder nor a regular file, so the listing must leave it out, just
    // like the hidden file.
    ASSERT_EQ(::mkfifo((t.path / "pipe").c_str(), 0600), 0);
    std::vector<FolderEntry> list;
    ASSERT_TRUE(listUserFolderAt(t.path.string(), list));
    ASSERT_EQ(list.size(), 3u);
    // The folder comes first although "z folder" would sort after "b.csv": kind goes before name.
    EXPECT_EQ(list[0].name, "z folder");
    EXPECT_TRUE(list[0].isFolder);
    EXPECT_EQ(list[1].name, "b.csv");
    EXPECT_EQ(list[2].name, "Hauptstädte Europa mit einem sehr langen Namen.csv");
    // A path that names a file is no folder to list, and the call reports that by returning false.
    EXPECT_FALSE(listUserFolderAt((t.path / "b.csv").string(), list));
}

TEST(UserFiles, OnlyRegularFilesWithinTheLimitAreRead) {
    TempDir t;
    t.write("ok.csv", "cat;kitten\n");
    t.write("big.csv", std::string(2000, 'x'));
    ASSERT_EQ(::mkfifo((t.path / "pipe").c_str(), 0600), 0);
    std::vector<std::uint8_t> out;
    std::string problem;
    // Called without the last argument, so the function's own default limit applies; the refused
    // cases below pass 1000, which the 2000 bytes of big.csv exceed.
    EXPECT_EQ(readUserFileAt((t.path / "ok.csv").string(), out, problem), FileStatus::Ok);
    EXPECT_EQ(std::string(out.begin(), out.end()), "cat;kitten\n");
    const struct {
        std::string name;
        FileStatus status;
        std::string problem;
    } refused[] = {{"pipe", FileStatus::Unreadable, "not a regular file"},  // would block for ever
                   {"", FileStatus::Unreadable, "not a regular file"},      // the folder itself
                   {"big.csv", FileStatus::Unreadable, "larger than 1000 bytes"},
                   {"missing.csv", FileStatus::NotFound, "No such file or directory"}};
    for (const auto& r : refused) {
        EXPECT_EQ(readUserFileAt((t.path / r.name).string(), out, problem, 1000), r.status) << r.name;
        EXPECT_EQ(problem, r.problem) << r.name;
        // On the first round out still holds the bytes of ok.csv, so this shows that a refused
        // read clears the buffer and leaves no old content to be taken for the new file's.
        EXPECT_TRUE(out.empty());
    }
}

// A report only the teacher may read: whatever the umask and however open
// the folder is (a class folder its group may write), the file is 600; a
// missing folder is made 700; an earlier report readable by others is
// made private before it is replaced.
TEST(UserFiles, PrivateFilesAreTheAccountsAlone) {
    TempDir t;
    const mode_t oldMask = ::umask(0);
    auto mode = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 01000000;
    };
    std::string problem;
    const fs::path made = t.path / "reports" / "report.html";
    EXPECT_EQ(writePrivateFileAt(made.string(), {'a'}, problem), FileStatus::Ok) << problem;
    EXPECT_EQ(mode(made), 0600u);
    EXPECT_EQ(mode(made.parent_path()), 0700u);
    fs::create_directories(t.path / "class");
    ::chmod((t.path / "class").c_str(), 02777);
    t.write("class/report.csv", "last week");
    ::chmod((t.path / "class/report.csv").c_str(), 0666);
    EXPECT_EQ(writePrivateFileAt((t.path / "class/report.csv").string(), {'b'}, problem), FileStatus::Ok) << problem;
    EXPECT_EQ(mode(t.path / "class/report.csv"), 0600u);
    std::ifstream in(t.path / "class/report.csv");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "b");
    // Not a folder in the way, nor a folder where the file should be.
    t.write("plain", "x");
    EXPECT_NE(writePrivateFileAt((t.path / "plain/report.html").string(), {'c'}, problem), FileStatus::Ok);
    EXPECT_NE(problem.find("Not a directory"), std::string::npos) << problem;
    EXPECT_NE(writePrivateFileAt((t.path / "class").string(), {'c'}, problem), FileStatus::Ok);
    ::umask(oldMask);
}

}  // namespace
