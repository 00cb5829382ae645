// A patch's title as a file name, for what is named after it: the page's
// TITLE.d88patch and apply's playlist TITLE.m3u.
#ifndef D88EXTRACT_PATCH_NAMEOFTITLE_H
#define D88EXTRACT_PATCH_NAMEOFTITLE_H

#include <string>

namespace patch {

// text as a file name on any system: control characters and the ones
// Windows keeps for itself (<>:"/\|?*) as "_", no spaces or dots at either
// end, at most 100 bytes (whole UTF-8 characters); fallback where nothing
// is left or a Windows device name (CON, COM1, ...) would be.
std::string fileNameOf(const std::string& text, const char* fallback);

}  // namespace patch

#endif
