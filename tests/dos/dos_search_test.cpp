#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "dos/dos_drives.h"
#include "dos/dos_file.h"
#include "dos/dos_search.h"
#include "tests/dos/dos_fs_support.h"

using DirectorySearchTest = MappedDrive;

namespace {
std::vector<std::string> Names(DosWorld& dos, const std::string& pattern, int mask) {
  std::vector<std::string> names;
  DirectorySearch search;
  if (search.First(dos, pattern, mask)) do
      names.push_back(search.Entry().name);
    while (search.Next());
  return names;
}
}  // namespace

TEST(DosPattern, Matching) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "README.TXT", true},
      {"*.*", "README", true},
      {"????????.???", "A.B", true},
      {"*.ZIP", "FILE.ZIP", true},
      {"*.ZIP", "FILE.ARJ", false},
      {"*.zip", "FILE.ZIP", true},
      {"FILE?.BBS", "FILE1.BBS", true},
      {"FILE?.BBS", "FILE.BBS", true},
      {"FILE?.BBS", "FILE12.BBS", false},
      {"*", "README", true},
      {"*", "README.TXT", false},
      {"F*.B*", "FILE.BBS", true},
      {"*.*", ".", true},
      {"*.ZIP", "..", false},
      {"LONGFILENAME.TXT", "LONGFILE.TXT", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesDosPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(DirectorySearchTest, MasksFollowDos) {
  Make("plain.txt");
  Make(".hidden");
  Make("locked.txt");
  ::chmod(Host("locked.txt").c_str(), 0444);
  MakeDir("SUBDIR");
  MakeDir("sub/inner");
  using V = std::vector<std::string>;
  EXPECT_EQ(Names(dos, "C:\\*.*", 0), (V{"LOCKED.TXT", "PLAIN.TXT"}));
  EXPECT_EQ(Names(dos, "C:\\*.*", 0x20), (V{"LOCKED.TXT", "PLAIN.TXT"}));
  EXPECT_EQ(Names(dos, "C:\\*.*", 0x27), (V{"HIDDEN~1", "LOCKED.TXT", "PLAIN.TXT"}));
  EXPECT_EQ(Names(dos, "C:\\????????.???", 0x10), (V{"SUBDIR", "LOCKED.TXT", "PLAIN.TXT", "SUB"}));  // host-name order
  EXPECT_EQ(Names(dos, "C:\\SUB\\????????.???", 0x10), (V{".", "..", "INNER"}));
  EXPECT_EQ(Names(dos, "C:\\SUB\\*.*", 0), V{});
  EXPECT_EQ(Names(dos, "C:\\SUBDIR", 0), V{});    // a directory is no file
  EXPECT_EQ(Names(dos, "C:\\SUB\\", 0x10), V{});  // nor is a path ending in "\"
  DirectorySearch search;
  ASSERT_TRUE(search.First(dos, "C:\\LOCKED.TXT", 0));
  EXPECT_EQ(search.Entry().attribute, attr::kArchive | attr::kReadOnly);
  EXPECT_FALSE(search.Next());
  EXPECT_TRUE(FileExists(dos, "C:\\.HIDDEN"));
  EXPECT_TRUE(FileExists(dos, "c:\\plain.TXT"));
  EXPECT_TRUE(FileExists(dos, "C:\\*.TXT"));
  EXPECT_FALSE(FileExists(dos, "C:\\*.ZIP"));
  EXPECT_FALSE(FileExists(dos, "C:\\NOPE\\plain.txt"));
  EXPECT_TRUE(DirectoryExists(dos, "C:\\subdir"));
}

TEST_F(DirectorySearchTest, DateTimeAndSize) {
  Make("a.txt", std::string(12345, 'x'));
  std::tm when{};
  when.tm_year = 2001 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 3;
  when.tm_hour = 14;
  when.tm_min = 5;
  when.tm_sec = 37;
  when.tm_isdst = -1;
  ASSERT_TRUE(SetFileTime(dos, "C:\\A.TXT", {std::mktime(&when), 123456789}));
  DirectorySearch search;
  ASSERT_TRUE(search.First(dos, "C:\\A.TXT", 0));
  const auto& entry = search.Entry();
  EXPECT_EQ(entry.size, 12345u);
  EXPECT_EQ(entry.dosDate, ((2001 - 1980) << 9) | (1 << 5) | 3);
  EXPECT_EQ(entry.dosTime, (14 << 11) | (5 << 5) | 18);
  EXPECT_EQ(entry.time.nanoseconds, 123456789);
}

TEST_F(DirectorySearchTest, DriveProbeAndReadiness) {
  TempDir other;
  Map("C=" + root.Path() + ";E=" + other.Path() + "/missing;F=" + other.Path());
  EXPECT_TRUE(DriveReady(dos, 'c'));
  EXPECT_FALSE(DriveReady(dos, 'E'));
  EXPECT_TRUE(DriveReady(dos, 'F'));
  EXPECT_FALSE(DriveReady(dos, 'G'));
  EXPECT_FALSE(DriveExists(dos, 7));
  // The drive-ready test: looking up NUL in the root fails on a drive that is not ready.
  EXPECT_EQ(Guarded(dos, [&] { FileExists(dos, "E:\\NUL"); }), -1);
  EXPECT_EQ(Guarded(dos, [&] { FileExists(dos, "G:\\NUL"); }), -1);
  EXPECT_EQ(Guarded(dos, [&] { FileExists(dos, "F:\\NUL"); }), 10);
  EXPECT_EQ(FailureOf(dos, [&] { FileExists(dos, "E:\\NUL"); }), failure::kDriveNotReady);
  EXPECT_EQ(FailureOf(dos, [&] { FileExists(dos, "G:\\NUL"); }), failure::kPathNotFound);
}
