// A temporary folder mapped as drive C: (and optionally more) in a DOS world of
// the test's own, with the working directory inside it, which is put back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dos/dos_drives.h"
#include "dos/dos_world.h"
#include "support/headless.h"

class MappedDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    Map("C=" + root.Path());
    std::filesystem::current_path(root.Path());
  }
  void TearDown() override { std::filesystem::current_path(saved_); }
  void Map(const std::string& value) { ASSERT_FALSE(InitDriveMap(dos, value.c_str()).has_value()); }
  std::string Host(const std::string& name) const { return root / name; }
  void Make(const std::string& name, const std::string& bytes = "x") { WriteFileBytes(Host(name), bytes); }
  void MakeDir(const std::string& name) { std::filesystem::create_directories(Host(name)); }

  TempDir root;
  DosWorld dos;  // the test's own: its work folder goes with it

 private:
  std::filesystem::path saved_;
};

// The number of a process that has ended.
inline long GonePid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Runs an operation with failures expected (marker 10) and gives back the marker
// it left (-1 on failure).
template <typename Operation>
int Guarded(DosWorld& dos, Operation operation) {
  dos.failure.expected = 10;
  operation();
  int marker = dos.failure.expected;
  dos.failure.expected = 0;
  return marker;
}

// The failure number an operation reports when nothing expects it (0: none).
struct FailureSeen {
  int number;
  int location;
};
template <typename Operation>
FailureSeen FailureAndLocationOf(DosWorld& dos, Operation operation) {
  dos.failure.handler = [](int number, int location) { throw FailureSeen{number, location}; };
  FailureSeen seen{0, 0};
  try {
    operation();
  } catch (const FailureSeen& failure) {
    seen = failure;
  }
  dos.failure.handler = nullptr;
  return seen;
}
template <typename Operation>
int FailureOf(DosWorld& dos, Operation operation) {
  return FailureAndLocationOf(dos, operation).number;
}
