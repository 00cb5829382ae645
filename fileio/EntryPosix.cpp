// The command line is bytes already, UTF-8 in a UTF-8 locale.
#include "ProgramEntry.h"

int main(int argc, char** argv)
{
    return programMain(argc, argv);
}
