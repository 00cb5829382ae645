#ifndef D88EXTRACT_REPACK_REPACKRUN_H
#define D88EXTRACT_REPACK_REPACKRUN_H

// One whole run of d88repack over a command line; returns the exit status:
// 0 written (or a dry run that would write), 1 command line or a file that
// cannot be read or written, 2 refused, 3 internal error (the written file
// did not read back as intended).
int runRepack(int argc, const char* const* argv);

#endif
