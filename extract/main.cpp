#include "ProgramEntry.h"
#include "Run.h"

#include <csignal>

int programMain(int argc, char** argv)
{
#ifdef SIGXFSZ
    // Under a file size limit (ulimit -f) a write then fails, as on a full
    // disk, and is reported, instead of ending the program mid-file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    return runExtractor(argc, argv);
}
