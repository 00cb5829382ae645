/*
 * Converts integers to and from base 128 and walks a byte buffer with bounds checks; integerSize
 * gives the length that appendInteger will write.
 */
#include "Integers.h"

namespace vcdiff {

std::size_t integerSize(std::uint64_t value)
{
    // Starts at 1 because zero still takes a byte.
    std::size_t size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

void appendInteger(std::vector<std::uint8_t>& out, std::uint64_t value)
{
    // Ten groups of seven bits hold any 64-bit value. They fill lowest first and are written in
    // reverse: 300 gives 0x2C, 0x02 and goes out as 0x82 0x2C.
    std::uint8_t groups[10];
    std::size_t count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

ReadStatus ByteReader::readByte(std::uint8_t& value)
{
    if (atEnd())
        return ReadStatus::truncated;
    value = data_[offset_++];
    return ReadStatus::ok;
}

// On failure value is left unchanged, but the bytes already read stay consumed.
ReadStatus ByteReader::readInteger(std::uint64_t& value)
{
    std::uint64_t result = 0;
    for (;;) {
        std::uint8_t byte = 0;
        if (readByte(byte) != ReadStatus::ok)
            return ReadStatus::truncated;
        // Seven more bits must not push any out of the top.
        if (result >> 57 != 0)
            return ReadStatus::overflow;
        result = (result << 7) | (byte & 0x7Fu);
        if ((byte & 0x80) == 0)
            break;
    }
    value = result;
    return ReadStatus::ok;
}

bool ByteReader::skip(std::size_t count)
{
    if (count > remaining())
        return false;
    offset_ += count;
    return true;
}

bool ByteReader::split(std::size_t count, ByteReader& part)
{
    if (count > remaining())
        return false;
    // Taken before offset_ moves, since here() depends on it.
    part = ByteReader(here(), count);
    offset_ += count;
    return true;
}

}  // namespace vcdiff
