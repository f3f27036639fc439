// The game program: options, the platform they ask for, then the game.
#include "programs/program_main.h"
#include "programs/program_runs.h"

int main(int argc, char** argv) { return mq::programMain(argc, argv, "mazequiz", mq::runGameProgram); }
