// The C interface through which the page gets its words: each call answers
// with one JSON document (UTF-8, valid until the next such call), judged and
// worded by the C++, so that the page shows it as it is and decides nothing
// of the title's or the tools' rules. The worker hands in what happened in
// its calls of D88Web.cpp and PatchCalls.cpp as JSON where it is needed.
#include "CheckedPatch.h"
#include "OutcomeWords.h"
#include "PageReport.h"
#include "PageState.h"
#include "PatchTextsWords.h"
#include "Show.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// Names come from the page as UTF-8; a byte that is not is written as
// U+FFFD rather than stopping the call.
const char* answer(const nlohmann::json& document)
{
    static std::string text;
    text = document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.c_str();
}

}  // namespace

extern "C" {

// The report of the chosen D88 files (web/PageReport.h), once d88extract
// has run on each: extractStatuses is the JSON array of its exit statuses,
// writtenFiles the number of files in FILES.
const char* d88_page_report(const char* extractStatuses, int writtenFiles)
{
    const std::vector<int> statuses = nlohmann::json::parse(extractStatuses).get<std::vector<int>>();
    return answer(web::pageReport(web::pageState().chosen, statuses, writtenFiles));
}

// The notes on the handed names that are not the title's, while they are
// handed (until d88_release_handed).
const char* d88_page_handed_names()
{
    return answer(web::handedNamesNotes(web::pageState().ignoredNames));
}

const char* d88_page_repack_words(const char* facts)
{
    return answer(web::repackWords(web::pageState().chosen, nlohmann::json::parse(facts)));
}

const char* d88_page_apply_words(const char* facts)
{
    return answer(web::applyWords(web::pageState().chosen, nlohmann::json::parse(facts)));
}

const char* d88_page_make_words(const char* facts)
{
    return answer(web::makeWords(nlohmann::json::parse(facts)));
}

// The texts of the patch checked last (web/PatchTextsWords.h), null when
// it is not sound; facts: {label}.
const char* d88_page_patch_texts(const char* facts)
{
    const patch::Patch* checked = web::checkedPatch();
    const std::string label = nlohmann::json::parse(facts).at("label").get<std::string>();
    return answer(checked != nullptr ? web::patchTextsWords(patch::showPatch(*checked), label) : nlohmann::json());
}

}  // extern "C"
