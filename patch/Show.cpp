/*
 * Reduces a patch to the texts, sizes and counts that show words, leaving its deltas behind.
 */
#include "Show.h"

#include "TitleSet.h"

namespace patch {

PatchSummary showPatch(const Patch& patch)
{
    PatchSummary summary;
    summary.title = patch.title;
    summary.release = patch.release;
    summary.authors = patch.authors;
    summary.notes = patch.notes;
    summary.grow = patch.grow;
    for (const ChangedFile& file : patch.files) {
        // A set: several changed files of one disk add its letter once.
        summary.needed.insert(letterOf(file.name));
        summary.files.push_back({file.name, file.original.size, file.patched.size});
    }
    summary.unchanged = patch.unchanged.size();
    return summary;
}

}  // namespace patch
