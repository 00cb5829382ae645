/*
 * Turns COPY addresses into a mode and a value, and back. encode and decode leave the caches as
 * they are; the caller passes each address to update afterwards, in the same order on both sides,
 * or later modes would name other addresses.
 */
#include "AddressCache.h"

namespace vcdiff {

EncodedAddress AddressCache::encode(std::uint64_t address, std::uint64_t here) const
{
    const std::uint64_t bucket = address % same_.size();
    // Address 1300 falls in bucket 532, which is mode 8 with byte 20.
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
        // Keeps base + value from wrapping round to a small address that would pass the last test.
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
