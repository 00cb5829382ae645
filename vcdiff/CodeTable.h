// The default instruction code table: each of the 256 instruction codes
// stands for one or two instructions, each with its size (0: the size
// follows as an integer) and, for COPY, its address mode.
#ifndef D88EXTRACT_VCDIFF_CODETABLE_H
#define D88EXTRACT_VCDIFF_CODETABLE_H

#include <array>
#include <cstdint>

namespace vcdiff {

enum class Op : std::uint8_t { noop, add, run, copy };

struct Instruction {
    Op op = Op::noop;
    std::uint8_t size = 0;
    std::uint8_t mode = 0;
};

struct Code {
    Instruction first;
    Instruction second;
};

using CodeTable = std::array<Code, 256>;

const CodeTable& defaultCodeTable();

// The code whose instructions are exactly first and second (second a noop
// for a code of one instruction), or -1.
int findCode(const Instruction& first, const Instruction& second);

}  // namespace vcdiff

#endif
