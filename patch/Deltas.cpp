/*
 * Runs a changed file's delta through the decoder and turns the outcome into PatchDamage.
 * checkDelta does so on zeros, before an original is known; rebuild does so on the real original
 * and sets patched only when it succeeds. Both decode under the same size limit, and both accept a
 * file that has no delta.
 */
#include "Deltas.h"

#include "Limits.h"

namespace patch {

namespace {

PatchDamage deltaDamage(const ChangedFile& file, const vcdiff::Decoded& decoded)
{
    PatchDamage damage;
    damage.kind = PatchDamage::delta;
    damage.name = file.name;
    damage.deltaDamage = decoded.damage;
    damage.detail = decoded.words;
    return damage;
}

// The patched size bounds what a delta may rebuild, and a disk's file area
// bounds that.
size_t limitOf(const ChangedFile& file)
{
    // The smaller of the two is at most 368,640, so the cast loses nothing even where size_t has
    // 32 bits.
    return static_cast<size_t>(std::min(file.patched.size, largestTitleFile));
}

}  // namespace

PatchDamage checkDelta(const ChangedFile& file)
{
    if (!file.delta)
        return noDamage();
    // The size is the patch's own claim, so it is capped before memory is taken: a claim of
    // 10,000,000 bytes gives 368,640 zeros.
    const Bytes zeros(static_cast<size_t>(std::min(file.original.size, largestTitleFile)), 0);
    const vcdiff::Decoded decoded = vcdiff::decode(zeros, *file.delta, limitOf(file));
    // The checksums are of the real bytes, which apply checks.
    if (decoded.ok() || decoded.damage == vcdiff::Damage::badChecksum)
        return noDamage();
    return deltaDamage(file, decoded);
}

PatchDamage rebuild(const ChangedFile& file, const Bytes& original, Bytes& patched)
{
    if (!file.delta) {
        patched = file.bytes;
        return noDamage();
    }
    vcdiff::Decoded decoded = vcdiff::decode(original, *file.delta, limitOf(file));
    if (!decoded.ok())
        return deltaDamage(file, decoded);
    const Digest found = digestOf(decoded.target);
    // A delta can decode without error and still give other bytes than the patch lists, so the
    // result is held against the listed digest before it is handed over.
    if (found != file.patched) {
        PatchDamage damage;
        damage.kind = PatchDamage::deltaDigest;
        damage.name = file.name;
        damage.found = found;
        damage.listed = file.patched;
        return damage;
    }
    patched = std::move(decoded.target);
    return noDamage();
}

Bytes deltaOf(const Bytes& original, const Bytes& patched)
{
    return vcdiff::encode(original, patched);
}

}  // namespace patch
