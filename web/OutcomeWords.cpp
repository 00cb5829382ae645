/*
 * Turns the JSON facts of a repack, an applied patch or a made patch into the sentences and file
 * names the page shows. The functions keep no state: each reads its facts, judges them and returns
 * a new document. Required keys are read with at(), which throws when one is missing. Repack
 * results are matched to the chosen files by position, so both lists have to be in the same order.
 */
#include "OutcomeWords.h"

#include "HandedFiles.h"
#include "NameOfTitle.h"
#include "PageWords.h"
#include "PatchTextsWords.h"

namespace web {

namespace {

nlohmann::json note(const char* text, const std::vector<std::string>& items)
{
    // The library reads a list of pairs that each begin with a string as an object, so this gives
    // {text, items} and not nested arrays.
    return {{"text", text}, {"items", items}};
}

// A download that is the one changed file itself, or a ZIP of several.
std::string downloadWords(const std::vector<std::string>& names, const char* zipName, const char* gives)
{
    // For a.d88 and b.d88 with patched-set.zip this ends in "patched-set.zip, holding a.d88 and
    // b.d88." An empty list would take the ZIP branch with nothing to name, so applyWords tests
    // for that before it calls.
    return names.size() == 1 ? std::string(gives) + names[0] + "."
                             : std::string(gives) + zipName + ", holding " + joinedNames(names) + ".";
}

}  // namespace

nlohmann::json handedNamesNotes(const std::vector<std::string>& notTitleNames)
{
    std::vector<std::string> ignored, wrongCase;
    for (const std::string& name : notTitleNames) {
        // An empty result sorts the name among the ignored ones; any other result is the name to
        // suggest for renaming.
        const std::string titleName = repack::titleNameInOtherCase(name);
        if (titleName.empty())
            ignored.push_back(name);
        else
            wrongCase.push_back(name + ": rename it " + titleName);
    }
    // Made as an array from the start, so that no notes gives [] and not null.
    nlohmann::json notes = nlohmann::json::array();
    if (!ignored.empty())
        notes.push_back(note("Ignored, because d88extract writes no file of that name (files keep the names "
                             "d88extract gives them):", ignored));
    if (!wrongCase.empty())
        notes.push_back(note("Refused, because the name differs from a title file's only in letter case:", wrongCase));
    return notes;
}

nlohmann::json repackWords(const ChosenFiles& chosen, const nlohmann::json& facts)
{
    const char* zipName = "repacked.zip";
    const nlohmann::json& results = facts.at("results");
    // Refusal covers the whole repack: one refusal across the files, or one file with a nonzero
    // status, keeps every file from being written.
    bool refused = facts.at("across").get<int>() > 0;
    for (const nlohmann::json& result : results)
        refused = refused || result.at("status").get<int>() != 0;

    std::vector<std::string> names;
    for (const ChosenFile& file : chosen.all())
        names.push_back(file.name);
    // Worked out from all chosen names, not just the changed ones, so that a file's output name
    // does not depend on which others change and equals the outName in pageReport.
    const std::vector<std::string> outNames = downloadNames(names, "-repacked.d88");
    nlohmann::json files = nlohmann::json::array();
    std::vector<std::string> changed;
    for (size_t i = 0; i < names.size() && i < results.size(); ++i) {
        std::string wrote, said;
        // A file refused itself matches none of these branches and gets both texts empty; with
        // statuses 0 and 1, only the first file gets the "not written" note.
        if (refused && results[i].at("status").get<int>() == 0) {
            said = outNames[i] + " not written, because of the refusals on this page.";
        } else if (!refused && results[i].at("changes").get<bool>()) {
            wrote = "wrote " + outNames[i] + "\n";
            changed.push_back(outNames[i]);
        } else if (!refused) {
            said = "Nothing changes in " + names[i] + ": it is not in the download.";
        }
        files.push_back({{"name", names[i]}, {"outName", outNames[i]}, {"wrote", wrote}, {"note", said}});
    }
    // Exactly one changed file leaves both flags false, so that neither "first" nor "last" says
    // anything.
    const bool nothing = !refused && changed.empty();
    const bool several = !refused && changed.size() > 1;
    return {{"refused", refused}, {"zipName", zipName},
            {"acrossHeading", "Refused for the chosen D88 files together:"},
            {"first", several ? std::string(zipName) + " holds " + joinedNames(changed) + "." : ""},
            {"last", nothing ? "No chosen D88 file changes: there is nothing to download." : ""},
            {"files", std::move(files)}};
}

nlohmann::json applyWords(const ChosenFiles& chosen, const nlohmann::json& facts)
{
    const std::string label = facts.at("label").get<std::string>();
    // Has to come before the reads below: facts of a damaged patch carry no status or patched
    // list, and at() would throw.
    if (facts.value("damaged", false))
        return {{"closing", label + " is refused as damaged, as d88patch refuses it: there is nothing to download."}};

    // One chosen file comes back as NAME-patched.d88; several as the folder
    // d88patch apply writes, every file under its own name with the
    // playlist, in one ZIP.
    const char* zipName = "patched-set.zip";
    std::vector<std::string> chosenNames;
    for (const ChosenFile& file : chosen.all())
        chosenNames.push_back(file.name);
    std::vector<std::string> names;
    // A single chosen file's output is renamed from the chosen name, for example a.d88 to
    // a-patched.d88; with several, the names in the facts are kept.
    for (const nlohmann::json& patched : facts.at("patched"))
        names.push_back(chosenNames.size() == 1 ? downloadNames(chosenNames, "-patched.d88")[0]
                                                : patched.get<std::string>());
    // The status is tested first, because an empty list means "patched already" only when the
    // patch was not refused.
    const std::string closing =
        facts.at("status").get<int>() != 0 ? "The patch is refused: there is nothing to download."
        : names.empty()                    ? "There is nothing to download: the chosen D88 files are patched already."
                                           : downloadWords(names, zipName, "Download patched set gives ");
    return {{"names", names}, {"closing", closing}, {"zipName", zipName},
            {"findingsHeading", "What d88patch show finds on the chosen D88 files:"},
            {"applyHeading", "What d88patch apply says of the chosen D88 files:"}};
}

nlohmann::json makeWords(const nlohmann::json& facts)
{
    const std::string name = patch::fileNameOf(facts.at("title").get<std::string>(), "patch") + ".d88patch";
    const bool made = facts.at("made").get<bool>();
    // The name is given whether or not a patch was made; "wrote" and "closing" tell the two cases
    // apart.
    return {{"name", name}, {"wrote", made ? "wrote " + name + "\n" : ""},
            {"patcherName", patcherNameOf(facts.at("title").get<std::string>())},
            {"closing", made ? "" : "No patch is made: there is nothing to download."}};
}

}  // namespace web
