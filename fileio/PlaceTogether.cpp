#include "PlaceTogether.h"

#include "Interrupts.h"
#include "Moves.h"
#include "NewFiles.h"
#include "Streams.h"

namespace fileio {

namespace {

struct Placing {
    std::string aside;  // where the old target went, or "" where there was none
    bool placed = false;
};

bool fail(Failure& failure, const std::string& message)
{
    failure.notAsWritten = false;
    failure.message = message;
    return false;
}

// Renames the target to a new name beside it: a temporary file made there
// (so that the name is surely ours) is replaced by it.
bool moveAside(const std::string& target, std::string& aside, std::string& reason)
{
    const int placeholder = createTemporaryBeside(target, aside, reason);
    if (placeholder < 0)
        return false;
    closeFile(placeholder);
    if (moveIntoPlace(target, aside, true, reason) == MoveResult::moved)
        return true;
    removeFile(aside.c_str());
    aside.clear();  // nothing went aside, so nothing is to be put back
    return false;
}

// Every target as it was, the last placed first; what could not be put
// back is added to the message.
void putBack(const std::vector<StagedFile>& files, std::vector<Placing>& placing, std::string& message)
{
    for (size_t i = placing.size(); i-- > 0;) {
        const std::string& target = files[i].target;
        std::string reason;
        if (!placing[i].aside.empty()) {
            if (moveIntoPlace(placing[i].aside, target, true, reason) != MoveResult::moved)
                message += "; " + target + " could not be put back (" + reason + "): the old file is " +
                           placing[i].aside;
        } else if (placing[i].placed && !removeFile(target.c_str())) {
            message += "; the new " + target + " could not be removed again";
        }
    }
}

}  // namespace

bool placeTogether(const std::vector<StagedFile>& files, bool replace, Failure& failure)
{
    const InterruptHold hold;
    std::vector<Placing> placing;
    std::string message;
    // One file replaces its target at once, atomically: there is nothing
    // to put back together with it.
    const bool alone = files.size() == 1;
    for (size_t i = 0; i < files.size() && message.empty(); ++i) {
        const StagedFile& file = files[i];
        placing.emplace_back();
        std::string reason;
        if (replace && !alone && entryExists(file.target) && !moveAside(file.target, placing.back().aside, reason)) {
            message = "cannot put the written file in place as " + file.target + ": " + reason;
            break;
        }
        switch (moveIntoPlace(file.temporary, file.target, replace && alone, reason)) {
        case MoveResult::moved:
            keepOnInterrupt(file.temporary);
            placing.back().placed = true;
            break;
        case MoveResult::targetExists:
            message = file.target + " appeared while it was being written; it was left as it is";
            break;
        case MoveResult::failed:
            message = "cannot put the written file in place as " + file.target + ": " + reason;
            break;
        }
    }
    // An interrupt that came meanwhile puts everything back, and then takes
    // effect as the hold ends.
    if (message.empty() && !alone && hold.arrived())
        message = "interrupted";
    if (message.empty()) {
        for (const Placing& done : placing)
            if (!done.aside.empty())
                removeFile(done.aside.c_str());
        return true;
    }
    // Those put in place are gone from their temporary names already.
    for (const StagedFile& file : files) {
        removeFile(file.temporary.c_str());
        keepOnInterrupt(file.temporary);
    }
    putBack(files, placing, message);
    return fail(failure, message);
}

}  // namespace fileio
