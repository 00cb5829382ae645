// The delta format's integers: base 128, most significant group of seven
// bits first, the high bit set on every byte but the last. Written and
// read side by side; reading refuses a value beyond 64 bits.
#ifndef D88EXTRACT_VCDIFF_INTEGERS_H
#define D88EXTRACT_VCDIFF_INTEGERS_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vcdiff {

std::size_t integerSize(std::uint64_t value);
void appendInteger(std::vector<std::uint8_t>& out, std::uint64_t value);

enum class ReadStatus { ok, truncated, overflow };

// Reads forward through [begin, end) of bytes it does not own.
class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const std::uint8_t* begin, std::size_t size) : data_(begin), size_(size) {}

    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return size_ - offset_; }
    bool atEnd() const { return offset_ == size_; }
    const std::uint8_t* here() const { return data_ + offset_; }

    ReadStatus readByte(std::uint8_t& value);
    ReadStatus readInteger(std::uint64_t& value);
    // Skips count bytes, or none when fewer remain.
    bool skip(std::size_t count);
    // The next count bytes as a reader of their own, skipped here; false
    // when fewer remain.
    bool split(std::size_t count, ByteReader& part);

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t offset_ = 0;
};

}  // namespace vcdiff

#endif
