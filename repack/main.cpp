// d88repack: puts edited files back into the title's disks of a D88 file,
// writing a new D88 file from which d88extract takes them out as handed in.
#include "ProgramEntry.h"
#include "RepackRun.h"

#include <csignal>

int programMain(int argc, char** argv)
{
#ifdef SIGXFSZ
    // Under a file size limit (ulimit -f) a write then fails, as on a full
    // disk, and is reported, instead of ending the program mid-file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    return runRepack(argc, argv);
}
