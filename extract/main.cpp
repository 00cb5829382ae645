#include "Run.h"

int main(int argc, char** argv)
{
    return runExtractor(argc, argv);
}
