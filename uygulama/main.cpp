/*
 * Passes the command line unchanged to vesikon::main, whose result becomes the exit code.
 */
#include "uygulama/baslat.h"

int main(int argc, char** argv) { return vesikon::main(argc, argv); }
