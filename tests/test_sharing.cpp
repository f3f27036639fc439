// A class's shared game folder: what the programs make there (the log
// folder, a log, a saved file, the lock) is the group's too whatever the
// umask, and the table's lock is waited for, then reported, never skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/host/directory.h"
#include "platform/host/folder.h"
#include "platform/host/output_file.h"
#include "support/temp_dir.h"

namespace mq {
namespace {

namespace fs = std::filesystem;

struct TempDir : test::TempDir {
    TempDir() : test::TempDir("mq-share") {}
};

struct Umask {
    mode_t old;
    explicit Umask(mode_t m) : old(::umask(m)) {}
    ~Umask() { ::umask(old); }
};

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Everything one game and its menu make in the folder.
void makeEverything(const std::string& dir) {
    ASSERT_TRUE(makeFolderIn(dir, "logs"));
    OutputFile log;
    ASSERT_TRUE(log.open(dir + "/logs/a.jsonl", OutputFile::Mode::Append));
    log.writeLine("{}");
    ASSERT_TRUE(log.close());
    GameDirectory d(dir);
    ASSERT_EQ(d.write("menu.cfg", {'x'}), FileStatus::Ok);
    ASSERT_TRUE(d.lockScores());
    d.unlockScores();
}

TEST(SharedFolder, NewFilesAndFoldersTakeTheFoldersSharingWhateverTheUmask) {
    struct Case {
        mode_t folder, umask;
        mode_t logs, file;  // the modes of logs/ and of each new file
    } cases[] = {
        {02775, 077, 02770, 0660},  // a class folder: the group's, whatever the pupil's umask
        {02770, 022, 02775, 0664}, {00775, 077, 00770, 0660},  // group-writable without the set-group-ID bit
        {00755, 077, 00700, 0600},                             // not shared: as the umask makes it
        {00700, 022, 00755, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.folder) + " umask " + std::to_string(c.umask));
        TempDir dir;
        ASSERT_EQ(::chmod(dir.path.c_str(), c.folder), 0);
        Umask mask(c.umask);
        makeEverything(dir.path);
        EXPECT_EQ(modeOf(dir.path + "/logs"), c.logs);
        for (const char* name : {"logs/a.jsonl", "menu.cfg", "his.lck"})
            EXPECT_EQ(modeOf(dir.path + "/" + name), c.file) << name;
    }
    // The folder's group, where this account may give it (root may; with the
    // set-group-ID bit the system gives it anyway).
    if (::geteuid() == 0) {
        for (mode_t folder : {02775, 00775}) {
            TempDir dir;
            ASSERT_EQ(::chown(dir.path.c_str(), 0, 65534), 0);
            ASSERT_EQ(::chmod(dir.path.c_str(), folder), 0);
            makeEverything(dir.path);
            for (const char* name : {"logs", "logs/a.jsonl", "menu.cfg", "his.lck"}) {
                struct stat st {};
                ASSERT_EQ(::stat((dir.path + "/" + name).c_str(), &st), 0);
                EXPECT_EQ(st.st_gid, 65534u) << name << " in " << folder;
            }
        }
    }
}

TEST(SharedFolder, TheTablesLockIsWaitedForThenReported) {
    TempDir dir;
    GameDirectory d(dir.path);
    d.setLockWait(std::chrono::milliseconds(300));
    const std::string lock = dir.path + "/his.lck";

    // Held by another game all the time: refused after the wait, with the reason.
    const int other = ::open(lock.c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(d.lockScores());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(d.problem(), "his.lck: another game holds the lock");

    // Given back during the wait: taken.
    d.setLockWait(std::chrono::seconds(10));
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::flock(other, LOCK_UN);
    });
    EXPECT_TRUE(d.lockScores());
    release.join();
    d.unlockScores();
    ::close(other);

    // Not a lock file: a folder or a link at its name.
    d.setLockWait(std::chrono::milliseconds(100));
    struct {
        void (*make)(const std::string&);
        const char* problem;
    } cases[] = {
        {[](const std::string& p) { fs::create_directory(p); }, "his.lck: Is a directory"},
        {[](const std::string& p) { fs::create_symlink("/nonexistent", p); }, "his.lck: a link, not a lock file"},
    };
    for (const auto& c : cases) {
        fs::remove_all(lock);
        c.make(lock);
        EXPECT_FALSE(d.lockScores());
        EXPECT_EQ(d.problem(), c.problem);
    }
}

TEST(SharedFolder, ANewFileIsTriedBeforeAProgramIsStartedToWriteIt) {
    TempDir dir;
    GameDirectory d(dir.path);
    bool taken = true;
    EXPECT_EQ(d.checkNewFile("logs", "a.jsonl", taken), FileStatus::Ok);
    EXPECT_FALSE(taken);
    EXPECT_TRUE(fs::is_directory(dir.path + "/logs"));
    EXPECT_TRUE(fs::is_empty(dir.path + "/logs"));  // the try leaves nothing behind

    // A dangling link at the name is in the way, and stays.
    fs::create_symlink(dir.path + "/nowhere", dir.path + "/logs/b.jsonl");
    EXPECT_EQ(d.checkNewFile("logs", "b.jsonl", taken), FileStatus::CannotCreate);
    EXPECT_TRUE(taken);
    EXPECT_TRUE(fs::is_symlink(dir.path + "/logs/b.jsonl"));
    EXPECT_FALSE(fs::exists(dir.path + "/nowhere"));

    // A file where the folder should be.
    fs::remove_all(dir.path + "/logs");
    {
        OutputFile f;
        ASSERT_TRUE(f.open(dir.path + "/logs"));
        f.write("x");
        ASSERT_TRUE(f.close());
    }
    EXPECT_EQ(d.checkNewFile("logs", "a.jsonl", taken), FileStatus::CannotCreate);
    EXPECT_FALSE(taken);
    EXPECT_EQ(d.problem(), "logs is not a folder");
}

TEST(SharedFolder, ALogThatNothingReachedIsNotLeftBehind) {
    TempDir dir;
    const std::string path = dir.path + "/a.jsonl";
    {
        OutputFile log;  // a run that ends before its first line
        ASSERT_TRUE(log.open(path, OutputFile::Mode::Append));
    }
    EXPECT_FALSE(fs::exists(path));
    // One that existed before stays, empty or not.
    {
        OutputFile f;
        ASSERT_TRUE(f.open(path));
        ASSERT_TRUE(f.close());
    }
    {
        OutputFile log;
        ASSERT_TRUE(log.open(path, OutputFile::Mode::Append));
    }
    EXPECT_TRUE(fs::exists(path));
}

}  // namespace
}  // namespace mq
