// The words d88repack says: numbers, disks, the change of each disk, every
// refusal and the summary, written in this one place for the command line,
// d88patch and the page alike. The rule about which image carries a disk is
// worded here for every tool that states it (Carriers.h).
#ifndef D88EXTRACT_REPACK_WORDING_H
#define D88EXTRACT_REPACK_WORDING_H

#include "Carriers.h"
#include "DiskChange.h"
#include "FileTable.h"
#include "Refusal.h"
#include "Repack.h"

#include <cstdint>
#include <string>
#include <vector>

namespace repack {

// Every line of d88repack's standard error begins with it.
constexpr char repackPrefix[] = "d88repack: ";

// --- Numbers, names and disks (Wording.cpp)

// "3,840": thousands separated by commas, as every tool's text writes
// numbers (titledisk/Digits.h).
std::string withCommas(int64_t value);

// "1 byte", "3,840 bytes"; with sign, "+812 bytes".
std::string byteCount(int64_t value, bool sign = false);

// "system disk", "data disk 1"; kindName adds the letter: "data disk 1 (B)".
std::string kindWords(const titledisk::DiskKind& kind);
std::string kindName(const titledisk::DiskKind& kind);
// "image 1, data disk 1 (B)"
std::string diskName(int image, const titledisk::DiskKind& kind);

// Names joined by ", ", consecutive ones of a disk as "FIRST..LAST":
// "PROG, B03..B11, B14".
std::string nameRuns(const std::vector<std::string>& names);

// The names a folder holds besides the title's files, sorted, up to ten and
// then how many more: "3 other names ignored: a.txt, notes, x.bak". Control
// characters are written as \xNN, so that no name can start a line of its own.
std::string ignoredNames(std::vector<std::string> names);

// "image 1, data disk 1 (B): B02 +812 bytes, B03..B11 moved; 3,840 bytes of room left"
std::string describe(const DiskChange& change);

// --- Which image carries a disk, as each teller says it (Wording.cpp)

// "B02, B05: no D88 file given holds data disk 1 (B); hand a folder ..."
std::string describe(const NoCarrier& refusal, Teller teller);
// "B02: a.d88's image 0, b.d88's image 0 all carry data disk 1 (B), so ..."
std::string describe(const SeveralCarriers& refusal, Teller teller);

// --- Refusals (RefusalWording.cpp)

// "3,721,000 bytes, more than a whole disk (368,640)"
std::string longerThanADisk(int64_t size);

std::string describe(const Refusal& refusal);

// Every refusal as a line (without d88repack's name); refusals whose words
// are the same but for the file's name share one line, naming them all in
// runs ("image 0, data disk 1 (B): B12, B14: not in its file table ...").
std::vector<std::string> refusalLines(const std::vector<Refusal>& refusals);

// The refusals as d88repack's standard error: each line after its name,
// then "d88repack: nothing written".
std::string refusedText(const std::vector<Refusal>& refusals);

// --- A repack's outcome (OutcomeWording.cpp)

// "a.d88 holds no D88 image", "notes.txt is not a D88 file", "a.d88 holds no
// disk of this title"; "" for disks of the title.
std::string describe(Contents contents, const std::string& d88File);

// What does not read back as intended: "image 1, B02: takes out 812 bytes,
// not the 900 bytes intended".
std::string describe(const Mismatch& mismatch);

// d88repack's standard output: each disk's change, then what was read.
std::string summaryText(const Outcome& outcome, const Names& names);

// The lines of d88repack's standard error, without its name: what IN
// holds, the refusals, or the internal error ("nothing written" not among them).
std::vector<std::string> problemLines(const Outcome& outcome, const Names& names);

// d88repack's standard error.
std::string errorText(const Outcome& outcome, const Names& names);

}  // namespace repack

#endif
