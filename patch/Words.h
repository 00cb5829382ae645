// The words d88patch says that make, apply and show share: its name before
// every error, disks by letter, and sizes with their SHA-256.
#ifndef D88EXTRACT_PATCH_WORDS_H
#define D88EXTRACT_PATCH_WORDS_H

#include "Patch.h"

#include <set>
#include <string>
#include <vector>

namespace patch {

// Every line of standard error begins with it.
constexpr char prefix[] = "d88patch: ";

// Each line after the prefix, on a line of its own.
std::string prefixedLines(const std::vector<std::string>& lines);

// The standard error of a problem with the given exit status: a refusal
// (2) ends with "nothing written".
std::string problemLines(int status, const std::string& problem);

// The letter of a title file name: PROG is the system disk's, A.
char letterOf(const std::string& name);

// "data disk 2 (C)"
std::string diskOfLetter(char letter);

// "disk C", "disks A, B, D"
std::string lettersWords(const std::set<char>& letters);

// "1,955 bytes (sha256 3a7b...)", the hash in full.
std::string digestWords(const Digest& digest);

// Text from outside (a name in patch.json, a file name) as plain ASCII:
// other bytes as \xNN.
std::string printable(const std::string& text);

// Whether text is valid UTF-8 (no overlong forms, surrogates or code points
// beyond U+10FFFF).
bool isUtf8(const std::string& text);

// "2 files", "1 file"
std::string fileCount(size_t count);

}  // namespace patch

#endif
