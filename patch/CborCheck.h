// A pass over CBOR (RFC 8949) before nlohmann-json's from_cbor reads it:
// from_cbor recurses without bound into nested arrays, takes text that is
// not UTF-8 (which dump() then throws on) and keeps one of two equal keys
// without a word. This pass refuses those, and tags and bytes after the
// item, so that from_cbor only ever sees what a patch may hold.
#ifndef D88EXTRACT_PATCH_CBORCHECK_H
#define D88EXTRACT_PATCH_CBORCHECK_H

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
// deepest within each other.
CborFault checkCbor(const std::vector<uint8_t>& bytes, int deepest);

}  // namespace patch

#endif
