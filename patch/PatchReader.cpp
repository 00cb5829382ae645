/*
 * Checks and takes apart a parsed JSON document one member at a time. The typed readers look a
 * member up through member(), test its type and hand its value out; files() and unchanged() put
 * them together for whole lists. Whatever goes wrong ends in fail(), which keeps the words and
 * returns false, and the readers here stop at that point. Strings and byte strings are moved out,
 * so each can be read only once from a document.
 */
#include "PatchReader.h"

#include "Sha256.h"
#include "Wording.h"

#include <cstdint>

namespace patch {

namespace {

using Json = nlohmann::json;

}  // namespace

// where is the path before the key with its dot, such as "files[2].", so that where + key names
// the member. find() gives end() for a value that is not an object, which is then told as missing
// too.
Json* PatchReader::member(Json& object, const char* key, const std::string& where)
{
    const auto found = object.find(key);
    if (found != object.end())
        return &*found;
    fail(where + key + " is missing");
    return nullptr;
}

std::string* PatchReader::stringIn(Json& object, const char* key, const std::string& where)
{
    Json* found = member(object, key, where);
    if (found == nullptr)
        return nullptr;
    if (!found->is_string()) {
        fail(where + key + " is not a string");
        return nullptr;
    }
    // The pointer leads into the document itself: string() moves the text out through it, while
    // digest() only reads it.
    return &found->get_ref<std::string&>();
}

bool PatchReader::string(Json& object, const char* key, const std::string& where, std::string& value)
{
    std::string* found = stringIn(object, key, where);
    if (found != nullptr)
        value = std::move(*found);
    return found != nullptr;
}

bool PatchReader::text(Json& object, const char* key, const std::string& where, std::string& value,
                       size_t limit)
{
    // The limit is tested after the move, so a text that is too long is already in value when this
    // returns false.
    if (!string(object, key, where, value))
        return false;
    if (value.size() > limit)
        return fail(where + key + " is longer than " + repack::byteCount(static_cast<int64_t>(limit)));
    return true;
}

bool PatchReader::texts(Json& object, const char* key, std::vector<std::string>& values, size_t most,
                        size_t limit)
{
    Json* list = array(object, key);
    if (list == nullptr)
        return false;
    // The count is tested before any entry is taken. A bad entry further on leaves those before it
    // in values.
    if (list->size() > most)
        return fail(std::string(key) + " has more than " + std::to_string(most) + " entries");
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        Json& entry = (*list)[i];
        if (!entry.is_string())
            return fail(where + " is not a string");
        // The path has the index, so the second author that is too long is told as "authors[1] is
        // longer than ..." where key is "authors".
        if (entry.get_ref<const std::string&>().size() > limit)
            return fail(where + " is longer than " + repack::byteCount(static_cast<int64_t>(limit)));
        values.push_back(std::move(entry.get_ref<std::string&>()));
    }
    return true;
}

bool PatchReader::boolean(Json& object, const char* key, const std::string& where, bool& value)
{
    Json* found = member(object, key, where);
    if (found == nullptr)
        return false;
    // Numbers are not converted: 0 and 1 are refused as well.
    if (!found->is_boolean())
        return fail(where + key + " is not true or false");
    value = found->get<bool>();
    return true;
}

bool PatchReader::bytes(Json& object, const char* key, const std::string& where, Bytes& value)
{
    Json* found = member(object, key, where);
    if (found == nullptr)
        return false;
    // JSON text has no byte strings, so this can succeed only for a document parsed from a binary
    // format such as CBOR.
    if (!found->is_binary())
        return fail(where + key + " is not a byte string");
    value = std::move(found->get_binary());
    return true;
}

Json* PatchReader::array(Json& object, const char* key)
{
    // The path is empty because lists are looked up at the top of the document, where the key
    // alone names them.
    Json* found = member(object, key, "");
    if (found != nullptr && !found->is_array()) {
        fail(std::string(key) + " is not a list");
        return nullptr;
    }
    return found;
}

bool PatchReader::digest(Json& object, const std::string& where, Digest& value, uint64_t largest)
{
    Json* size = member(object, "size", where);
    if (size == nullptr)
        return false;
    // The type is tested first: -1 is parsed as a signed number and 5.0 as a floating one, and
    // both are refused. The upper bound keeps the later casts to int64_t, which byteCount takes,
    // from turning negative.
    if (!size->is_number_unsigned() || size->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
        return fail(where + "size is not a whole number of bytes");
    value.size = size->get<uint64_t>();
    if (value.size > largest)
        return fail(where + "size is larger than a disk's file area, " +
                    repack::byteCount(static_cast<int64_t>(largest)));
    const std::string* hash = stringIn(object, "sha256", where);
    if (hash == nullptr)
        return false;
    if (!fromHex(*hash, value.sha256))
        return fail(where + "sha256 is not a SHA-256 in lowercase hex");
    return true;
}

bool PatchReader::object(Json& json, const std::string& where)
{
    // fail() returns false, so the whole expression is false exactly when json is not an object.
    return json.is_object() || fail(where + " is not an object");
}

bool PatchReader::files(Json& list, std::vector<ChangedFile>& files, bool withDelta, uint64_t largest)
{
    files.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // The base of every path in this entry: for i = 2 a bad size of the original is told as
        // "files[2].original.size ...".
        const std::string where = "files[" + std::to_string(i) + "]";
        Json& entry = list[i];
        ChangedFile file;
        if (!object(entry, where) || !string(entry, "name", where + ".", file.name))
            return false;
        for (const auto& [key, digestOfFile] : {std::pair<const char*, Digest*>{"original", &file.original},
                                                std::pair<const char*, Digest*>{"patched", &file.patched}}) {
            Json* part = member(entry, key, where + ".");
            if (part == nullptr || !object(*part, where + "." + key) ||
                !digest(*part, where + "." + key + ".", *digestOfFile, largest))
                return false;
        }
        // emplace() makes the delta present even when its bytes are empty. Without withDelta it
        // stays unset, which patchMembers tells apart from an empty one when it writes sizes.
        if (withDelta) {
            file.delta.emplace();
            if (!bytes(entry, "delta", where + ".", *file.delta))
                return false;
        }
        // Reached only by a whole entry; after a failure files holds the entries before the bad
        // one.
        files.push_back(std::move(file));
    }
    return true;
}

bool PatchReader::unchanged(Json& list, std::vector<UnchangedFile>& unchangedFiles, uint64_t largest)
{
    unchangedFiles.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "unchanged[" + std::to_string(i) + "]";
        Json& entry = list[i];
        UnchangedFile file;
        // Here size and sha256 stand beside the name in the entry itself, not in an object of
        // their own as for a changed file, so digest() gets the entry.
        if (!object(entry, where) || !string(entry, "name", where + ".", file.name) ||
            !digest(entry, where + ".", file.digest, largest))
            return false;
        unchangedFiles.push_back(std::move(file));
    }
    return true;
}

bool PatchReader::fail(const std::string& what)
{
    // Only the first call sets the words; later ones leave them as they are. A missing name in the
    // first entry gives "in patch.json, files[0].name is missing" where document_ is "patch.json".
    if (damage.empty())
        damage = "in " + document_ + ", " + what;
    return false;
}

}  // namespace patch
