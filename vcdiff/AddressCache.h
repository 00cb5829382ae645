// COPY addresses as the delta writes them: in mode 0 (self) as they are,
// in mode 1 (here) back from the current position, in the near modes
// forward from one of the last four addresses, in the same modes as one
// byte picking one of 768 recent addresses by their value modulo 768.
// Encoder and decoder update the caches alike after every COPY.
#ifndef D88EXTRACT_VCDIFF_ADDRESSCACHE_H
#define D88EXTRACT_VCDIFF_ADDRESSCACHE_H

#include <array>
#include <cstdint>

namespace vcdiff {

struct EncodedAddress {
    std::uint8_t mode = 0;
    std::uint64_t value = 0;  // one byte in a same mode, else an integer
};

// The last four addresses: small enough for the encoder to keep one per
// parse step.
struct NearCache {
    static constexpr int slots = 4;
    std::array<std::uint64_t, slots> addresses{};
    std::uint8_t next = 0;

    void update(std::uint64_t address);
    // The cheapest of self, here and the near modes for address at here.
    EncodedAddress cheapest(std::uint64_t address, std::uint64_t here) const;
};

class AddressCache {
public:
    static constexpr int sameSlots = 3;
    static constexpr int firstNearMode = 2;
    static constexpr int firstSameMode = firstNearMode + NearCache::slots;
    static constexpr int modeCount = firstSameMode + sameSlots;

    static bool isSameMode(std::uint8_t mode) { return mode >= firstSameMode; }

    EncodedAddress encode(std::uint64_t address, std::uint64_t here) const;
    // The address value stands for in mode, if it is one before here.
    bool decode(std::uint8_t mode, std::uint64_t value, std::uint64_t here, std::uint64_t& address) const;
    void update(std::uint64_t address);

private:
    NearCache near_;
    std::array<std::uint64_t, sameSlots * 256> same_{};
};

}  // namespace vcdiff

#endif
