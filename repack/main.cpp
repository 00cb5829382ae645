// d88repack: puts edited files back into the title's disks of a D88 file,
// writing a new D88 file from which d88extract takes them out as handed in.
#include "ProgramEntry.h"
#include "RepackRun.h"

int programMain(int argc, char** argv)
{
    return runRepack(argc, argv);
}
