/*
 * Builds the table of instruction codes at compile time and searches it. The order of the loops in
 * buildDefault gives each code its number, so changing it would change what a delta's bytes mean.
 * Decoding indexes the table from defaultCodeTable, and findCode scans the same table the other
 * way.
 */
#include "CodeTable.h"

#include "AddressCache.h"

namespace vcdiff {

namespace {

constexpr int modeCount = AddressCache::modeCount;
// The modes of the same cache come last: only a COPY of 4 follows an ADD
// in one code for them.
constexpr int firstSameMode = AddressCache::firstSameMode;

constexpr Instruction single(Op op, int size, int mode = 0)
{
    return {op, static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(mode)};
}

constexpr CodeTable buildDefault()
{
    CodeTable table{};
    int code = 0;
    table[code++] = {single(Op::run, 0), {}};
    // Codes 1 to 18.
    for (int size = 0; size <= 17; ++size)
        table[code++] = {single(Op::add, size), {}};
    // Codes 19 to 162: nine modes with 16 sizes each.
    for (int mode = 0; mode < modeCount; ++mode) {
        table[code++] = {single(Op::copy, 0, mode), {}};
        for (int size = 4; size <= 18; ++size)
            table[code++] = {single(Op::copy, size, mode), {}};
    }
    // Codes 163 to 234: 6 * 4 * 3 pairs.
    for (int mode = 0; mode < firstSameMode; ++mode)
        for (int addSize = 1; addSize <= 4; ++addSize)
            for (int copySize = 4; copySize <= 6; ++copySize)
                table[code++] = {single(Op::add, addSize), single(Op::copy, copySize, mode)};
    // Codes 235 to 246.
    for (int mode = firstSameMode; mode < modeCount; ++mode)
        for (int addSize = 1; addSize <= 4; ++addSize)
            table[code++] = {single(Op::add, addSize), single(Op::copy, 4, mode)};
    // Codes 247 to 255.
    for (int mode = 0; mode < modeCount; ++mode)
        table[code++] = {single(Op::copy, 4, mode), single(Op::add, 1)};
    return table;
}

constexpr CodeTable defaultTable = buildDefault();
// With too few entries code 255 would stay a noop; one too many would index past the array, which
// a constant expression does not allow.
static_assert(defaultTable[255].first.op == Op::copy && defaultTable[255].second.op == Op::add,
              "the default code table fills all 256 codes");

bool same(const Instruction& a, const Instruction& b)
{
    // The mode has a meaning for COPY alone, so it is ignored for other operations.
    return a.op == b.op && a.size == b.size && (a.op != Op::copy || a.mode == b.mode);
}

}  // namespace

const CodeTable& defaultCodeTable() { return defaultTable; }

int findCode(const Instruction& first, const Instruction& second)
{
    for (int code = 0; code < 256; ++code)
        if (same(defaultTable[code].first, first) && same(defaultTable[code].second, second))
            return code;
    return -1;
}

}  // namespace vcdiff
