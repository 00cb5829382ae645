// COPY addresses as the delta writes them: in mode 0 (self) as they are,
// in mode 1 (here) back from the current position, in the near modes
// forward from one of the last four addresses, in the same modes as one
// byte picking one of 768 recent addresses by their value modulo 768.
// Encoder and decoder update the caches alike after every COPY.
#ifndef D88EXTRACT_VCDIFF_ADDRESSCACHE_H
#define D88EXTRACT_VCDIFF_ADDRESSCACHE_H

#include "Integers.h"

#include <array>
#include <cstdint>

namespace vcdiff {

struct EncodedAddress {
    std::uint8_t mode = 0;
    std::uint64_t value = 0;  // one byte in a same mode, else an integer
};

constexpr int firstNearMode = 2;

// The last four addresses: small enough for the encoder to keep one per
// parse step, in 32 bits there (it indexes less than 4 GiB).
template <typename Address>
struct BasicNearCache {
    static constexpr int slots = 4;
    std::array<Address, slots> addresses{};
    std::uint8_t next = 0;

    void update(Address address)
    {
        addresses[next] = address;
        next = static_cast<std::uint8_t>((next + 1) % slots);
    }

    // The cheapest of self, here and the near modes for address at here.
    EncodedAddress cheapest(std::uint64_t address, std::uint64_t here) const
    {
        EncodedAddress best{0, address};
        const auto consider = [&](int mode, std::uint64_t value) {
            if (integerSize(value) < integerSize(best.value))
                best = {static_cast<std::uint8_t>(mode), value};
        };
        consider(1, here - address);
        for (int slot = 0; slot < slots; ++slot)
            if (address >= addresses[slot])
                consider(firstNearMode + slot, address - addresses[slot]);
        return best;
    }
};

using NearCache = BasicNearCache<std::uint64_t>;

class AddressCache {
public:
    static constexpr int sameSlots = 3;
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
