// A tool's output files, put in place together: each written to a
// temporary file beside its target and checked, and only once all are and
// what was said of them has reached its reader, put in place as one
// (fileio/PlaceTogether.h: all new, or all as they were, also on an
// interrupt), then each told of with "wrote TARGET".
#ifndef D88EXTRACT_CLI_OUTPUTS_H
#define D88EXTRACT_CLI_OUTPUTS_H

#include "Program.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cli {

struct Output {
    const uint8_t* bytes;
    size_t size;
    std::string target;
};

struct OutputsWritten {
    int status;       // success, or the exit status of what failed (said on standard error)
    bool placing;     // whether putting them in place began; on a failure nothing of them is left either way
};

// Whether target may be written, said on standard error where not: never
// over one of inputs ("OUT is the same file as IN; " + neverChanged), never
// over what is no regular file after its links (a device, a pipe, a
// folder), --force or not, and over an existing file only with replace.
// Nothing that can be looked at at target: it may be.
bool mayReplace(const Program& program, const std::string& target, const std::vector<std::string>& inputs,
                const char* neverChanged, bool replace);

// Without replace, a file at a target (also one that appeared since it was
// looked for) is left as it is, and that output fails. The outputs put in
// place stay written even if the lines telling of them cannot be.
OutputsWritten writeOutputs(const Program& program, const std::vector<Output>& outputs, bool replace);

}  // namespace cli

#endif
