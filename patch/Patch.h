// A patch of the title's files: the files it changes, each with the size and
// SHA-256 of the original it replaces and of its new bytes, and every other
// file of the title it was made on, by which a dump tells whether it is that
// title. Not tied to any one dump: it names files, not sectors. Shared as
// one file (version 2, PatchFile.h), each changed file as a VCDIFF delta
// from its original; a version-1 folder (patch.json and FILES/) with the
// new bytes whole is still read.
#ifndef D88EXTRACT_PATCH_PATCH_H
#define D88EXTRACT_PATCH_PATCH_H

#include "HandedFiles.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace patch {

using repack::Bytes;

// A SHA-256 as the hash gives it; in words and in a patch, 64 lowercase
// hex digits (Sha256.h).
using Sha256 = std::array<uint8_t, 32>;

struct Digest {
    uint64_t size = 0;
    Sha256 sha256{};

    bool operator==(const Digest& other) const { return size == other.size && sha256 == other.sha256; }
    bool operator!=(const Digest& other) const { return !(*this == other); }
};

Digest digestOf(const Bytes& bytes);
Digest digestOf(const uint8_t* bytes, size_t size);

struct ChangedFile {
    std::string name;
    Digest original;  // of the file the patch replaces (0 bytes where d88extract writes none)
    Digest patched;
    Bytes bytes;                 // the new bytes: a version-1 folder's, or what make was handed
    std::optional<Bytes> delta;  // a patch file's: the VCDIFF delta from the original to them
};

struct UnchangedFile {
    std::string name;
    Digest digest;
};

struct Patch {
    int version = 2;       // 2: a patch file; 1: a patch folder
    std::string title;     // UTF-8, as the texts below
    std::string release;
    std::vector<std::string> authors;
    std::string notes;
    bool grow = false;  // repacked as d88repack --grow does
    std::vector<ChangedFile> files;        // in the byte order of their names
    std::vector<UnchangedFile> unchanged;  // likewise
};

// Both versions' format member.
constexpr char formatName[] = "d88patch";

// The folder a version-1 patch is shared as: patch.json, and the new bytes
// of each changed file as FILES/NAME.
constexpr char jsonName[] = "patch.json";
constexpr char filesFolder[] = "FILES";

// What a patch folder holds, as read from the disk or from a ZIP of it.
struct PatchContents {
    std::optional<Bytes> json;           // patch.json; none where there is none
    std::map<std::string, Bytes> files;  // the files in FILES/ by name, dot files left out
    std::vector<std::string> notFiles;   // other entries of FILES/ (folders, links, ...), dot files left out
    std::vector<std::string> unlisted;   // files in FILES/ that patch.json does not list, sorted, never read
};

// Reads patch.json's text into patch, every member's type checked; false,
// with what is wrong in damage, when it is not a patch of this format and
// version. The files' bytes are not read here.
bool fromJson(const std::string& text, Patch& patch, std::string& damage);

}  // namespace patch

#endif
