#include "D88File.h"

#include "LittleEndian.h"

#include <cerrno>

namespace {

// Header fields (offsets from the start of an image).
constexpr int nameOffset = 0x00;
constexpr int nameLength = 16;
constexpr int writeProtectOffset = 0x1A;
constexpr int mediaTypeOffset = 0x1B;
constexpr int diskSizeOffset = 0x1C;
constexpr int trackTableOffset = 0x20;

// Only a file that can be seeked and read holds D88 images. A folder opens
// on some systems but reads nothing, and a pipe cannot be seeked: either
// would pass for a D88 file without images.
bool isSeekableFile(std::FILE* file)
{
    uint8_t probe;
    return std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) >= 0 && std::fseek(file, 0, SEEK_SET) == 0 &&
           (std::fread(&probe, 1, 1, file) == 1 || !std::ferror(file)) && std::fseek(file, 0, SEEK_SET) == 0;
}

}  // namespace

D88File::~D88File()
{
    close();
}

bool D88File::open(const char* path)
{
    if (path == nullptr) {
        close();
        return true;
    }
    return openStream(std::fopen(path, "rb"));
}

bool D88File::openStream(std::FILE* opened)
{
    if (opened == nullptr)
        return false;
    // Track walks read through trackCopy_; a stream buffer would only copy
    // the bytes twice.
    std::setvbuf(opened, nullptr, _IONBF, 0);
    if (!isSeekableFile(opened)) {
        const int error = errno;
        std::fclose(opened);
        errno = error;
        return false;
    }
    close();
    file_ = opened;
    scanImages();
    return true;
}

void D88File::openBytes(const uint8_t* bytes, size_t size)
{
    close();
    inMemory_ = true;
    bytesSize_ = static_cast<int64_t>(size);
    window_ = bytes;
    copyStart_ = 0;
    copyLength_ = size < static_cast<size_t>(INT32_MAX) ? static_cast<int32_t>(size) : INT32_MAX;
    copyReachesEnd_ = true;
    scanImages();
}

void D88File::openWritable(uint8_t* bytes, size_t size)
{
    openBytes(bytes, size);
    writable_ = bytes;
}

void D88File::scanImages()
{
    // Image k + 1 starts at image k's start plus its disk size. A slot
    // counts as soon as its whole header can be read; a next offset that a
    // signed 32-bit value cannot hold (a negative size or an overflowing
    // sum) ends the scan after the current slot.
    int32_t offset = 0;
    imageCount_ = 0;
    imagesBeyondRead_ = false;
    uint8_t header[headerSize];
    while (imageCount_ < maxImages) {
        imageOffsets_[imageCount_] = offset;
        if (readAt(offset, header, headerSize) != headerSize)
            return;
        ++imageCount_;
        const int32_t size = readLe32Signed(header + diskSizeOffset);
        if (size < 0 || size > INT32_MAX - offset)
            return;
        offset += size;
    }
    imagesBeyondRead_ = readAt(offset, header, headerSize) == headerSize;
}

void D88File::close()
{
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
    inMemory_ = false;
    writable_ = nullptr;
    imageCount_ = 0;
    imagesBeyondRead_ = false;
    mediaType_ = -1;
    writeProtect_ = -1;
    window_ = trackCopy_;
    copyStart_ = -1;
    copyLength_ = 0;
    copyReachesEnd_ = false;
    selected_ = -1;
    forgetWalks();
}

bool D88File::selectImage(int index)
{
    if (!isOpen())
        return false;
    if (index == selected_)
        return true;
    selected_ = -1;
    // With diskSize_ at 0 every positive track offset exceeds it, so the
    // stale track table left here can no longer be read from.
    imageBase_ = -1;
    mediaType_ = -1;
    writeProtect_ = -1;
    diskSize_ = 0;
    diskName_[0] = '\0';
    if (index < 0 || index >= imageCount_)
        return false;

    uint8_t header[headerSize];
    if (readAt(imageOffsets_[index], header, headerSize) != headerSize)
        return false;
    imageBase_ = imageOffsets_[index];
    for (int t = 0; t < trackCount; ++t)
        trackOffsets_[t] = readLe32Signed(header + trackTableOffset + 4 * t);
    mediaType_ = header[mediaTypeOffset];
    writeProtect_ = header[writeProtectOffset];
    diskSize_ = readLe32Signed(header + diskSizeOffset);
    int length = 0;
    while (length < nameLength && header[nameOffset + length] != 0) {
        diskName_[length] = static_cast<char>(header[nameOffset + length]);
        ++length;
    }
    diskName_[length] = '\0';
    selected_ = index;
    return true;
}

int32_t D88File::imageOffset(int slot) const
{
    return slot >= 0 && slot < imageCount_ ? imageOffsets_[slot] : -1;
}

int64_t D88File::fileSize()
{
    if (inMemory_)
        return bytesSize_;
    if (file_ == nullptr || std::fseek(file_, 0, SEEK_END) != 0)
        return -1;
    return std::ftell(file_);
}
