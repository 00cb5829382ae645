#include "AddressCache.h"

#include "Integers.h"

namespace vcdiff {

void NearCache::update(std::uint64_t address)
{
    addresses[next] = address;
    next = static_cast<std::uint8_t>((next + 1) % slots);
}

EncodedAddress NearCache::cheapest(std::uint64_t address, std::uint64_t here) const
{
    EncodedAddress best{0, address};
    const auto consider = [&](int mode, std::uint64_t value) {
        if (integerSize(value) < integerSize(best.value))
            best = {static_cast<std::uint8_t>(mode), value};
    };
    consider(1, here - address);
    for (int slot = 0; slot < slots; ++slot)
        if (address >= addresses[slot])
            consider(AddressCache::firstNearMode + slot, address - addresses[slot]);
    return best;
}

EncodedAddress AddressCache::encode(std::uint64_t address, std::uint64_t here) const
{
    const std::uint64_t bucket = address % same_.size();
    if (same_[bucket] == address)
        return {static_cast<std::uint8_t>(firstSameMode + bucket / 256), bucket % 256};
    return near_.cheapest(address, here);
}

bool AddressCache::decode(std::uint8_t mode, std::uint64_t value, std::uint64_t here, std::uint64_t& address) const
{
    if (mode == 0) {
        address = value;
    } else if (mode == 1) {
        if (value > here)
            return false;
        address = here - value;
    } else if (mode < firstSameMode) {
        const std::uint64_t base = near_.addresses[mode - firstNearMode];
        if (value > UINT64_MAX - base)
            return false;
        address = base + value;
    } else if (mode < modeCount && value < 256) {
        address = same_[(mode - firstSameMode) * 256 + value];
    } else {
        return false;
    }
    return address < here;
}

void AddressCache::update(std::uint64_t address)
{
    near_.update(address);
    same_[address % same_.size()] = address;
}

}  // namespace vcdiff
