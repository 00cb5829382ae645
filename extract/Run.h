#ifndef D88EXTRACT_EXTRACT_RUN_H
#define D88EXTRACT_EXTRACT_RUN_H

// One whole run of the extractor over a command line: argv[1] is the D88
// file, an optional argv[2] of "-d" writes into the working directory
// instead of the folder "FILES". Returns the exit status. Can be called
// repeatedly in one process with the same results.
int runExtractor(int argc, const char* const* argv);

#endif
