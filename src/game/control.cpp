/*
 * Throws failures as FatalError with a colon-joined place, and turns a caught one into display
 * text.
 */
#include "game/control.h"

#include "game/game.h"

namespace mq {

void fail(const Game& g, const char* message, const char* service) {
    // Copies g.place into the exception now, so changes to it during unwinding cannot alter the
    // reported place.
    throw FatalError{message, std::string(g.place) + ":" + service, ""};
}

void failOnFile(const Game& g, const char* message, const char* service, const std::string& file,
                const std::string& detail) {
    throw FatalError{message, std::string(g.place) + ":" + service + ":" + file, detail};
}

std::string fatalText(const FatalError& e) {
    return e.place.empty() ? e.message : e.message + " at address " + e.place;
}

}  // namespace mq
