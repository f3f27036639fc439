// The soak bot: plays headless games with random keys (seeded, so every run
// can be repeated) over every combination of skill, chasers' rule, lives,
// prize count, quiz mode and magnified words, and checks the game after
// every frame: score and lives never negative, the player and the chasers
// inside the screen, and every wall pixel of the maze where the maze put it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "data/bank.h"
#include "data/memory_image.h"
#include "devices/key_codes.h"
#include "devices/screen.h"
#include "game/control.h"
#include "flow/flow.h"
#include "support/test_platform.h"

namespace {

struct Combination {
    int skill, style, lives, prizes, quizMode, magnify;
};

// Gives 3 * 3 * 5 * 5 * 4 * 2 = 1800 entries, the innermost loop changing fastest: magnify changes
// with each entry, the quiz mode every 2, prizes every 8, lives every 40, style every 200 and
// skill every 600. main() picks entries by run number, so reordering the loops or changing a range
// changes which game a given --run repeats.
std::vector<Combination> allCombinations() {
    std::vector<Combination> out;
    for (int skill = 0; skill <= 2; ++skill)
        for (int style = 0; style <= 2; ++style)
            for (int lives = 0; lives <= 4; ++lives)
                for (int prizes = -1; prizes <= 3; ++prizes)
                    for (int mode = 0; mode <= 3; ++mode)
                        for (int magnify = 0; magnify <= 1; ++magnify)
                            out.push_back({skill, style, lives, prizes, mode, magnify});
    return out;
}

// Shared by checkFrame() and the key source in main(). `frames` adds up over all runs, while
// `framesThisRun` starts again at 0 with each; an empty `problem` means that nothing has been
// found.
struct Watch {
    long long frames = 0;
    long long framesThisRun = 0;
    long long frameLimit = 0;
    long long pollsSinceFrame = 0;
    std::string problem;
};

// Does not return: the exception leaves the game from inside the frame hook and reaches main()
// with status 3, so the first fault of a frame is the one reported.
void fault(Watch& w, const mq::Game& g, const std::string& what) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "level %d frame %lld: ", g.level, w.framesThisRun);
    w.problem = buf + what;
    throw mq::ProgramExit{3};
}

// The two bands are 16 pixel rows each and match whole maze rows: 80 to 95 are rows 6 and 7, 120
// to 135 are rows 11 and 12. checkFrame() skips wall pixels there while magnified words are on.
bool magnifyMayPaint(const mq::Game& g, int y) {
    return g.words.magnifyWords != 0 && ((y >= 80 && y <= 95) || (y >= 120 && y <= 135));
}

void checkFrame(mq::Game& g, void* context) {
    auto& w = *static_cast<Watch*>(context);
    // Static, so the environment is asked once and not at every frame.
    static const bool trace = std::getenv("MQ_SOAK_TRACE") != nullptr;
    if (trace)
        std::fprintf(stderr, "frame %lld level %d player %d,%d dir %d step %d probe %d,%d=%d lives %d score %d\n",
                     w.framesThisRun, g.level, g.playerX, g.playerY, g.playerDirection, g.playerStep, g.probeX,
                     g.probeY, g.probeColor, g.lives, g.score);
    if (trace && std::getenv("MQ_SOAK_COLUMN")) {
        // Prints the colours of one pixel column from y 176 down to 199 as a row of digits. It
        // works only together with MQ_SOAK_TRACE.
        int x = std::atoi(std::getenv("MQ_SOAK_COLUMN"));
        for (int y = 176; y < 200; ++y) std::fprintf(stderr, "%d", mq::pointColor(g, x, y));
        std::fprintf(stderr, "\n");
    }
    ++w.frames;
    // Counted before the checks, so the first frame of a run is reported as frame 1.
    ++w.framesThisRun;
    // Shows the poll counter in main() that the game is still drawing frames.
    w.pollsSinceFrame = 0;
    if (g.score < 0) fault(w, g, "negative score");
    if (g.lives < 0) fault(w, g, "negative lives");
    // A game started without lives never places the figure: it keeps (0, 0),
    // and the one frame such a game lasts may still turn it there.
    const bool placed = g.settings.startLives > 0 && (g.playerX != 0 || g.playerY != 0);
    // The area checked runs from x + 1 to x + 16 and from y - 1 to y + 12, so playerX may be -1 to
    // 303 and playerY 1 to 187.
    if (placed && (g.playerX + 1 < 0 || g.playerX + 16 > 319 || g.playerY - 1 < 0 || g.playerY + 12 > 199))
        fault(w, g, "player outside the screen at " + std::to_string(g.playerX) + "," + std::to_string(g.playerY));
    // The second condition keeps the index within the first four entries whatever chaserCount
    // says.
    for (int i = 0; i < g.chaserCount && i < 4; ++i) {
        int x = g.chaserX[i], y = g.chaserY[i];
        // A chaser at (0, 0) is passed over, much as the player is above. The others may have x
        // from 0 to 304 and y from 0 to 187.
        if (x == 0 && y == 0) continue;
        if (x < 0 || x + 15 > 319 || y < 0 || y + 12 > 199)
            fault(w, g, "chaser " + std::to_string(i) + " outside the screen");
    }
    // Looked up anew at each frame because the level can change during a run.
    const int maze = mq::bank::mazeForLevel(g.level);
    for (int r = 0; r < mq::bank::MazeRows; ++r)
        for (int c = mq::bank::FirstBlockColumn; c <= mq::bank::LastBlockColumn; ++c) {
            if (!mq::bank::mazeWall(g.bank, maze, r, c)) continue;
            // A maze block is 8 by 8 pixels and row 0 starts at y 32: row 6, column 5 covers y 80
            // to 87 and x 40 to 47. Each of its pixels must have colour 2 if the block is a wall.
            for (int y = 32 + 8 * r; y < 40 + 8 * r; ++y) {
                if (magnifyMayPaint(g, y)) continue;
                for (int x = 8 * c; x < 8 * c + 8; ++x)
                    if (mq::pointColor(g, x, y) != 2)
                        fault(w, g,
                              "wall pixel (" + std::to_string(x) + "," + std::to_string(y) + ") of maze " +
                                  std::to_string(maze) + " changed");
            }
        }
    // Comes last so that the final frame is checked too. Status 0 tells main() that the run ended
    // well, and the next one starts.
    if (w.framesThisRun >= w.frameLimit) throw mq::ProgramExit{0};
}

