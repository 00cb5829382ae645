// The command line is bytes already, UTF-8 in a UTF-8 locale.
#include "ProgramEntry.h"

#include <csignal>

int main(int argc, char** argv)
{
    // Under a file size limit (ulimit -f) a write then fails, as on a full
    // disk, and is reported, instead of ending the program mid-file.
    std::signal(SIGXFSZ, SIG_IGN);
    return programMain(argc, argv);
}
