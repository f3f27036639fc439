// The high-score table saved through the game's own code path over a real
// game directory: the exact bytes of "his.txt", writes killed at random
// moments, and temporary files left by killed writers.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/common/game_directory.h"
#include "platform/headless/headless.h"
#include "scores/highscores.h"
#include "support/temp_dir.h"

namespace mq {
namespace {

namespace fs = std::filesystem;

struct TempDir : test::TempDir {
    TempDir() : test::TempDir("mq-save") {}
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> tempFiles(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("his.txt.tmp")) out.push_back(e.path().filename());
    return out;
}

// A game over the real directory platform of the headless runner.
struct DirGame {
    std::ostringstream chain;
    HeadlessPlatform platform;
    std::unique_ptr<Game> g;
    explicit DirGame(const std::string& dir) : platform(dir, 5'000'000, ClockReading{12, 0, 0, 0}, chain) {
        g = std::make_unique<Game>(platform);
    }
    void setTable(const char* const (&initials)[5], const int (&scores)[5]) {
        for (int i = 0; i < 5; ++i) {
            g->table.initials[i] = initials[i];
            g->table.highScore[i] = static_cast<i16>(scores[i]);
        }
    }
};

const char* const TableAInitials[5] = {"ANN", "BO", "", "C D", "EVE"};
const int TableAScores[5] = {1200, 340, 0, -5, 7};
const std::string TableABytes = "ANN\r\n 1200 \r\nBO\r\n 340 \r\n\r\n 0 \r\nC D\r\n-5 \r\nEVE\r\n 7 \r\n\x1a";

const char* const TableBInitials[5] = {"ZZZ", "YY", "X", "WWW", "V"};
const int TableBScores[5] = {32767, 999, 500, 20, 1};
const std::string TableBBytes = "ZZZ\r\n 32767 \r\nYY\r\n 999 \r\nX\r\n 500 \r\nWWW\r\n 20 \r\nV\r\n 1 \r\n\x1a";

TEST(SaveHighScores, WritesTheGameFormatExactlyAndReplacesTheOldTable) {
    TempDir dir;
    DirGame game(dir.path);
    game.setTable(TableAInitials, TableAScores);
    writeHighScores(*game.g);
    EXPECT_EQ(readAll(dir.path + "/his.txt"), TableABytes);
    game.setTable(TableBInitials, TableBScores);
    writeHighScores(*game.g);
    EXPECT_EQ(readAll(dir.path + "/his.txt"), TableBBytes);
    EXPECT_TRUE(tempFiles(dir.path).empty());
}

TEST(SaveHighScores, KeepsTheExistingSpellingOfTheFileName) {
    TempDir dir;
    std::ofstream(dir.path + "/HIS.TXT") << "old";
    DirGame game(dir.path);
    game.setTable(TableAInitials, TableAScores);
    writeHighScores(*game.g);
    EXPECT_EQ(readAll(dir.path + "/HIS.TXT"), TableABytes);
    EXPECT_FALSE(fs::exists(dir.path + "/his.txt"));
}

// A writer killed before its rename leaves "his.txt.tmp<pid>"; the next write
// of the table removes it. A temporary file of a process that still runs
// belongs to another writer and stays.
TEST(SaveHighScores, NextWriteRemovesTempFilesOfKilledWritersOnly) {
    TempDir dir;
    pid_t dead = ::fork();
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const std::string stale = dir.path + "/his.txt.tmp" + std::to_string(dead);
    const std::string live = dir.path + "/his.txt.tmp" + std::to_string(::getppid());
    const std::string other = dir.path + "/parms.dat.tmp" + std::to_string(dead);
    const std::string staleNamed = dir.path + "/his.txt.tmp" + std::to_string(dead) + ".k3x9q0abzz";
    for (const auto& p : {stale, live, other, staleNamed}) std::ofstream(p) << "half";
    // A link in a killed writer's name is no temporary file of ours: it stays,
    // and what it points to is never touched.
    const std::string target = dir.path + "/precious";
    std::ofstream(target) << "precious";
    const std::string link = dir.path + "/his.txt.tmp" + std::to_string(dead) + ".linkedname";
    fs::create_symlink(target, link);
    DirGame game(dir.path);
    game.setTable(TableAInitials, TableAScores);
    writeHighScores(*game.g);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(staleNamed));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));  // another file's leftovers wait for its own next write
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readAll(target), "precious");
    EXPECT_EQ(readAll(dir.path + "/his.txt"), TableABytes);
}

