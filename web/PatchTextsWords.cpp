/*
 * Builds the JSON that the page lays out for a patch; the patcher's file name is made from the
 * title itself, so the heading's words for a missing title don't get into it.
 */
#include "PatchTextsWords.h"

#include "NameOfTitle.h"
#include "PageWords.h"

namespace web {

nlohmann::json patchTextsWords(const patch::PatchSummary& summary, const std::string& label)
{
    // Made an array at the start, so a patch with neither release nor authors gives [] and not
    // null.
    nlohmann::json lines = nlohmann::json::array();
    if (!summary.release.empty())
        lines.push_back({{"label", "Release"}, {"text", summary.release}});
    if (!summary.authors.empty())
        lines.push_back({{"label", summary.authors.size() == 1 ? "Author" : "Authors"},
                         {"text", joinedNames(summary.authors)}});
    return {{"heading", summary.title.empty() ? "A translation patch without a title" : summary.title},
            {"lines", std::move(lines)},
            {"notes", summary.notes},
            {"showHeading", label + ", as d88patch show prints it:"},
            {"patcherName", patcherNameOf(summary.title)}};
}

std::string patcherNameOf(const std::string& title)
{
    // The ending is joined on after fileNameOf, so it stays as written whatever the title holds.
    return patch::fileNameOf(title, "patch") + "-patcher.html";
}

}  // namespace web
