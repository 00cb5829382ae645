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

// The names of the changed files, compared with what d88extract takes out
// of image. A name no disk lists, and a changed file of a disk that several
// images carry, are refused.
std::set<std::string> changedFiles(D88File& image, const std::vector<Disk>& disks, const HandedFiles& handed,
                                   std::vector<Refusal>& refusals);

// Whether d88extract takes a file of that name out of image exactly as
// handed, made once for many files: one that it does changes nothing and
// is no refusal, so that its bytes need not be kept. image and disks must
// stay as they are while it is used.
std::function<bool(const std::string& name, const Bytes& bytes)> sameAsExtracted(D88File& image,
                                                                                 const std::vector<Disk>& disks);

}  // namespace repack

#endif