// What the directory does with files it cannot use: a file that exists but
// cannot be read is never "not found"; a file without write permission is
// not replaced; a replaced file keeps its mode; a write's temporary file is
// created when the file is opened for writing, and only there.
TEST(GameDirectoryFiles, UnreadableReadOnlyAndModesEachAsTheirCase) {
    TempDir dir;
    GameDirectory d(dir.path);
    std::vector<std::uint8_t> data;
    fs::create_directory(dir.path + "/title0.txt");
    ASSERT_EQ(::mkfifo((dir.path + "/title1.txt").c_str(), 0644), 0);
    struct {
        const char* name;
        FileStatus status;
        const char* problem;
    } reads[] = {
        {"title0.txt", FileStatus::Unreadable, "title0.txt: not a regular file"},
        {"TITLE1.TXT", FileStatus::Unreadable, "TITLE1.TXT: not a regular file"},  // found in any spelling, and no hang
        {"title2.txt", FileStatus::NotFound, ""},
    };
    for (const auto& r : reads) {
        EXPECT_EQ(d.read(r.name, data), r.status) << r.name;
        if (r.status != FileStatus::NotFound) {
            EXPECT_EQ(d.problem(), r.problem);
        }
    }

    const std::string his = dir.path + "/his.txt";
    std::ofstream(his) << "old";
    fs::permissions(his, fs::perms(0444));
    EXPECT_EQ(d.write("his.txt", {'n', 'e', 'w'}), FileStatus::ReadOnly);
    EXPECT_EQ(d.problem(), "his.txt: read-only");
    EXPECT_EQ(readAll(his), "old");
    EXPECT_TRUE(tempFiles(dir.path).empty());

    for (unsigned mode : {0600u, 0640u, 0664u}) {
        fs::permissions(his, fs::perms(mode));
        ASSERT_EQ(d.prepare("his.txt"), FileStatus::Ok);
        std::vector<std::string> temps = tempFiles(dir.path);
        ASSERT_EQ(temps.size(), 1u);  // created at the open, with a name nobody could guess
        EXPECT_NE(temps[0], "his.txt.tmp" + std::to_string(::getpid()));
        EXPECT_EQ(d.write("his.txt", {'n', 'e', 'w'}), FileStatus::Ok);
        EXPECT_EQ(readAll(his), "new");
        EXPECT_EQ(static_cast<unsigned>(fs::status(his).permissions()) & 0777u, mode);
        EXPECT_TRUE(tempFiles(dir.path).empty());
    }
    // The owner stays too, where this user may give it (root, as in CI).
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(his.c_str(), 65534, 65534), 0);
        EXPECT_EQ(d.write("his.txt", {'o', 'w', 'n'}), FileStatus::Ok);
        struct stat st {};
        ASSERT_EQ(::stat(his.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
    // A write opened but never stored leaves nothing behind.
    {
        GameDirectory other(dir.path);
        ASSERT_EQ(other.prepare("his.txt"), FileStatus::Ok);
    }
    EXPECT_TRUE(tempFiles(dir.path).empty());
}

// A child process writes tables A and B in turn, as fast as it can, until it
// is killed with SIGKILL at a random moment. After every kill the file holds
// one whole table, and the temporary files never pile up.
TEST(SaveHighScores, KilledWhileWritingLeavesTheOldOrTheNewTable) {
    TempDir dir;
    {
        DirGame game(dir.path);
        game.setTable(TableAInitials, TableAScores);
        writeHighScores(*game.g);
    }
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    int sawA = 0, sawB = 0;
    const int Kills = 60;
    for (int round = 0; round < Kills; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            DirGame game(dir.path);
            bool first = true;
            for (long n = 0;; ++n) {
                if (n % 2 == 0) game.setTable(TableBInitials, TableBScores);
                else game.setTable(TableAInitials, TableAScores);
                writeHighScores(*game.g);
                if (first) {
                    first = false;
                    (void)!::write(ready[1], "x", 1);
                }
            }
        }
        ::close(ready[1]);
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the writer died before its first write";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
        const std::string now = readAll(dir.path + "/his.txt");
        ASSERT_TRUE(now == TableABytes || now == TableBBytes)
            << "round " << round << ": his.txt holds " << now.size() << " bytes";
        sawA += now == TableABytes;
        sawB += now == TableBBytes;
        // At most the one killed writer's temporary file is left over.
        ASSERT_LE(tempFiles(dir.path).size(), 1u) << "round " << round;
    }
    EXPECT_EQ(sawA + sawB, Kills);
    // The last kill's leftover goes with the next write.
    DirGame game(dir.path);
    game.setTable(TableBInitials, TableBScores);
    writeHighScores(*game.g);
    EXPECT_TRUE(tempFiles(dir.path).empty());
    EXPECT_EQ(readAll(dir.path + "/his.txt"), TableBBytes);
}

}  // namespace
}  // namespace mq
