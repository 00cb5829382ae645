/*
 * Decides whether a target may be overwritten, and writes a set of outputs in three stages: all to
 * temporary files, then a check that standard output got through, then all into place. Until the
 * last stage begins, any failure discards every temporary file and leaves the targets untouched.
 * mayReplace is a separate question that the caller asks beforehand; writeOutputs does not call
 * it.
 */
#include "Outputs.h"

#include "PlaceTogether.h"
#include "FileIdentity.h"
#include "SafeWrite.h"
#include "StandardOutput.h"

#include <cstdio>

namespace cli {

namespace {

void discardAll(const std::vector<std::string>& staged)
{
    for (const std::string& temporary : staged)
        fileio::discardStaged(temporary);
}

}  // namespace

bool mayReplace(const Program& program, const std::string& target, const std::vector<std::string>& inputs,
                const char* neverChanged, bool replace)
{
    fileio::FileIdentity output{};
    // No identity for the target means that there is nothing to protect.
    if (!fileio::fileIdentity(target.c_str(), output))
        return true;
    for (const std::string& input : inputs) {
        fileio::FileIdentity given{};
        // Compares identities and not paths, so another spelling of the same file is caught. An
        // input that cannot be looked at is passed over. This test and the next come before
        // replace is considered, so --force overrides neither.
        if (fileio::fileIdentity(input.c_str(), given) && given == output) {
            program.complain(target + " is the same file as " + input + "; " + neverChanged);
            return false;
        }
    }
    if (!output.regular) {
        program.complain(target + " is not a regular file, so it is never replaced");
        return false;
    }
    if (!replace) {
        program.complain(target + " exists (--force replaces it)");
        return false;
    }
    return true;
}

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
        // Added only once staging has succeeded, so the list holds just the finished temporary
        // files.
        staged.push_back(temporary);
    }
    // What was said must have reached its reader before anything is put in
    // place: outputs whose account went nowhere (a full disk, a closed pipe)
    // are not made.
    if (!program.standardOutputWritten()) {
        discardAll(staged);
        return {cli::failure, false};
    }
    std::vector<fileio::StagedFile> together;
    // Every output was staged in order, so index i names the same output in both lists.
    for (size_t i = 0; i < staged.size(); ++i)
        together.push_back({staged[i], outputs[i].target});
    // replace is handed on because a file may have appeared at a target since mayReplace looked.
    if (!fileio::placeTogether(together, replace, why)) {
        // Sends out what was already said before the complaint goes to standard error.
        fileio::flushStandardOutput();
        return {program.complain(why), true};
    }
    for (const Output& output : outputs)
        std::printf("wrote %s\n", output.target.c_str());
    // A failure here concerns only the "wrote" lines; the files are in place by now.
    return {program.standardOutputWritten() ? success : cli::failure, true};
}

}  // namespace cli
