#include "game/control.h"

#include "game/game.h"

namespace mq {

void fail(const Game& g, const char* message, const char* service) {
    throw FatalError{message, std::string(g.place) + ":" + service};
}

std::string fatalText(const FatalError& e) { return e.message + " at address " + e.place; }

}  // namespace mq
