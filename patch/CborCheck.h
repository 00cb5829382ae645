// CBOR (RFC 8949) read through nlohmann-json with checks of our own:
// from_cbor alone recurses without bound into nested arrays, takes text
// that is not UTF-8 (which dump() then throws on) and keeps one of two
// equal keys without a word. The pass here refuses those, and tags and
// bytes after the item, stopping before it goes deeper, so that only what
// a patch may hold is ever read.
#ifndef D88EXTRACT_PATCH_CBORCHECK_H
#define D88EXTRACT_PATCH_CBORCHECK_H

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace patch {

struct CborFault {
    enum Kind {
        none,
        notCbor,       // not one well-formed CBOR item (cut short, a reserved byte, a key that is no text)
        tooDeep,       // arrays and maps nested deeper than allowed
        duplicateKey,  // a map with two equal keys
        notUtf8,       // text that is not UTF-8
        tag,           // a tag (major type 6), which a patch never has
        trailing,      // bytes after the item
    } kind = none;
};

// Checks the one CBOR item that bytes hold, its arrays and maps at most
// deepest within each other, and in the same pass reads it into json where
// it passes (json is null where it does not).
CborFault readCbor(const std::vector<uint8_t>& bytes, int deepest, nlohmann::json& json);

}  // namespace patch

#endif
