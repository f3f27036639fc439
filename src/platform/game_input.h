// The input: the keyboard's type-ahead buffer and joystick A.
#pragma once

#include <string>

namespace mq {

class GameInput {
public:
    virtual ~GameInput() = default;

    // The next key of the type-ahead buffer as a key string ("" when the
    // buffer is empty, one character, or "\0" + scan code character).
    virtual std::string readKey() = 0;
    // One sample of both axes (0..255, small = left/top); an axis without a
    // reading keeps its previous value. Buttons 1 and 2.
    virtual void sampleStick(int& x, int& y) = 0;
    virtual bool buttonDown(int button) = 0;
};

}  // namespace mq
