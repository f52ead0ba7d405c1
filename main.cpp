/*
 * The program's entry point, which passes the arguments to RunProgram and returns its result.
 */
#include "app/program.h"

int main(int argc, char* argv[]) { return morse::RunProgram(argc, argv); }
