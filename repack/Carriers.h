// The rule every tool states about a set of images: a changed file goes into
// the one image that carries its disk. No image carrying it, or several, is
// refused, by d88repack within one D88 file, by d88patch across the D88
// files given, and by the page across the chosen ones. As data here; the
// words for each are in Wording.h, written once.
#ifndef D88EXTRACT_REPACK_CARRIERS_H
#define D88EXTRACT_REPACK_CARRIERS_H

#include "FileTable.h"

#include <string>
#include <vector>

namespace repack {

// Who states the rule, which its words follow.
enum class Teller {
    repack,  // d88repack, about the images of its one D88 file
    make,    // d88patch make, about the original D88 files and the edited folder
    apply,   // d88patch apply, about the dump's D88 files and the patch's files
    page,    // the page, about the chosen D88 files together
};

// An image that carries a disk.
struct Carrier {
    std::string d88File;  // the D88 file it is in; "" within d88repack's one D88 file
    int image = -1;       // its index; -1 where the D88 file as a whole is meant (the page)
};

// Files of a disk that no image carries.
struct NoCarrier {
    std::vector<std::string> files;
    titledisk::DiskKind kind;
    bool imagesBeyondRead = false;  // a D88 file given holds more images than the 64 read
};

// Changed files of a disk that several images carry: which one they belong
// to is unknown.
struct SeveralCarriers {
    std::vector<std::string> files;
    titledisk::DiskKind kind;
    std::vector<Carrier> carriers;
};

}  // namespace repack

#endif
