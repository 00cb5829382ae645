#ifndef D88EXTRACT_EXTRACT_RUN_H
#define D88EXTRACT_EXTRACT_RUN_H

class D88File;

// One whole run of the extractor over a command line: argv[1] is the D88
// file, an optional argv[2] of "-d" writes into the working directory
// instead of the folder "FILES". Returns the exit status. Can be called
// repeatedly in one process with the same results.
int runExtractor(int argc, const char* const* argv);

// The run over a D88 file already open, called path in its messages: the
// header line and every image, into the folder "FILES" (made if missing, and
// left again afterwards) or, without folderMode, the working directory.
// Returns the exit status.
int extractImages(D88File& disk, bool folderMode, const char* path);

#endif
