#include "ChosenFiles.h"

#include "D88File.h"

#include <algorithm>

namespace web {

namespace {

// std::string compares its chars as unsigned bytes, as strcmp does: the
// byte order of the UTF-8 names.
bool before(const ChosenFile& file, const std::string& name)
{
    return file.name < name;
}

}  // namespace

void ChosenFile::open(D88File& disk) const
{
    disk.openBytes(bytes.get(), size);
}

bool ChosenFiles::add(const char* name, uint8_t* bytes, size_t size)
{
    std::unique_ptr<uint8_t, FreeBytes> owned(bytes);
    const std::string named(name);
    const auto place = std::lower_bound(files_.begin(), files_.end(), named, before);
    if (place != files_.end() && place->name == named)
        return false;
    files_.insert(place, ChosenFile{named, std::move(owned), size});
    return true;
}

const ChosenFile* ChosenFiles::at(int index) const
{
    return index >= 0 && index < count() ? &files_[static_cast<size_t>(index)] : nullptr;
}

}  // namespace web
