// One image of a chosen D88 file as the page's report shows it: d88info's
// findings (info/Examine.h), judged by its rules and worded for the page.
#ifndef D88EXTRACT_WEB_IMAGEWORDS_H
#define D88EXTRACT_WEB_IMAGEWORDS_H

#include "Examine.h"

#include <nlohmann/json.hpp>

#include <string>

namespace web {

// {heading, summary, damaged, paragraphs: [{kind: "meta" | "problem", text}],
//  rows: [{cells, verdict, verdictText, download: null | {name, image, what}}]}.
// stoppedAt is the earlier image d88extract stopped at, or -1; of names the
// chosen file in each row's "what" ("B03 of image 1 of disk2.d88") when
// several files are chosen, and is empty otherwise.
nlohmann::json imageWords(const info::ImageReport& image, int stoppedAt, const std::string& of);

// Some file of an image d88extract reaches is short or unreadable, which it
// names on standard error.
bool losesFiles(const info::ImageReport& image, int stoppedAt);

}  // namespace web

#endif
