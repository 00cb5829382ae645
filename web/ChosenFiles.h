// The D88 files chosen on the page, kept in the byte order of their names
// (as LC_ALL=C ls lists them), the order in which the page runs d88extract
// on them in one folder, so that the later of two same-named output files
// wins as it does on the console.
#ifndef D88EXTRACT_WEB_CHOSENFILES_H
#define D88EXTRACT_WEB_CHOSENFILES_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class D88File;

namespace web {

struct FreeBytes {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
};

struct ChosenFile {
    std::string name;
    std::unique_ptr<uint8_t, FreeBytes> bytes;  // from malloc; may be null for an empty file
    size_t size = 0;

    // Opens disk on the file's bytes, read only.
    void open(D88File& disk) const;
};

class ChosenFiles {
public:
    // Takes size bytes at bytes (from malloc; freed here in any case) as the
    // file called name. False, keeping nothing, when a chosen file already
    // has that name: two files of one name cannot both be extracted into
    // one folder under their names, nor told apart in the results.
    bool add(const char* name, uint8_t* bytes, size_t size);
    void clear() { files_.clear(); }

    int count() const { return static_cast<int>(files_.size()); }
    // nullptr outside 0..count() - 1.
    const ChosenFile* at(int index) const;
    const std::vector<ChosenFile>& all() const { return files_; }

private:
    std::vector<ChosenFile> files_;
};

}  // namespace web

#endif