// A file that cannot be opened gives an empty vector; for parms.dat the size check in main() then
// refuses it.
std::vector<std::uint8_t> readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    // By default the content is looked for beside the program. Started by bare name, argv[0] has
    // no folder part, and the empty string is turned into "." further down.
    std::string contentDir = std::filesystem::path(argv[0]).parent_path().string();
    double seconds = 60;
    long long totalFrames = 0;  // 0: run for `seconds`
    long long framesPerRun = 4000;
    unsigned seed = 1;
    long long onlyRun = -1;  // repeat just this run
    long long firstRun = 0;  // start with this run (parallel soaks cover different combinations)
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Fetches the value of option `a` and moves `i` past it, so the loop does not take the
        // value for an option.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "mazequiz-soak: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--content") contentDir = next();
        else if (a == "--seconds") seconds = std::stod(next());
        else if (a == "--frames") totalFrames = std::stoll(next());
        else if (a == "--frames-per-run") framesPerRun = std::stoll(next());
        else if (a == "--seed") seed = static_cast<unsigned>(std::stoul(next()));
        else if (a == "--run") onlyRun = std::stoll(next());
        else if (a == "--first") firstRun = std::stoll(next());
        else {
            std::fprintf(
                stderr,
                "usage: mazequiz-soak [--content DIR] [--seconds S | --frames N] [--frames-per-run N] [--seed S] [--first N] [--run N]\n");
            return 2;
        }
    }
    if (contentDir.empty()) contentDir = ".";

    // Read from disk once. Each run gets its own copy, so files changed by one game do not reach
    // the next.
    std::map<std::string, std::vector<std::uint8_t>> content;
    for (const auto& e : std::filesystem::directory_iterator(contentDir)) {
        auto ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".dat" || ext == ".txt"))
            content[e.path().filename().string()] = readAll(e.path());
    }
    // The settings are taken from bytes 7 to 26 of parms.dat below, which is why it needs at least
    // 27 bytes; subspan() does not check this itself.
    for (const char* needed : {"mz.dat", "parms.dat"})
        if (!content.count(needed) || (std::string(needed) == "parms.dat" && content[needed].size() < 27)) {
            std::fprintf(stderr, "mazequiz-soak: no usable %s in %s\n", needed, contentDir.c_str());
            return 2;
        }

    const auto combos = allCombinations();
    const auto start = std::chrono::steady_clock::now();
    Watch watch;
    long long runs = 0;
    // There is no end condition here: the loop is left by the breaks below or by the return after
    // a problem. --run takes precedence over --first.
    for (std::size_t n = onlyRun >= 0 ? static_cast<std::size_t>(onlyRun) : static_cast<std::size_t>(firstRun);; ++n) {
        if (onlyRun >= 0 && n != static_cast<std::size_t>(onlyRun)) break;
        // Each run has its own key sequence, so any run can be repeated alone.
        std::mt19937 rng(seed * 1000003u + static_cast<unsigned>(n));
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Tested between runs only, so a run under way is finished and the total may pass the
        // limit. With --frames given, the time is not considered.
        if (totalFrames > 0 ? watch.frames >= totalFrames : elapsed >= seconds) break;
        // The run number wraps around the table: run 1803 uses entry 3, which has quiz mode 1,
        // magnify 1 and the first value of everything else.
        const Combination& c = combos[n % combos.size()];
        mq::test::TestPlatform platform;
        platform.files = content;
        platform.pace = 0;
        // Starts from the settings of the content folder, so that the fields not set below keep
        // their values there.
        mq::GameSettings s = mq::decodeSettings(std::span<const std::uint8_t>(content["parms.dat"]).subspan(7, 20));
        s.skillLevel = static_cast<mq::i16>(c.skill);
        s.chaserStyle = static_cast<mq::i16>(c.style);
        s.startLives = static_cast<mq::i16>(c.lives);
        s.prizeCount = static_cast<mq::i16>(c.prizes);
        // Leaves the keys pushed by onPoll as the input of the game.
        s.joystickOn = 0;
        s.soundOn = static_cast<mq::i16>(n % 2);
        std::array<std::uint8_t, mq::SettingsAreaSize> area{};
        mq::encodeSettings(s, area);
        std::string image = mq::makeImage(area);
        // The settings are handed over as a file of the platform, not written into the Game, and
        // only this run's copy is replaced.
        platform.files["parms.dat"] = std::vector<std::uint8_t>(image.begin(), image.end());

        auto game = std::make_unique<mq::Game>(platform);
        mq::Game& g = *game;
        // The Watch outlives the runs, while the platform and the game are new for each, so the
        // counters of a run have to be set here.
        watch.framesThisRun = 0;
        watch.frameLimit = framesPerRun;
        g.frameHook = checkFrame;
        g.frameHookContext = &watch;
        std::uniform_real_distribution<double> u(0, 1);
        platform.onPoll = [&](mq::test::TestPlatform& p) {
            // The frame limit cannot end a game that keeps polling without drawing, so this count
            // does. checkFrame() sets it back to 0 at each frame.
            if (++watch.pollsSinceFrame > 5'000'000) {
                watch.problem = "no frame for 5,000,000 polls (stuck outside play)";
                throw mq::ProgramExit{3};
            }
            // No key is added while one is waiting, and then no random number is drawn either;
            // otherwise about 8 polls in 100 add one. Any change to the number or order of draws
            // gives every seed different games.
            if (!p.keys.empty() || u(rng) > 0.08) return;
            double k = u(rng);
            static const mq::PcKey arrows[] = {mq::PcKey::Up, mq::PcKey::Down, mq::PcKey::Left, mq::PcKey::Right};
            // The limits are cumulative: k = 0.80 fails the tests for 0.62 and 0.77 and passes
            // 0.83, giving a space. Arrows thus get 62 percent, Enter 15, space 6 and letters 7,
            // while Escape gets only 0.3.
            if (k < 0.62) p.keys.push_back(mq::keyString(arrows[rng() % 4]));
            else if (k < 0.77) p.keys.push_back("\r");
            else if (k < 0.83) p.keys.push_back(" ");
            else if (k < 0.90) p.keys.push_back(std::string(1, static_cast<char>('A' + rng() % 26)));
            else if (k < 0.93) p.keys.push_back("\b");
            else if (k < 0.97) p.keys.push_back("y");
            else if (k < 0.972) p.keys.push_back("n");
            else if (k < 0.975) p.keys.push_back("\x1b");
            else if (k < 0.99) p.keys.push_back(mq::keyString(mq::PcKey::F1));  // an extended key
            else p.keys.push_back(",");
        };
        int status = 0;
        try {
            mq::startUp(g);
            // These two are not among the GameSettings encoded above, so they are set directly in
            // the game, between start-up and play.
            g.words.quizMode = static_cast<mq::i16>(c.quizMode);
            g.words.magnifyWords = static_cast<mq::i16>(c.magnify);
            mq::runGames(g);
        } catch (const mq::ProgramExit& e) {
            // Status 0 comes from reaching the frame limit and 3 from fault() or the poll limit.
            // Another status without a recorded problem counts as a good run.
            status = e.status;
        } catch (const mq::FatalError& e) {
            watch.problem = "fatal error: " + mq::fatalText(e) + " (level " + std::to_string(g.level) + ", frame " +
                            std::to_string(watch.framesThisRun) + ", player at " + std::to_string(g.playerX) + "," +
                            std::to_string(g.playerY) + " facing " + std::to_string(g.playerDirection) + ")";
            status = 3;
        }
        ++runs;
        // The first problem ends the whole soak. The message gives the seed and the run number,
        // which passed as --seed and --run play the same game again.
        if (status == 3 || !watch.problem.empty()) {
            std::fprintf(stderr,
                         "mazequiz-soak: seed %u run %zu (skill %d, style %d, lives %d, prizes %d, quiz mode %d, "
                         "magnify %d): %s\n",
                         seed, n, c.skill, c.style, c.lives, c.prizes, c.quizMode, c.magnify, watch.problem.c_str());
            return 1;
        }
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The time is tested before dividing, so a soak too short to measure does not divide by zero.
    std::printf(
        "mazequiz-soak: %lld frames in %lld runs over %zu combinations, %.1f s, %.0f frames/s, no problem found\n",
        watch.frames, runs, combos.size(), elapsed, watch.frames / (elapsed > 0 ? elapsed : 1));
    return 0;
}
