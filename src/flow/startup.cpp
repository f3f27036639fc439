// Start-up: graphics mode, settings, colours, joystick, the bank, the speed
// of the machine, the topic's title and word list.
#include <string>

#include "data/memory_image.h"
#include "data/wordlist.h"
#include "devices/keyboard.h"
#include "devices/screen.h"
#include "devices/strings_clock_random.h"
#include "game/control.h"
#include "game/file_formats.h"
#include "flow/flow.h"

namespace mq {

namespace {

// The longest wait the game derives from speedCount is the question's
// indicator, 12 x speedCount + 1 passes; it fits 16 bits while speedCount is
// at most 2730, so the count of readings stops at 4 x 2730 + 3. A fast machine
// loses nothing by it: one pass of a wait is 1/speedCount of the pace unit, so
// the waits keep their length and their proportions.
constexpr long MaxSpeedCount = 2730;
constexpr long MaxReadings = 4 * MaxSpeedCount + 3;
static_assert(12 * MaxSpeedCount + 1 <= 32767);

// Clock readings that fit into one whole second, after waiting for a new
// second to begin. Counting stops at the bound: the rest of the second would
// not change the result.
long countReadings(Game& g) {
    std::string t = timeOfDay(g);
    while (timeOfDay(g) == t) {
    }
    t = timeOfDay(g);
    long count = 0;
    while (count < MaxReadings && timeOfDay(g) == t) ++count;
    return count;
}

// Settings that would make the game index outside its tables end the run
// before anything else happens.
void checkSettings(const Game& g) {
    if (g.settings.topicNumber < 0 || g.settings.topicNumber > 7) fail(g, "Bad settings", "topicNumber");
    if (g.settings.prizeCount < -1 || g.settings.prizeCount > 3) fail(g, "Bad settings", "prizeCount");
}

}  // namespace

void calibrateSpeed(Game& g) { g.speedCount = wrap16(countReadings(g) / 4); }

void startUp(Game& g) {
    PlaceScope scope(g, "startUp");
    setGraphicsMode(g);
    loadImage(g, SettingsFile, g.settingsArea);
    g.settings = decodeSettings(g.settingsArea);
    checkSettings(g);
    setColors(g, g.settings.backgroundColor, g.settings.paletteNumber);
    if (g.settings.joystickOn != 0) calibrateJoystick(g);
    loadImage(g, BankFile, g.bank);
    calibrateSpeed(g);
    // Set once here and never again: a picture set stays loaded from one
    // level, and one game, to the next (kept as the rules have it).
    g.loadedPictureSet = -1;
    g.stepDelay = wrap16(wrap16(wrap16(2 - g.settings.skillLevel) * g.speedCount) * 3);
    g.topic = g.settings.topicNumber;
    readTopicTitles(g);
    readWordList(g);
}

}  // namespace mq
