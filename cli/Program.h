// A tool's own voice on the console: messages on standard error after its
// name ("d88patch: ..."), and standard output flushed before a file it
// tells of is put in place.
#ifndef D88EXTRACT_CLI_PROGRAM_H
#define D88EXTRACT_CLI_PROGRAM_H

#include "ExitStatus.h"
#include "SafeWrite.h"

#include <string>

namespace cli {

class Program {
public:
    explicit constexpr Program(const char* name) : name_(name) {}

    const char* name() const { return name_; }

    // Says message; returns status.
    int complain(const std::string& message, int status = failure) const;

    // Says why safe writing failed; returns its exit status: internalError
    // when a file did not read back as written.
    int complain(const fileio::Failure& why) const;

    // Flushes standard output; false, said on standard error, when what was
    // printed did not all get written.
    bool standardOutputWritten() const;

private:
    const char* name_;
};

}  // namespace cli

#endif
