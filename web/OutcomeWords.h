// What the page says of a repack, a patch applied and a patch made, beside
// the tools' own console text: which handed names the tools do not take,
// what becomes of each chosen file, and what the download holds. The
// worker hands in what happened as JSON; these judge and word it.
#ifndef D88EXTRACT_WEB_OUTCOMEWORDS_H
#define D88EXTRACT_WEB_OUTCOMEWORDS_H

#include "ChosenFiles.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace web {

// The handed names that are not the title's, as notes [{text, items}]: those
// that differ from a title file's only in letter case, which the tools
// refuse, and the others, which they ignore.
nlohmann::json handedNamesNotes(const std::vector<std::string>& notTitleNames);

// facts: {across: refusals across the chosen files, results: [{status,
// changes}] for each chosen file}. Gives {refused, zipName, first, last,
// files: [{name, outName, wrote, note}]}.
nlohmann::json repackWords(const ChosenFiles& chosen, const nlohmann::json& facts);

// facts: {label, damaged} for a patch d88patch refuses as damaged, or
// {label, status, patched: [output names]} for patches it applied. Gives
// {closing} for the first, {names, closing, zipName, findingsHeading,
// applyHeading} for the other: the page says what it wrote only once it is
// downloaded.
nlohmann::json applyWords(const ChosenFiles& chosen, const nlohmann::json& facts);

// facts: {made, title}. Gives {name, wrote, closing, patcherName}: name is
// TITLE.d88patch with a file-name-safe form of the title, else
// patch.d88patch; patcherName the patcher page's (PatchTextsWords.h).
nlohmann::json makeWords(const nlohmann::json& facts);

}  // namespace web

#endif
