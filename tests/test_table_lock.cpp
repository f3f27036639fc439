// Two games of one folder finishing at once: two processes enter their
// initials against the same "his.txt", and both entries must be kept.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/common/game_directory.h"
#include "scores/highscores.h"
#include "support/fixtures.h"

namespace mq::test {
namespace {

// The test platform with "his.txt" and its lock in a real folder. The first
// key read (the initials editor, after the table has been read) reports on
// `ready` and waits for one byte on `go`.
class SharedTable : public TestPlatform {
public:
    SharedTable(const std::string& folder, int ready, int go) : dir_(folder), ready_(ready), go_(go) {}
    FileStatus readFile(const std::string& name, std::vector<std::uint8_t>& out) override {
        return name == "his.txt" ? dir_.read(name, out) : TestPlatform::readFile(name, out);
    }
    FileStatus prepareWrite(const std::string& name) override { return dir_.prepare(name); }
    FileStatus writeFile(const std::string& name, const std::vector<std::uint8_t>& data) override {
        return dir_.write(name, data);
    }
    bool lockScores() override { return dir_.lockScores(); }
    void unlockScores() override { dir_.unlockScores(); }
    std::string readKey() override {
        if (!released_) {
            char c = 'r';
            released_ = ::write(ready_, &c, 1) == 1 && ::read(go_, &c, 1) == 1;
        }
        return TestPlatform::readKey();
    }

private:
    GameDirectory dir_;
    int ready_, go_;
    bool released_ = false;
};

struct Player {
    pid_t pid;
    int go;
};

// A child process that plays the game over with `score` and the initials.
Player startPlayer(const std::string& folder, int ready, i16 score, const std::string& initials) {
    int go[2];
    if (::pipe(go) != 0) return {-1, -1};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(go[1]);
        int status = 1;
        try {
            SharedTable p(folder, ready, go[0]);
            auto g = makeLoadedGame(p);
            g->score = score;
            for (char c : initials) p.keys.emplace_back(1, c);
            p.keys.push_back("\r");
            p.keys.push_back("y");
            status = showHighScores(*g) == AfterGameOver::NewGame ? 0 : 1;
        } catch (...) {
        }
        ::_exit(status);
    }
    ::close(go[0]);
    return {pid, go[1]};
}

int finish(const Player& p) {
    int status = -1;
    ::waitpid(p.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HighScoreLock, TwoGamesFinishingTogetherKeepBothEntries) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("mq-lock-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string table = highScoreText({"OLD", "AB", "CD", "EF", "GH"}, {50, 40, 30, 20, 10});
    // Round 0 lets the games save one after the other; the later rounds
    // release both at once.
    for (int round = 0; round < 12; ++round) {
        {
            std::vector<std::uint8_t> bytes(table.begin(), table.end());
            GameDirectory dir(folder);
            ASSERT_EQ(dir.write("his.txt", bytes), FileStatus::Ok);
        }
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        Player a = startPlayer(folder, ready[1], 45, "AAA");
        Player b = startPlayer(folder, ready[1], 35, "BBB");
        ASSERT_GT(a.pid, 0);
        ASSERT_GT(b.pid, 0);
        char c;
        // Both have read the old table and wait in the initials editor.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ASSERT_EQ(::write(a.go, "g", 1), 1);
        if (round == 0) {
            EXPECT_EQ(finish(a), 0);
        }
        ASSERT_EQ(::write(b.go, "g", 1), 1);
        if (round != 0) {
            EXPECT_EQ(finish(a), 0);
        }
        EXPECT_EQ(finish(b), 0);
        for (int fd : {ready[0], ready[1], a.go, b.go}) ::close(fd);

        std::vector<std::uint8_t> saved;
        GameDirectory dir(folder);
        ASSERT_EQ(dir.read("his.txt", saved), FileStatus::Ok);
        EXPECT_EQ(std::string(saved.begin(), saved.end()),
                  highScoreText({"OLD", "AAA", "AB", "BBB", "CD"}, {50, 45, 40, 35, 30}))
            << "round " << round;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mq::test
