#include "HandedFiles.h"

#include "DiskView.h"
#include "FileTable.h"

namespace repack {

namespace {

constexpr int letterCount = 5;  // A (system disk) .. E (data disk 4)

}  // namespace

bool isTitleFileName(const std::string& name)
{
    if (name == titledisk::soundDriverName)
        return true;
    return name.size() == 3 && name[0] >= 'A' && name[0] < 'A' + letterCount && name[1] >= '0' && name[1] <= '9' &&
           name[2] >= '0' && name[2] <= '9' && (name[1] - '0') * 10 + (name[2] - '0') < titledisk::maxFiles;
}

std::string titleNameInOtherCase(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper != name && isTitleFileName(upper) ? upper : "";
}

titledisk::DiskKind diskOfName(const std::string& name)
{
    const char letter = name == titledisk::soundDriverName ? 'A' : name[0];
    return {letter - 'A', letter};
}

}  // namespace repack
