// stellwen-replay --compare A.log B.log: two recordings of one sky compared as the Compare window
// compares two sources, with the same code.
#pragma once

// argv[1] is "--compare". Returns the program's exit status.
int CompareMain(int argc, char** argv);
