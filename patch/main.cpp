// d88patch: makes a patch of the title's edited files that applies to any
// dump of the title whose files match, and applies it.
#include "PatchRun.h"
#include "ProgramEntry.h"

#include <csignal>

int programMain(int argc, char** argv)
{
#ifdef SIGXFSZ
    // Under a file size limit (ulimit -f) a write then fails, as on a full
    // disk, and is reported, instead of ending the program mid-file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    return runPatch(argc, argv);
}
