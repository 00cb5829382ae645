// Which handed files change something: those whose bytes differ from what
// d88extract writes, of a disk that exactly one image carries.
#ifndef D88EXTRACT_REPACK_CHANGED_H
#define D88EXTRACT_REPACK_CHANGED_H

#include "Disks.h"
#include "HandedFiles.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace repack {

struct Sorting {
    std::set<std::string> changed;        // whose bytes differ from what d88extract writes
    std::vector<std::string> passedOver;  // of disks another D88 file of the set holds
};

// Sorts the handed files, compared with what d88extract takes out of image.
// A file of a letter that no held disk has is passed over when d88extract
// reaches every image (it belongs to another D88 file of the set), and
// refused otherwise (it may belong to the image that cannot be read).
// Refused too: a name of a held disk that its table does not list, a file
// longer than a whole disk, and a changed file of a disk that several
// images hold.
Sorting sortHandedFiles(D88File& image, const std::vector<Disk>& disks, bool everyImageReached,
                        const HandedFiles& handed, std::vector<Refusal>& refusals);

// A refusal for every ignored name that differs from a title file's name
// only in letter case: an edit saved as "c03" would be ignored without a
// word of its own.
std::vector<Refusal> caseRefusals(const std::vector<std::string>& ignored);

// Whether d88extract takes a file of that name out of image exactly as
// handed, made once for many files: one that it does changes nothing and
// is no refusal, so that its bytes need not be kept. image and disks must
// stay as they are while it is used.
std::function<bool(const std::string& name, const Bytes& bytes)> sameAsExtracted(D88File& image,
                                                                                 const std::vector<Disk>& disks);

}  // namespace repack

#endif
