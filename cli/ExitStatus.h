// The exit statuses of the tools, as their manual pages give them; scripts
// rely on each. 2 means one thing for d88info and another for the tools
// that write.
#ifndef D88EXTRACT_CLI_EXITSTATUS_H
#define D88EXTRACT_CLI_EXITSTATUS_H

namespace cli {

enum Exit : int {
    success = 0,        // done: also a dry run that would write, and a patch already applied
    failure = 1,        // the command line, a file that cannot be read or written, an output in the way
    refused = 2,        // d88repack, d88patch: the edit cannot be made as asked; nothing written
    damaged = 2,        // d88info: something would be lost, or a disk is not the title's
    internalError = 3,  // d88repack, d88patch: a written file did not read back as intended
};

}  // namespace cli

#endif
