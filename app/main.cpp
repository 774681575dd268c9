/*
 * Passes the command line to ProgramMainBlock and exits with its result.
 */
#include "player/ProgramMain.h"

int main(int argc, char** argv) { return ProgramMainBlock(argc, argv); }
