// The page's own wording of numbers, lists and its download names, in the
// one place that the report, repack and patch parts of the page share.
#ifndef D88EXTRACT_WEB_PAGEWORDS_H
#define D88EXTRACT_WEB_PAGEWORDS_H

#include <cstdint>
#include <string>
#include <vector>

namespace web {

// "1 file", "2 files", "0 files", in plain digits as the page shows them.
std::string countOf(int64_t count, const char* word);

// "0A": a byte in two hexadecimal digits.
std::string hexByte(int value);

// "a", "a and b", "a, b and c"
std::string joinedNames(const std::vector<std::string>& names);

// The name without a closing .d88 in any letter case.
std::string baseName(const std::string& name);

// NAME-repacked.d88 (or another suffix) for each name; where two names
// leave one NAME (a.d88, a.D88), the whole name, so that no download
// replaces another.
std::vector<std::string> downloadNames(const std::vector<std::string>& names, const char* suffix);


}  // namespace web

#endif
