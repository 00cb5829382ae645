/*
 * Passes the command line to runExtractor() and returns its result unchanged.
 */
#include "ProgramEntry.h"
#include "Run.h"

int programMain(int argc, char** argv)
{
    return runExtractor(argc, argv);
}
