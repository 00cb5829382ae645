// What the page shows of a chosen patch before it is applied: the
// translator's texts, each as the page lays it out, and the name of the
// patcher page made with it.
#ifndef D88EXTRACT_WEB_PATCHTEXTSWORDS_H
#define D88EXTRACT_WEB_PATCHTEXTSWORDS_H

#include "Show.h"

#include <nlohmann/json.hpp>

#include <string>

namespace web {

// {heading, lines: [{label, text}], notes, showHeading, patcherName}: the
// title (or the words for none) as the heading, the release and the
// authors where given, the notes as they were written, for the page to
// show as plain text; label is what the page calls the patch.
nlohmann::json patchTextsWords(const patch::PatchSummary& summary, const std::string& label);

// TITLE-patcher.html, with a file-name-safe form of the title, else
// patch-patcher.html.
std::string patcherNameOf(const std::string& title);

}  // namespace web

#endif
