// The game program: options, the platform they ask for, then the game.
#include "programs/common_options.h"
#include "programs/common_runs.h"

int main(int argc, char** argv) { return mq::programMain(argc, argv, "mazequiz", mq::runGameProgram); }
