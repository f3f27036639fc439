// The menu program `utility`: settings, topics and word lists, high scores,
// and Play, which starts the game `mazequiz` in its place. The game's "n" to
// "Play again (Y/N)?" starts this program again.
#include "programs/program_main.h"
#include "programs/program_runs.h"

int main(int argc, char** argv) { return mq::programMain(argc, argv, "utility", mq::runMenuProgram); }
