// Where a tool starts: each tool defines programMain, and the entry of its
// system (EntryPosix.cpp, EntryWin32.cpp, linked in through the fileio_entry
// target) calls it with the command line in UTF-8, the form every path
// takes inside the tools. On Windows that is the wide command line (wmain),
// converted once here, so that any name comes through, not only those of
// the ANSI code page.
#ifndef D88EXTRACT_FILEIO_PROGRAMENTRY_H
#define D88EXTRACT_FILEIO_PROGRAMENTRY_H

int programMain(int argc, char** argv);

#endif
