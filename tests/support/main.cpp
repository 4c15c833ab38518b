// The test binary's entry: every test runs inside the process state guard.
#include <gtest/gtest.h>

#include "support/process_guard.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  GuardEveryTest();
  return RUN_ALL_TESTS();
}
