#ifndef D88EXTRACT_PATCH_PATCHRUN_H
#define D88EXTRACT_PATCH_PATCHRUN_H

// One whole run of d88patch over a command line; returns the exit status:
// 0 done (also "already applied", and a dry run that would write), 1 command
// line, a file that cannot be read or written, or an output that exists
// without --force, 2 refused, 3 internal error.
int runPatch(int argc, const char* const* argv);

#endif
