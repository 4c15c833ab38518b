/*
 * Checks that the owner number put into a copy's temporary name can be read back, and that near
 * misses yield no owner.
 */
#include <gtest/gtest.h>

#include "platform/dos_fs.h"

namespace {

TEST(CopyTemporaryNames, TheOwnerIsReadBackFromTheProgramsOwnNamesOnly) {
  EXPECT_EQ(CopyTemporaryName(4711, "aB3xYz"), ".davazad-copy-4711-aB3xYz");
  EXPECT_EQ(CopyTemporaryOwner(CopyTemporaryName(4194304, "000000")), 4194304);
  // Among the near misses are endings of five and seven characters, owner 0, a leading zero, a
  // minus sign and an overflowing number.
  for (const char* other : {"SPIEL.ZIP", ".davazad-copy-", ".davazad-copy-4711", ".davazad-copy-4711-aB3xY",
                            ".davazad-copy-4711-aB3xYz1", ".davazad-copy-4711-aB3x.z", ".davazad-copy-0-aB3xYz",
                            ".davazad-copy-0471-aB3xYz", ".davazad-copy--471-aB3xYz", ".davazad-copy-x-aB3xYz",
                            ".SPIEL.ZIP.123456.new", ".davazad-copy-99999999999999999999-aB3xYz"})
    EXPECT_FALSE(CopyTemporaryOwner(other).has_value()) << other;
}

}  // namespace
