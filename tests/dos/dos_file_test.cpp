#include <sys/stat.h>
#include <unistd.h>

#include "dos/dos_file.h"
#include "dos/dos_file_time.h"
#include "dos/dos_lines.h"
#include "dos/dos_paths.h"
#include "dos/dos_records.h"
#include "dos/dos_replacement.h"
#include "dos/dos_search.h"
#include "dos/dos_work.h"
#include "dos/dos_world.h"
#include "tests/dos/dos_fs_support.h"

using DosFiles = MappedDrive;

namespace {
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}
}  // namespace

TEST_F(DosFiles, OpenWriteAppendReadRenameDelete) {
  DosFile file;
  ASSERT_TRUE(file.Open(dos, "C:\\New.Txt", DosFile::kWrite));
  ASSERT_TRUE(file.Write("abc"));
  file.Close();
  ASSERT_TRUE(file.Open(dos, "C:\\NEW.TXT", DosFile::kAppend));  // the existing file, not a second one
  ASSERT_TRUE(file.Write("de"));
  file.Close();
  EXPECT_EQ(ReadFileBytes(Host("New.Txt")), "abcde");
  EXPECT_FALSE(Exists(Host("NEW.TXT")));
  ASSERT_TRUE(file.Open(dos, "c:\\new.txt", DosFile::kRead));
  char buffer[10];
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);
  EXPECT_EQ(file.Size(), 5u);
  file.Close();
  ASSERT_TRUE(RenameFile(dos, "C:\\NEW.TXT", "C:\\OLD.TXT"));
  EXPECT_EQ(ReadFileBytes(Host("OLD.TXT")), "abcde");
  ASSERT_TRUE(DeleteFile(dos, "C:\\old.txt"));
  EXPECT_FALSE(FileExists(dos, "C:\\OLD.TXT"));
}

TEST_F(DosFiles, FailureNumbers) {
  Make("here.txt");
  Make("there.txt");
  Make("locked.txt");
  ASSERT_TRUE(SetReadOnly(dos, "C:\\LOCKED.TXT", true));
  MakeDir("DIR");
  DosFile file;
  struct Case {
    const char* what;
    std::function<void()> operation;
    int number;
  } cases[] = {
      {"missing file", [&] { file.Open(dos, "C:\\NONE.TXT", DosFile::kRead); }, failure::kFileNotFound},
      {"missing path", [&] { file.Open(dos, "C:\\NODIR\\X.TXT", DosFile::kWrite); }, failure::kPathNotFound},
      {"unmapped drive", [&] { file.Open(dos, "Q:\\X.TXT", DosFile::kRead); }, failure::kPathNotFound},
      {"exists", [&] { file.Open(dos, "C:\\HERE.TXT", DosFile::kCreateNew); }, failure::kFileExists},
      {"read-only write", [&] { file.Open(dos, "C:\\LOCKED.TXT", DosFile::kWrite); }, failure::kAccessDenied},
      {"read-only delete", [&] { DeleteFile(dos, "C:\\LOCKED.TXT"); }, failure::kAccessDenied},
      {"directory open", [&] { file.Open(dos, "C:\\DIR", DosFile::kRead); }, failure::kAccessDenied},
      {"rename onto a file", [&] { RenameFile(dos, "C:\\HERE.TXT", "C:\\THERE.TXT"); }, failure::kFileExists},
      {"delete missing", [&] { DeleteFile(dos, "C:\\NONE.TXT"); }, failure::kFileNotFound},
      {"time of missing", [&] { TouchFile(dos, "C:\\NONE.TXT"); }, failure::kFileNotFound},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOf(dos, c.operation), c.number) << c.what;
    EXPECT_EQ(Guarded(dos, c.operation), -1) << c.what;
  }
  EXPECT_EQ(ReadFileBytes(Host("there.txt")), "x");
  EXPECT_TRUE(Exists(Host("locked.txt")));
}

TEST_F(DosFiles, ReadOnlyFolderRefusesNewFiles) {
  MakeDir("ro");
  Make("ro/old.txt", "x");
  ::chmod(Host("ro").c_str(), 0555);
  // A folder without the owner's write bit is a read-only medium, for root too.
  DosFile file;
  EXPECT_EQ(FailureOf(dos, [&] { file.Open(dos, "C:\\RO\\NEW.TXT", DosFile::kWrite); }), failure::kAccessDenied);
  EXPECT_EQ(FailureOf(dos, [&] { DeleteFile(dos, "C:\\RO\\OLD.TXT"); }), failure::kAccessDenied);
  ReplacementFile replacement;
  EXPECT_EQ(FailureOf(dos, [&] { replacement.Open(dos, "C:\\RO\\OLD.TXT"); }), failure::kAccessDenied);
  EXPECT_TRUE(file.Open(dos, "C:\\RO\\OLD.TXT", DosFile::kRead));
  file.Close();
  ::chmod(Host("ro").c_str(), 0755);
}

