// Start-up: graphics mode, settings, colours, joystick, the bank, the speed
// of the machine, the topic's title and word list.
#include <algorithm>
#include <string>

#include "data/image.h"
#include "data/wordlist.h"
#include "devices/keyboard.h"
#include "devices/screen.h"
#include "devices/text.h"
#include "game/control.h"
#include "game/flow.h"

namespace mq {

namespace {

// Clock readings that fit into one whole second, after waiting for a new
// second to begin. Kept wide and bounded so a fast machine cannot overflow it.
long countReadings(Game& g) {
    std::string t = timeOfDay(g);
    while (timeOfDay(g) == t) {
    }
    t = timeOfDay(g);
    long count = 0;
    while (timeOfDay(g) == t) ++count;
    return std::min(count, 32767L);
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
    loadImage(g, "parms.dat", g.settingsArea);
    g.settings = decodeSettings(g.settingsArea);
    checkSettings(g);
    setColors(g, g.settings.backgroundColor, g.settings.paletteNumber);
    if (g.settings.joystickOn != 0) calibrateJoystick(g);
    loadImage(g, "mz.dat", g.bank);
    calibrateSpeed(g);
    g.loadedPictureSet = -1;
    g.stepDelay = wrap16(wrap16(wrap16(2 - g.settings.skillLevel) * g.speedCount) * 3);
    g.topic = g.settings.topicNumber;
    readTopicTitles(g);
    readWordList(g);
}

}  // namespace mq
