// Keyboard and joystick: polled keys, stick and buttons, calibration, and the
// stick-to-arrow rule of the player step.
#include "devices/keyboard.h"

#include "devices/screen.h"
#include "devices/sound.h"
#include "game/control.h"
#include "platform/game_platform.h"

namespace mq {

std::string readKey(Game& g) { return g.platform->readKey(); }

int stick(Game& g, int n) {
    switch (n) {
        case 0:
            // One measurement of both axes; an axis without a reading keeps
            // its value because the platform leaves it alone.
            g.platform->sampleStick(g.stickX, g.stickY);
            return g.stickX;
        case 1: return g.stickY;
        default: fail(g, "Illegal function call", "stick");
    }
}

int strig(Game& g, int n) {
    switch (n) {
        case 1: return g.platform->buttonDown(1) ? -1 : 0;
        case 5: return g.platform->buttonDown(2) ? -1 : 0;
        default: fail(g, "Illegal function call", "strig");
    }
}

namespace {

bool eitherButton(Game& g) { return strig(g, 1) == -1 || strig(g, 5) == -1; }

// Shows the two-line request from `row` on, then samples the stick until a
// button is seen held; gives the sample of that pass.
void askCorner(Game& g, int row, const char* request, int& x, int& y) {
    locate(g, row, 4);
    printText(g, request, true);
    locate(g, row + 1, 4);
    printText(g, "and press button.", true);
    do {
        x = stick(g, 0);
        y = stick(g, 1);
    } while (!eitherButton(g));
}

}  // namespace

void calibrateJoystick(Game& g) {
    PlaceScope scope(g, "calibrateJoystick");
    for (;;) {
        g.buttonsOn = true;

        // Upper left corner: box outline and its corner mark.
        drawLine(g, 40, 8, 72, 8, 3);
        drawLine(g, 72, 8, 72, 40, 3);
        drawLine(g, 72, 40, 40, 40, 3);
        drawLine(g, 40, 40, 40, 8, 3);
        fillBox(g, 40, 8, 48, 16, 3);
        int x = 0, y = 0;
        askCorner(g, 8, "Move joystick to upper left corner", x, y);
        g.joyMinX = wrap16(x);
        g.joyMinY = wrap16(y);
        while (eitherButton(g)) {
        }

        // Lower right corner; the outline along the upper left stays.
        fillBox(g, 41, 9, 48, 16, 0);
        fillBox(g, 64, 32, 72, 40, 3);
        askCorner(g, 11, "Move joystick to lower right corner", x, y);
        g.joyMaxX = wrap16(x);
        g.joyMaxY = wrap16(y);

        clearScreen(g);
        if (g.joyMinX + 20 > g.joyMaxX || g.joyMinY + 20 > g.joyMaxY) {
            // Too small a range or the corners swapped: the message stays
            // while the next attempt draws over it.
            showJoystickError(g);
            continue;
        }
        return;
    }
}

void showJoystickError(Game& g) {
    beep(g);
    locate(g, 14, 8);
    printText(g, "Joystick error");
}

void joystickToKey(Game& g) {
    int x = stick(g, 0);
    int y = stick(g, 1);
    int tx = (g.joyMaxX - g.joyMinX) / 3;
    int ty = (g.joyMaxY - g.joyMinY) / 3;
    // Later hits overwrite earlier ones, so in a corner the vertical wins.
    if (x < g.joyMinX + tx) g.lastKey = KeyLeft;
    if (x > g.joyMaxX - tx) g.lastKey = KeyRight;
    if (y < g.joyMinY + ty) g.lastKey = KeyUp;
    if (y > g.joyMaxY - ty) g.lastKey = KeyDown;
}

}  // namespace mq
