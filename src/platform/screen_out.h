// The screen out: the back end shows the game's screen.
#pragma once

namespace mq {

struct ScreenState;

class ScreenOut {
public:
    virtual ~ScreenOut() = default;

    // The platform shows this screen (and every later change to it) by
    // itself, at once; the game never waits for the display.
    virtual void attachScreen(const ScreenState* screen) = 0;
};

}  // namespace mq
