// Damaged D88 files, each one fault made on a sound image of a title disk:
// the one list the end-to-end tests, the fuzzer's regression corpus and its
// seeds draw on. Each user makes them on an image of its own; a fault is
// placed relative to that image (its size, its last track), so that it
// means the same on every image of its kind.
#ifndef D88EXTRACT_D88BUILDER_DAMAGEDINPUTS_H
#define D88EXTRACT_D88BUILDER_DAMAGEDINPUTS_H

#include "D88Builder.h"

#include <functional>
#include <string>
#include <vector>

namespace d88 {

struct Damage {
    std::string name;  // "disk-size-0": the file's name, without .d88, in the corpus and the seeds
    // Made on a system disk's image (tables at track indexes 0 and 48, the
    // sound driver in 5..8, files from 9 on); else on a data disk's, whose
    // files start at track index 1 (18 sectors of 256 bytes) and end in its
    // last track.
    bool onSystemDisk;
    std::function<Bytes(const Image&)> make;
};

const std::vector<Damage>& damages();

// The damage of that name made on image; throws std::invalid_argument for
// a name not listed.
Bytes damaged(const std::string& name, const Image& image);

}  // namespace d88

#endif
