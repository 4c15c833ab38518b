// A temporary folder mapped as drive C: (and optionally more), with the working
// directory inside it; everything is put back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dos/dos_drives.h"
#include "dos/dos_work.h"
#include "dos/failure.h"
#include "support/headless.h"

class MappedDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    Map("C=" + root.Path());
    std::filesystem::current_path(root.Path());
  }
  void TearDown() override {
    std::filesystem::current_path(saved_);
    InitDriveMap(nullptr);
    RemoveWorkFolder();
    ExpectedFailure = 0;
  }
  void Map(const std::string& value) { ASSERT_FALSE(InitDriveMap(value.c_str()).has_value()); }
  std::string Host(const std::string& name) const { return root / name; }
  void Make(const std::string& name, const std::string& bytes = "x") { WriteFileBytes(Host(name), bytes); }
  void MakeDir(const std::string& name) { std::filesystem::create_directories(Host(name)); }

  TempDir root;

 private:
  std::filesystem::path saved_;
};

// Runs an operation under ExpectedFailure 10 and gives back the marker (-1 on failure).
template <typename Operation>
int Guarded(Operation operation) {
  ExpectedFailure = 10;
  operation();
  int marker = ExpectedFailure;
  ExpectedFailure = 0;
  return marker;
}

// The failure number an operation reports when nothing expects it (0: none).
struct FailureSeen {
  int number;
  int location;
};
template <typename Operation>
FailureSeen FailureAndLocationOf(Operation operation) {
  SetFailureHandler([](int number, int location) { throw FailureSeen{number, location}; });
  FailureSeen seen{0, 0};
  try {
    operation();
  } catch (const FailureSeen& failure) {
    seen = failure;
  }
  SetFailureHandler(nullptr);
  return seen;
}
template <typename Operation>
int FailureOf(Operation operation) {
  return FailureAndLocationOf(operation).number;
}
