// Reads a patch's members from a parsed document (patch.json, or a patch
// file's content) with their types checked, its strings and byte strings
// moved out rather than copied; the first thing wrong is kept in words, named by its
// place in the document ("files[2].original.sha256").
#ifndef D88EXTRACT_PATCH_PATCHREADER_H
#define D88EXTRACT_PATCH_PATCHREADER_H

#include "Patch.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace patch {

class PatchReader {
public:
    using Json = nlohmann::json;

    // document names what is read in the words: "patch.json".
    explicit PatchReader(std::string document) : document_(std::move(document)) {}

    std::string damage;

    Json* member(Json& object, const char* key, const std::string& where);
    // A string member in place, or nullptr (with the damage kept).
    std::string* stringIn(Json& object, const char* key, const std::string& where);
    bool string(Json& object, const char* key, const std::string& where, std::string& value);
    // A string of at most limit bytes (checked for UTF-8 before it was parsed).
    bool text(Json& object, const char* key, const std::string& where, std::string& value, size_t limit);
    bool texts(Json& object, const char* key, std::vector<std::string>& values, size_t most, size_t limit);
    bool boolean(Json& object, const char* key, const std::string& where, bool& value);
    bool bytes(Json& object, const char* key, const std::string& where, Bytes& value);
    Json* array(Json& object, const char* key);
    // size and sha256; a size above largest is damage.
    bool digest(Json& object, const std::string& where, Digest& value, uint64_t largest);
    bool object(Json& json, const std::string& where);
    // The changed files, each with its original and patched digests, and
    // with their deltas where withDelta.
    bool files(Json& list, std::vector<ChangedFile>& files, bool withDelta, uint64_t largest);
    bool unchanged(Json& list, std::vector<UnchangedFile>& unchanged, uint64_t largest);
    bool fail(const std::string& what);

private:
    std::string document_;
};

}  // namespace patch

#endif
