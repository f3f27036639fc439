// The one game state: every value and fixed-size array the game keeps for the
// whole run, plus the platform it talks to. Nothing here is global, so a test
// can run several games side by side in one process.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mq {

class GamePlatform;

using i16 = std::int16_t;

// 16-bit signed arithmetic that wraps, as every game value uses.
constexpr i16 wrap16(long long v) { return static_cast<i16>(static_cast<std::uint16_t>(v)); }

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
// The random generator starts here unless the program is given another state.
constexpr std::uint32_t DefaultRandomState = 5;
constexpr std::uint32_t RandomStates = 1u << 24;

// ---------------------------------------------------------------- screen --
struct TextCursor {
    int row = 1;     // 1..25
    int column = 1;  // 1..40
};

struct ScreenState {
    std::array<std::uint8_t, ScreenWidth * ScreenHeight> pixels{};  // colour numbers 0..3, row-major
    int background = 0;                                             // 0..15 (already reduced modulo 16)
    int palette = 0;                                                // 0 or 1
    bool bright = false;  // bright intensity (background number was 8 or more)
    TextCursor cursor;
    std::uint32_t generation = 0;  // bumped by every change, so a display knows when to redraw
};

enum class PutAction { Xor, Copy, Or };

// ----------------------------------------------------------------- sound --
enum class Articulation { Normal, Legato, Staccato };

struct MusicState {
    int octave = 4;
    int tempo = 120;
    int defaultLength = 4;
    Articulation articulation = Articulation::Normal;
    bool background = false;
};

// ----------------------------------------------------------------- files --
// The one text file the game has open at a time (file number 1).
struct TextFile {
    bool open = false;
    bool writing = false;
    std::string name;
    std::vector<std::uint8_t> data;  // whole file when reading; bytes written so far when writing
    std::size_t position = 0;        // read position
};

// -------------------------------------------------------------- settings --
struct GameSettings {
    i16 soundOn = 0;
    i16 joystickOn = 0;
    i16 skillLevel = 0;
    i16 startLives = 0;
    i16 chaserStyle = 0;
    i16 clearHighScores = 0;
    i16 topicNumber = 0;
    i16 backgroundColor = 0;
    i16 paletteNumber = 0;
    i16 prizeCount = 0;
};

// ------------------------------------------------------------ data areas --
constexpr int SettingsAreaSize = 20;
constexpr int BankSize = 4896;
constexpr int PicturePlaceSize = 1106;
constexpr int PictureSetSize = 6 * PicturePlaceSize;  // 6636
constexpr int PlayfieldSaveSize = 16402;
constexpr int MaxEntries = 20;
constexpr int TopicCount = 8;
constexpr int HighScoreCount = 5;

struct WordList {
    i16 lastEntry = 0;
    i16 quizMode = 0;
    i16 magnifyWords = 0;
    std::array<std::array<std::string, 2>, MaxEntries> entryWord;
    std::array<std::array<i16, 2>, MaxEntries> entryPicture{};
};

struct HighScoreTable {
    std::array<std::string, HighScoreCount> initials;
    std::array<i16, HighScoreCount> highScore{};
};

// Directions: 1 up, 2 right, 3 down, 4 left; 0 = none.
enum : i16 { DirNone = 0, DirUp = 1, DirRight = 2, DirDown = 3, DirLeft = 4 };

// ------------------------------------------------------------------ game --
struct Game {
    explicit Game(GamePlatform& p) : platform(&p) {}

    GamePlatform* platform;

    // Name of the game operation now running, for fatal-error places.
    const char* place = "startUp";

    // Called after every frame of play (tests and the soak bot watch the game
    // through it); may throw ProgramExit to end the run.
    void (*frameHook)(Game& g, void* context) = nullptr;
    void* frameHookContext = nullptr;

    // Device state.
    ScreenState screen;
    MusicState music;
    TextFile file;
    std::uint32_t randomState = DefaultRandomState;  // 24-bit generator state
    bool buttonsOn = false;
    int stickX = 0, stickY = 0;  // last joystick sample
    i16 joyMinX = 0, joyMinY = 0, joyMaxX = 0, joyMaxY = 0;

    // Memory image target areas.
    std::array<std::uint8_t, SettingsAreaSize> settingsArea{};
    std::array<std::uint8_t, BankSize> bank{};  // MazeBank followed by SpriteBank
    std::array<std::uint8_t, PictureSetSize> pictureSet{};

    GameSettings settings;

    // Start-up values.
    i16 speedCount = 0;
    i16 stepDelay = 0;
    i16 topic = 0;
    std::array<std::string, TopicCount> topicTitles;
    std::string topicTitle;
    WordList words;
    i16 loadedPictureSet = 0;
    std::string playerName;  // for the play log (UTF-8, as given), "" when not given
    std::string logProblem;  // why the previous program's play log is incomplete, "" when it is not

    // Picture slots and work buffers.
    std::array<std::array<std::uint8_t, PicturePlaceSize>, 3> leftSlots{};
    std::array<std::array<std::uint8_t, PicturePlaceSize>, 3> rightSlots{};
    std::array<std::uint8_t, PicturePlaceSize> scratchSprite{};
    std::array<std::uint8_t, PlayfieldSaveSize> playfieldSave{};

    // Game-wide values.
    i16 score = 0;
    i16 level = 0;
    i16 lives = 0;
    i16 chaserCount = 0;
    i16 chaserStep = 0;
    i16 gameOverFlag = 0;

    // Level preparation and prizes (prize tables are 1-based: index 1..3).
    i16 prizesThisLevel = 0;
    std::array<i16, 3> leftEntry{};
    std::array<i16, 3> rightEntry{};
    std::array<i16, 4> prizeCellX{};
    std::array<i16, 4> prizeCellY{};
    i16 prizesTaken = 0;

    // Player.
    i16 playerX = 0, playerY = 0;
    i16 playerDirection = 0;
    i16 requestedDirection = 0;
    i16 playerStep = 0;
    i16 probeX = 0, probeY = 0;
    i16 probeColor = 0;
    i16 stepPhase = 0;
    bool flashOn = false;
    bool resumeOnKey = false;
    std::string lastKey;

    // Chasers.
    std::array<i16, 4> chaserX{};
    std::array<i16, 4> chaserY{};
    std::array<i16, 4> chaserDirection{};
    i16 releasedCount = 0;
    i16 releaseTimer = 0;
    bool allReleased = false;
    i16 chaserTurn = 0;

    // Question.
    bool answerSame = false;

    // High scores and the line editor.
    HighScoreTable table;
    int editRow = 0, editColumn = 0, editMaxLength = 0;
    std::string editText;
};

// Sets Game::place for the lifetime of the scope, so a failing service can
// tell which game operation called it.
class PlaceScope {
public:
    PlaceScope(Game& g, const char* name) : g_(g), previous_(g.place) { g.place = name; }
    ~PlaceScope() { g_.place = previous_; }
    PlaceScope(const PlaceScope&) = delete;
    PlaceScope& operator=(const PlaceScope&) = delete;

private:
    Game& g_;
    const char* previous_;
};

}  // namespace mq