TEST_F(DosFiles, TimesCarryWithFullPrecisionAndTouchKeepsContents) {
  Make("a.txt", "data");
  Make("b.txt", "other");
  DosFileTime time{946681627, 987654321};
  ASSERT_TRUE(SetFileTime(dos, "C:\\A.TXT", time));
  DosFile source, copy;
  ASSERT_TRUE(source.Open(dos, "C:\\A.TXT", DosFile::kRead));
  DosFileTime read;
  ASSERT_TRUE(source.GetTime(read));
  ASSERT_TRUE(copy.Open(dos, "C:\\B.TXT", DosFile::kAppend));
  ASSERT_TRUE(copy.SetTime(read));
  copy.Close();
  DosFileTime carried;
  ASSERT_TRUE(GetFileTime(dos, "C:\\B.TXT", carried));
  EXPECT_EQ(carried.seconds, time.seconds);
  EXPECT_EQ(carried.nanoseconds, time.nanoseconds);
  ASSERT_TRUE(TouchFile(dos, "C:\\A.TXT"));
  DosFileTime touched;
  ASSERT_TRUE(GetFileTime(dos, "C:\\A.TXT", touched));
  EXPECT_GT(touched.seconds, time.seconds);
  EXPECT_EQ(ReadFileBytes(Host("a.txt")), "data");
}

TEST_F(DosFiles, ReplacementKeepsTheOldFileUntilCommit) {
  Make("filecfg.pro", "old");
  {
    ReplacementFile replacement;
    ASSERT_TRUE(replacement.Open(dos, "C:\\FILECFG.PRO"));
    ASSERT_TRUE(replacement.Write("new"));
    EXPECT_EQ(ReadFileBytes(Host("filecfg.pro")), "old");
  }
  EXPECT_EQ(ReadFileBytes(Host("filecfg.pro")), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.Path()), {}), 1);
  ReplacementFile replacement;
  ASSERT_TRUE(replacement.Open(dos, "C:\\FILECFG.PRO"));
  ASSERT_TRUE(replacement.Write("new"));
  ASSERT_TRUE(replacement.Commit());
  EXPECT_EQ(ReadFileBytes(Host("filecfg.pro")), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.Path()), {}), 1);
}

TEST_F(DosFiles, RecordsAreBoundsChecked) {
  struct Case {
    std::size_t size, length;
    std::int64_t rounded, whole;
  } cases[] = {{0, 10, 0, 0}, {25, 10, 2, 2}, {15, 10, 2, 1}, {5, 10, 0, 0}, {35, 10, 4, 3}, {16, 10, 2, 1}};
  for (const auto& c : cases) {
    Make("rec.dat", std::string(c.size, 'r'));
    RecordFile records;
    ASSERT_TRUE(records.Open(dos, "C:\\REC.DAT", c.length));
    EXPECT_EQ(records.RoundedCount(), c.rounded) << c.size;
    EXPECT_EQ(records.WholeCount(), c.whole) << c.size;
    std::size_t last = c.size % c.length;
    if (last) {
      std::string partial = records.Read(c.whole + 1);
      EXPECT_EQ(partial, std::string(last, 'r') + std::string(c.length - last, '\0'));
    }
    EXPECT_EQ(records.Read(c.whole + 2), std::string(c.length, '\0'));
    EXPECT_EQ(records.Read(0), std::string(c.length, '\0'));
  }
  RecordFile records;
  ASSERT_TRUE(records.Open(dos, "C:\\NEW.DAT", 4, DosFile::kReadWrite));
  ASSERT_TRUE(records.Write(2, "abcdef"));
  EXPECT_EQ(ReadFileBytes(Host("NEW.DAT")), std::string(4, '\0') + "abcd");
  EXPECT_EQ(RoundedQuotient(5, 2), 2);
  EXPECT_EQ(RoundedQuotient(7, 2), 4);
  EXPECT_EQ(RoundedQuotient(1, 0), 0);
}

TEST_F(DosFiles, RecordsReadInAnyOrderAreTheFilesBytes) {
  // 2,000 records of 266 bytes with a partial one at the end, read forwards,
  // backwards, page by page as the area list reads them, at random, and after a
  // write that the reads must see.
  constexpr std::size_t kLength = 266;
  std::string table;
  for (int n = 1; n <= 2000; ++n) {
    std::string record = "Area " + std::to_string(n);
    record.resize(kLength, static_cast<char>('a' + n % 26));
    table += record;
  }
  table += "teil";
  Make("rec.dat", table);
  auto expected = [&](std::int64_t n) {
    std::string record = table.substr(std::min(table.size(), static_cast<std::size_t>(n - 1) * kLength), kLength);
    return record + std::string(kLength - record.size(), '\0');
  };
  std::vector<std::int64_t> order;
  for (std::int64_t n = 1; n <= 2001; ++n) order.push_back(n);
  for (std::int64_t n = 2001; n >= 1; --n) order.push_back(n);
  for (std::int64_t first = 1; first <= 2001; first += 15) {
    for (std::int64_t n = first; n < first + 15 && n <= 2001; ++n) order.push_back(n);
    order.push_back(first);
  }
  for (std::int64_t k = 0; k < 2001; ++k) order.push_back(k * 7919 % 2001 + 1);
  RecordFile records;
  ASSERT_TRUE(records.Open(dos, "C:\\REC.DAT", kLength, DosFile::kReadWrite));
  for (std::int64_t n : order) ASSERT_EQ(records.Read(n), expected(n)) << "record " << n;
  ASSERT_TRUE(records.Write(1000, std::string(kLength, 'W')));
  table.replace(999 * kLength, kLength, std::string(kLength, 'W'));
  for (std::int64_t n : {998, 999, 1000, 1001, 1000}) EXPECT_EQ(records.Read(n), expected(n)) << "record " << n;
}

