// d88patch: makes a patch of the title's edited files that applies to any
// dump of the title whose files match, and applies it.
#include "PatchRun.h"
#include "ProgramEntry.h"

int programMain(int argc, char** argv)
{
    return runPatch(argc, argv);
}
