// The rule that a delta carries none of the title's bytes, as the tests
// check it: no run of 32 bytes that it adds literally is in its original.
#ifndef D88EXTRACT_TESTS_VCDIFFLITERALS_H
#define D88EXTRACT_TESTS_VCDIFFLITERALS_H

#include "Vcdiff.h"

#include <gtest/gtest.h>

namespace vcdiff_pairs {

// Whether any 32 bytes in a row of the literal bytes of delta (one window)
// are somewhere in the original.
::testing::AssertionResult addsNoRunOfTheOriginal(const vcdiff::Bytes& delta, const vcdiff::Bytes& original);

}  // namespace vcdiff_pairs

#endif
