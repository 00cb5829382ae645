/*
 * Writes a patch as two nested layers of CBOR and reads it back. The inner layer is encoded first
 * and hashed, and its bytes are then embedded in the outer map beside the hash. Reading goes the
 * other way: the outer map is parsed and identified, its version and hash are checked, and only
 * then is the content parsed and its members read into the patch. The first failure ends the
 * reading and leaves its kind in the damage record, which the helpers share.
 */
#include "PatchFile.h"

#include "Limits.h"
#include "PatchMembers.h"
#include "PatchReader.h"
#include "Sha256.h"

#include <nlohmann/json.hpp>

namespace patch {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The ordered JSON type keeps members in the order they are inserted, where the plain one would
// sort them by key.
Bytes contentOf(const Patch& patch)
{
    return OrderedJson::to_cbor(patchMembers(patch, DeltasAs::bytes));
}

// Returns false in every case, so that a caller can record the damage and fail in one statement.
bool damaged(PatchDamage& damage, PatchDamage::Kind kind)
{
    damage.kind = kind;
    return false;
}

// One CBOR item, checked as it is read; false, with damage, where it is not sound.
bool parsed(const Bytes& bytes, bool inContent, Json& json, PatchDamage& damage)
{
    // Set before the item is read, so a fault is reported against the right layer.
    damage.inContent = inContent;
    damage.cbor = readCbor(bytes, deepestNesting, json);
    if (damage.cbor.kind != CborFault::none)
        return damaged(damage, PatchDamage::badCbor);
    return true;
}

// The outer map: format, version, sha256 and content.
bool outer(const Bytes& file, Json& json, PatchDamage& damage)
{
    // Size and ZIP signature are tested before the parse, so neither kind of file reaches the CBOR
    // reader.
    if (file.size() > largestPatchFile) {
        damage.found.size = file.size();
        return damaged(damage, PatchDamage::tooLarge);
    }
    static const uint8_t zipSignature[] = {'P', 'K', 3, 4};
    if (file.size() >= 4 && std::equal(zipSignature, zipSignature + 4, file.begin()))
        return damaged(damage, PatchDamage::zip);
    if (!parsed(file, false, json, damage))
        return false;
    // The tests rely on short-circuiting: get_ref throws on a value of another type, so is_string
    // has to come first.
    const auto format = json.is_object() ? json.find("format") : json.end();
    if (format == json.end() || !format->is_string() || format->get_ref<const std::string&>() != formatName)
        return damaged(damage, PatchDamage::notAPatchFile);
    return true;
}

// One chain that stops at the first member that fails. files and unchanged are set and tested for
// null within it before they are dereferenced. On failure patch may already hold the members read
// so far.
bool readContent(Json& json, Patch& patch, PatchReader& reader)
{
    Json* files = nullptr;
    Json* unchanged = nullptr;
    return reader.object(json, "the content") && reader.text(json, "title", "", patch.title, longestText) &&
           reader.text(json, "release", "", patch.release, longestText) &&
           reader.texts(json, "authors", patch.authors, mostAuthors, longestText) &&
           reader.text(json, "notes", "", patch.notes, longestNotes) &&
           reader.boolean(json, "grow", "", patch.grow) && (files = reader.array(json, "files")) != nullptr &&
           (unchanged = reader.array(json, "unchanged")) != nullptr &&
           reader.files(*files, patch.files, true, largestTitleFile) &&
           reader.unchanged(*unchanged, patch.unchanged, largestTitleFile);
}

}  // namespace

Bytes toPatchFile(const Patch& patch)
{
    const Bytes content = contentOf(patch);
    OrderedJson json;
    json["format"] = formatName;
    json["version"] = fileVersion;
    // The hash is taken over the very bytes embedded below; encoding the patch a second time for
    // either use would tie the two together less firmly.
    json["sha256"] = sha256Hex(content);
    json["content"] = OrderedJson::binary(content);
    return OrderedJson::to_cbor(json);
}

bool fromPatchFile(const Bytes& file, Patch& patch, PatchDamage& damage)
{
    Json json;
    if (!outer(file, json, damage))
        return false;
    const auto version = json.find("version");
    // Tested before the hash and content, so a file of another version is reported as that and not
    // as damaged.
    if (version == json.end() || !version->is_number_unsigned() || version->get<uint64_t>() != fileVersion)
        return damaged(damage, PatchDamage::unknownVersion);
    PatchReader outerReader("the patch file");
    std::string sha256;
    Bytes content;
    if (!outerReader.string(json, "sha256", "", sha256) || !outerReader.bytes(json, "content", "", content)) {
        damage.detail = outerReader.damage;
        return damaged(damage, PatchDamage::file);
    }
    if (sha256Hex(content) != sha256)
        return damaged(damage, PatchDamage::contentDigest);
    Json inside;
    if (!parsed(content, true, inside, damage))
        return false;
    patch.version = static_cast<int>(fileVersion);
    PatchReader reader("the patch's content");
    if (!readContent(inside, patch, reader)) {
        damage.detail = reader.damage;
        return damaged(damage, PatchDamage::file);
    }
    return true;
}

// Neither version, hash nor content is looked at, so a patch file of another version also passes,
// while one over the size limit does not.
bool isPatchFile(const Bytes& file)
{
    Json json;
    PatchDamage damage;
    return outer(file, json, damage);
}

}  // namespace patch
