// Multi-byte values of the D88 format are little-endian. They are assembled
// byte by byte so that the result does not depend on the host.
#ifndef D88EXTRACT_DISKIMAGE_LITTLEENDIAN_H
#define D88EXTRACT_DISKIMAGE_LITTLEENDIAN_H

#include <cstdint>

inline uint32_t readLe16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

inline uint32_t readLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The value as the signed 32-bit integer the reader holds it in: values of
// 0x80000000 and above come out negative.
inline int32_t readLe32Signed(const uint8_t* p)
{
    const uint32_t value = readLe32(p);
    return value <= 0x7FFFFFFFu ? static_cast<int32_t>(value)
                                : -static_cast<int32_t>(~value) - 1;
}

#endif
