#include "Outputs.h"

#include "SafeWrite.h"
#include "StandardOutput.h"

#include <cstdio>

namespace cli {

namespace {

void discardAll(const std::vector<std::string>& staged, size_t from = 0)
{
    for (size_t i = from; i < staged.size(); ++i)
        fileio::discardStaged(staged[i]);
}

}  // namespace

OutputsWritten writeOutputs(const Program& program, const std::vector<Output>& outputs, bool replace)
{
    std::vector<std::string> staged;
    fileio::Failure why;
    for (const Output& output : outputs) {
        std::string temporary;
        if (!fileio::stageBeside(output.bytes, output.size, output.target, temporary, why)) {
            discardAll(staged);
            return {program.complain(why), false};
        }
        staged.push_back(temporary);
    }
    // What was said must have reached its reader before anything is put in
    // place: outputs whose account went nowhere (a full disk, a closed pipe)
    // are not made.
    if (!program.standardOutputWritten()) {
        discardAll(staged);
        return {cli::failure, false};
    }
    for (size_t i = 0; i < staged.size(); ++i) {
        if (!fileio::putInPlace(staged[i], outputs[i].target, replace, why)) {
            // That one is removed already; the ones before it are in place.
            discardAll(staged, i + 1);
            fileio::flushStandardOutput();
            return {program.complain(why), true};
        }
        std::printf("wrote %s\n", outputs[i].target.c_str());
    }
    return {program.standardOutputWritten() ? success : cli::failure, true};
}

}  // namespace cli
