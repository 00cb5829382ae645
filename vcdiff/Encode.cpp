// Writing a delta: the parse's steps as instructions of the default code
// table, two to a code where the table has one for them.
#include "Vcdiff.h"

#include "AddressCache.h"
#include "CodeTable.h"
#include "Format.h"
#include "Integers.h"
#include "Matches.h"
#include "Parse.h"

#include <algorithm>

namespace vcdiff {

namespace {

// Offsets are kept in 32 bits; larger inputs get literal bytes only.
constexpr std::size_t largestIndexed = 0x7FFFFFFF;

// A step with what its instruction needs: its position in the patched
// bytes and, for a copy, its address as the cache lets it be written.
struct Planned {
    Step step;
    std::uint32_t position = 0;
    EncodedAddress address;
};

struct Sections {
    Bytes data;
    Bytes instructions;
    Bytes addresses;
};

std::vector<Step> stepsFor(const Bytes& original, const Bytes& patched)
{
    if (original.size() > largestIndexed || patched.size() > largestIndexed) {
        if (patched.empty())
            return {};
        return {Step{false, static_cast<std::uint32_t>(patched.size()), 0}};
    }
    const auto originalSize = static_cast<std::uint32_t>(original.size());
    const auto patchedSize = static_cast<std::uint32_t>(patched.size());
    return parse(findMatches(original.data(), originalSize, patched.data(), patchedSize), originalSize,
                 patchedSize);
}

// The part of the original that the copies read: none when they read none
// of it, which leaves the window without a source segment.
struct Segment {
    std::uint64_t position = 0;
    std::uint64_t size = 0;
};

Segment segmentRead(const std::vector<Step>& steps, std::uint64_t originalSize)
{
    std::uint64_t low = originalSize;
    std::uint64_t high = 0;
    for (const Step& step : steps)
        if (step.copy && step.address < originalSize) {
            low = std::min(low, step.address);
            high = std::max(high, step.address + step.length);
        }
    return low < high ? Segment{low, high - low} : Segment{};
}

// The steps' addresses in the window's address space: the segment first,
// then the patched bytes.
void placeAddresses(std::vector<Step>& steps, std::uint64_t originalSize, const Segment& segment)
{
    for (Step& step : steps)
        if (step.copy)
            step.address = step.address < originalSize ? step.address - segment.position
                                                       : step.address - originalSize + segment.size;
}

std::vector<Planned> plan(const std::vector<Step>& steps, std::uint64_t segmentSize)
{
    std::vector<Planned> planned;
    planned.reserve(steps.size());
    AddressCache cache;
    std::uint32_t position = 0;
    for (const Step& step : steps) {
        Planned next{step, position, {}};
        if (step.copy) {
            next.address = cache.encode(step.address, segmentSize + position);
            cache.update(step.address);
        }
        planned.push_back(next);
        position += step.length;
    }
    return planned;
}

// The instruction as a code names it: with its size, or with size 0 for
// a size written after the code.
Instruction instructionOf(const Planned& planned, bool withSize)
{
    Instruction instruction;
    instruction.op = planned.step.copy ? Op::copy : Op::add;
    instruction.size = withSize && planned.step.length <= 255 ? static_cast<std::uint8_t>(planned.step.length) : 0;
    instruction.mode = planned.address.mode;
    return instruction;
}

void writeOperands(const Planned& planned, const Bytes& patched, Sections& sections)
{
    if (!planned.step.copy) {
        const auto from = patched.begin() + planned.position;
        sections.data.insert(sections.data.end(), from, from + planned.step.length);
    } else if (AddressCache::isSameMode(planned.address.mode)) {
        sections.addresses.push_back(static_cast<std::uint8_t>(planned.address.value));
    } else {
        appendInteger(sections.addresses, planned.address.value);
    }
}

Sections write(const std::vector<Planned>& planned, const Bytes& patched)
{
    Sections sections;
    const Instruction noop;
    for (std::size_t i = 0; i < planned.size(); ++i) {
        const Planned& first = planned[i];
        if (i + 1 < planned.size()) {
            const Planned& second = planned[i + 1];
            const int pair = findCode(instructionOf(first, true), instructionOf(second, true));
            if (pair >= 0 && first.step.length <= 255 && second.step.length <= 255) {
                sections.instructions.push_back(static_cast<std::uint8_t>(pair));
                writeOperands(first, patched, sections);
                writeOperands(second, patched, sections);
                ++i;
                continue;
            }
        }
        int code = first.step.length <= 255 ? findCode(instructionOf(first, true), noop) : -1;
        const bool sizeInCode = code >= 0;
        if (!sizeInCode)
            code = findCode(instructionOf(first, false), noop);
        sections.instructions.push_back(static_cast<std::uint8_t>(code));
        if (!sizeInCode)
            appendInteger(sections.instructions, first.step.length);
        writeOperands(first, patched, sections);
    }
    return sections;
}

}  // namespace

Bytes encode(const Bytes& original, const Bytes& patched)
{
    std::vector<Step> steps = stepsFor(original, patched);
    const Segment segment = segmentRead(steps, original.size());
    placeAddresses(steps, original.size(), segment);
    const Sections sections = write(plan(steps, segment.size), patched);

    Bytes body;
    appendInteger(body, patched.size());
    body.push_back(0);  // no compressed sections
    appendInteger(body, sections.data.size());
    appendInteger(body, sections.instructions.size());
    appendInteger(body, sections.addresses.size());
    for (const Bytes* section : {&sections.data, &sections.instructions, &sections.addresses})
        body.insert(body.end(), section->begin(), section->end());

    Bytes delta(std::begin(magic), std::end(magic));
    delta.push_back(0);  // no secondary compression, code table or application header
    delta.push_back(segment.size == 0 ? 0 : windowFromSource);
    if (segment.size != 0) {
        appendInteger(delta, segment.size);
        appendInteger(delta, segment.position);
    }
    appendInteger(delta, body.size());
    delta.insert(delta.end(), body.begin(), body.end());
    return delta;
}

}  // namespace vcdiff
