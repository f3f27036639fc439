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
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <thread>

#include "platform/common/game_directory.h"
#include "platform/common/folder_listing.h"
#include "platform/common/output_file.h"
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
        {[](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "his.lck: not a regular file"},
    };
    for (const auto& c : cases) {
        fs::remove_all(lock);
        c.make(lock);
        EXPECT_FALSE(d.lockScores());
        EXPECT_EQ(d.problem(), c.problem);
    }
}

TEST(SharedFolder, NothingPlantedInTheFolderIsFollowedWaitedForOrSwallowed) {
    // What another account may have put at a file's name: each opened once,
    // without waiting, and refused unless a regular file of a bounded size.
    // A link is followed only in a folder no other account may change.
    struct Case {
        const char* what;
        mode_t folder;
        void (*make)(const std::string& path, const std::string& dir);
        FileStatus status;
        const char* problem;
    } cases[] = {
        {"a link in a class folder", 02775,
         [](const std::string& p, const std::string& d) {
             std::ofstream(d + "/private") << "x";
             fs::create_symlink(d + "/private", p);
         },
         FileStatus::Unreadable, "his.txt: a link, which is not followed in a folder others may change"},
        {"a link in an own folder", 0700,
         [](const std::string& p, const std::string& d) {
             std::ofstream(d + "/mine") << "x";
             fs::create_symlink(d + "/mine", p);
         },
         FileStatus::Ok, ""},
        {"a FIFO", 02775, [](const std::string& p, const std::string&) { ::mkfifo(p.c_str(), 0644); },
         FileStatus::Unreadable, "his.txt: not a regular file"},
        {"a 3 GB sparse file", 02775,
         [](const std::string& p, const std::string&) {
             std::ofstream(p) << "x";
             fs::resize_file(p, 3ull << 30);
         },
         FileStatus::Unreadable, "his.txt: too large (3.0 GB, at most 16 MB)"},
        {"16 MB", 02775,
         [](const std::string& p, const std::string&) {
             std::ofstream(p) << "x";
             fs::resize_file(p, 16u << 20);
         },
         FileStatus::Ok, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_EQ(::chmod(dir.path.c_str(), c.folder), 0);
        c.make(dir.path + "/his.txt", dir.path);
        GameDirectory d(dir.path);
        std::vector<std::uint8_t> bytes;
        EXPECT_EQ(d.read("his.txt", bytes), c.status);
        if (c.status != FileStatus::Ok) {
            EXPECT_EQ(d.problem(), c.problem);
            EXPECT_TRUE(bytes.empty());
        }
    }
}

TEST(SharedFolder, ALinkPlantedAtALogsNameIsNotWrittenThrough) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path.c_str(), 02775), 0);
    ASSERT_TRUE(makeFolderIn(dir.path, "logs"));
    const std::string victim = dir.path + "/notes.txt";
    std::ofstream(victim) << "the teacher's notes";
    fs::create_symlink(victim, dir.path + "/logs/a.jsonl");
    OutputFile log;
    EXPECT_FALSE(log.open(dir.path + "/logs/a.jsonl", OutputFile::Mode::Append));
    log.writeLine("{}");
    log.close();
    std::ifstream in(victim);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "the teacher's notes");
    // In a folder of this account's own a link is written through, as a path
    // given on the command line may be.
    TempDir own;
    fs::create_symlink(victim, own.path + "/b.jsonl");
    EXPECT_TRUE(log.open(own.path + "/b.jsonl", OutputFile::Mode::Append));
    EXPECT_TRUE(log.close());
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