TEST_F(DosFiles, LineReaderCases) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    bool lineFeedEnds = false;
    std::size_t maxLength = std::string::npos;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\nb\r\n", {"a\nb"}},
      {std::string("a\0b\r\n", 5), {"ab"}},
      {"a\r\nb\x1A"
       "c\r\n",
       {"a", "b"}},
      {"\x1A"
       "a",
       {}},
      {std::string(65535, 'x') + "\r\ny", {std::string(65535, 'x'), "y"}},  // CR and LF in two blocks
      {std::string(70000, 'y'), {std::string(70000, 'y')}},
      {"a\nb\r\nc", {"a", "b", "c"}, true},
      {"a\n\nb\n", {"a", "", "b"}, true},
      // Cut lines: the rest up to the line end is read past.
      {"abcdef\r\ngh\r\n", {"abc", "gh"}, false, 3},
      {std::string(70000, 'y') + "\r\nz", {"yyy", "z"}, false, 3},
      {std::string("ab\0cd\nef", 9), {"abc", "ef"}, true, 3},
      {"abcdef", {""}, false, 0},
  };
  for (const auto& c : cases) {
    Make("t.txt", c.text);
    LineReader reader;
    ASSERT_TRUE(reader.Open(
        dos, "C:\\T.TXT",
        c.lineFeedEnds ? LineReader::LineEnds::kCarriageReturnOrLineFeed : LineReader::LineEnds::kCarriageReturn));
    std::vector<std::string> lines;
    std::string line;
    while (reader.Next(line, c.maxLength)) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.text.substr(0, 20);
  }
}

TEST_F(DosFiles, WorkFolderIsPrivateAndReachable) {
  std::string path = WorkFilePath(dos, "files.tmp");
  EXPECT_EQ(path, "\\\\DAVAZAD\\files.tmp");
  DosFile file;
  ASSERT_TRUE(file.Open(dos, path, DosFile::kCreateNew));
  ASSERT_TRUE(file.Write("w"));
  file.Close();
  EXPECT_TRUE(FileExists(dos, path));
  auto host = HostPath(dos, path);
  ASSERT_TRUE(host);
  std::string folder = host->substr(0, host->rfind('/'));
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  RemoveWorkFolder(dos);
  EXPECT_FALSE(Exists(folder));
}

TEST(WorkFolder, EachWorldHasItsOwnAndItGoesWithTheWorld) {
  std::string first, second;
  {
    DosWorld one, two;
    first = HostPath(one, WorkFilePath(one, "")).value();
    second = HostPath(two, WorkFilePath(two, "")).value();
    EXPECT_NE(first, second);
    EXPECT_TRUE(Exists(first));
    EXPECT_TRUE(Exists(second));
  }
  EXPECT_FALSE(Exists(first));
  EXPECT_FALSE(Exists(second));
}

TEST(DriveMapAtStart, MalformedMapEndsTheProgramWithStatusTwo) {
  HeadlessOptions options;
  options.environment["DAVAZAD_DRIVES"] = "C=/srv;Fx";
  auto run = RunHeadless("<Esc>", options);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.standardError.find("\"Fx\""), std::string::npos) << run.standardError;
}

TEST(HostErrors, MapToFailureNumbers) {
  struct Case {
    int error, number;
  } cases[] = {{ENOENT, 53}, {ENOTDIR, 76}, {EACCES, 70}, {EROFS, 70},        {ENOSPC, 61},
               {EEXIST, 58}, {EMFILE, 67},  {EIO, 57},    {ENAMETOOLONG, 64}, {ENODEV, 68}};
  for (const auto& c : cases) EXPECT_EQ(FailureNumberOfErrno(c.error), c.number) << c.error;
}

TEST_F(DosFiles, AFailureIsLoggedWithTheLineOfTheCall) {
  DosFile file;
  int line = 0;
  FailureSeen seen = FailureAndLocationOf(dos, [&] {
    line = __LINE__ + 1;
    file.Open(dos, "C:\\NOWHERE\\FILE.TXT", DosFile::kRead);
  });
  EXPECT_EQ(seen.number, failure::kPathNotFound);
  EXPECT_EQ(seen.location, line);
}
