#include <sys/stat.h>

#include <cstdlib>

#include "command/command.h"
#include "dos/dos_drives.h"
#include "dos/dos_search.h"
#include "support/in_process.h"
#include "tests/dos/dos_fs_support.h"

namespace {

class Command : public MappedDrive {
 protected:
  void SetUp() override {
    MappedDrive::SetUp();
    UseScriptKeys("");
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
  }
  void TearDown() override {
    ::setenv("PATH", savedPath_.c_str(), 1);
    ::unsetenv("DAVAZAD_DOSRUN");
    MappedDrive::TearDown();
  }
  // A folder on PATH (first) holding an executable script.
  void Tool(const std::string& name, const std::string& body) {
    std::string file = bin / name;
    WriteFileBytes(file, "#!/bin/sh\n" + body);
    ::chmod(file.c_str(), 0755);
    ::setenv("PATH", (bin.Path() + ":" + savedPath_).c_str(), 1);
  }
  TempDir bin;

 private:
  std::string savedPath_;
};

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

TEST(CommandWords, SplitsWordsAndRedirection) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
    std::string output;
    bool append;
  } cases[] = {
      {"attrib -R C:\\ZEP\\file_id.diz >NUL", {"attrib", "-R", "C:\\ZEP\\file_id.diz"}, "NUL", false},
      {"arj e x.arj C:\\ZEP\\  file_id.diz desc.sdi >nul",
       {"arj", "e", "x.arj", "C:\\ZEP\\", "file_id.diz", "desc.sdi"},
       "nul",
       false},
      {"dir >> C:\\LOG.TXT", {"dir"}, "C:\\LOG.TXT", true},
      {"dir>out.txt", {"dir"}, "out.txt", false},
      {"  cd\\BBS\\FILES  ", {"cd\\BBS\\FILES"}, "", false},
  };
  for (const auto& c : cases) {
    auto split = SplitCommandLine(c.line);
    EXPECT_EQ(split.words, c.words) << c.line;
    EXPECT_EQ(split.outputFile, c.output) << c.line;
    EXPECT_EQ(split.append, c.append) << c.line;
  }
}

TEST_F(Command, BuiltInsChangeDriveDirectoryAndReadOnly) {
  MakeDir("BBS/FILES");
  Make("BBS/a.txt");
  EXPECT_EQ(RunCommandLine(dos, "cd\\BBS\\FILES"), 0);
  EXPECT_EQ(CurrentDirectory(dos), "\\BBS\\FILES");
  EXPECT_EQ(RunCommandLine(dos, "cd .."), 0);
  EXPECT_EQ(CurrentDirectory(dos), "\\BBS");
  EXPECT_EQ(RunCommandLine(dos, "cd\\NOWHERE"), 1);
  EXPECT_EQ(RunCommandLine(dos, "C:"), 0);
  EXPECT_EQ(RunCommandLine(dos, "Q:"), 1);
  EXPECT_EQ(RunCommandLine(dos, "attrib +R C:\\BBS\\A.TXT >NUL"), 0);
  DirectorySearch search;
  ASSERT_TRUE(search.First(dos, "C:\\BBS\\A.TXT", 0x27));
  EXPECT_EQ(search.Entry().attribute & attr::kReadOnly, attr::kReadOnly);
  EXPECT_EQ(RunCommandLine(dos, "attrib -r C:\\BBS\\*.TXT"), 0);
  ASSERT_TRUE(search.First(dos, "C:\\BBS\\A.TXT", 0x27));
  EXPECT_EQ(search.Entry().attribute & attr::kReadOnly, 0);
}

TEST_F(Command, RunsARealProgramWithTranslatedPathsAndRedirection) {
  MakeDir("Sub");
  Make("Sub/source.txt", "inhalt");
  EXPECT_EQ(RunCommandLine(dos, "cp C:\\SUB\\SOURCE.TXT C:\\SUB\\copy.txt >NUL"), 0);
  EXPECT_EQ(ReadFileBytes(Host("Sub/copy.txt")), "inhalt");
  EXPECT_EQ(RunCommandLine(dos, "CAT.EXE C:\\SUB\\SOURCE.TXT >C:\\OUT.TXT"), 0);
  EXPECT_EQ(RunCommandLine(dos, "cat C:\\SUB\\copy.txt >>C:\\OUT.TXT"), 0);
  EXPECT_EQ(ReadFileBytes(Host("OUT.TXT")), "inhaltinhalt");
  EXPECT_EQ(RunCommandLine(dos, "false"), 1);
  EXPECT_EQ(RunCommandLine(dos, "no-such-program-here x"), -1);
}

TEST_F(Command, TextsOnTheLineAreDataNeverCommands) {
  Make("x;touch pwned", "safe");
  DirectorySearch search;
  ASSERT_TRUE(search.First(dos, "C:\\X*.*", 0));
  std::string alias = search.Entry().name;
  EXPECT_EQ(RunCommandLine(dos, "cat C:\\" + alias + " >C:\\OUT.TXT"), 0);
  EXPECT_EQ(ReadFileBytes(Host("OUT.TXT")), "safe");
  EXPECT_EQ(RunCommandLine(dos, "echo $(touch C:\\pwned1) `touch pwned2` && touch pwned3; 'q\" >C:\\ECHO.TXT"), 0);
  EXPECT_EQ(ReadFileBytes(Host("ECHO.TXT")), "$(touch " + Host("pwned1") + ") `touch pwned2` && touch pwned3; 'q\"\n");
  for (const char* name : {"pwned", "pwned1", "pwned2", "pwned3"}) EXPECT_FALSE(Exists(Host(name))) << name;
}

TEST_F(Command, ProgramsAreFoundIgnoringCaseAndDosEndings) {
  Tool("pkunzip", "echo unzip \"$@\" > \"$PWD/called.txt\"\n");
  MakeDir("PB");
  WriteFileBytes(Host("PB/pbutil"), "#!/bin/sh\necho pbutil \"$@\" > called.txt\n");
  ::chmod(Host("PB/pbutil").c_str(), 0755);
  EXPECT_EQ(RunCommandLine(dos, "PKUNZIP.EXE C:\\A.ZIP C:\\ZEP\\"), 0);
  EXPECT_EQ(ReadFileBytes(Host("called.txt")), "unzip " + Host("A.ZIP") + " " + Host("ZEP") + "/\n");
  EXPECT_EQ(RunCommandLine(dos, "C:\\PB\\PBUTIL FI"), 0);
  EXPECT_EQ(ReadFileBytes(Host("called.txt")), "pbutil FI\n");
}

TEST_F(Command, DosExecutablesRunOnlyThroughTheConfiguredRunner) {
  Make("GAME.EXE", "MZ\x90\x00");
  ::chmod(Host("GAME.EXE").c_str(), 0755);
  EXPECT_EQ(RunCommandLine(dos, "C:\\GAME.EXE"), -1);
  Tool("dosrun", "echo \"$@\" > \"$PWD/ran.txt\"\n");
  ::setenv("DAVAZAD_DOSRUN", "dosrun -q", 1);
  EXPECT_EQ(RunCommandLine(dos, "C:\\game arg"), 0);
  EXPECT_EQ(ReadFileBytes(Host("ran.txt")), "-q " + Host("GAME.EXE") + " arg\n");
}

TEST_F(Command, KindOfCommandTellsWhatWouldRun) {
  Tool("zeigen", "true\n");
  Make("GAME.EXE", "MZ\x90\x00");
  Make("NOTES.TXT", "text");
  const std::string hostSh = "/bin/sh";  // not on drive C:, which is the temporary folder
  struct Case {
    std::string line;
    CommandKind kind;
  } cases[] = {
      {"zeigen", CommandKind::kHost},
      {"ZEIGEN.EXE %1", CommandKind::kHost},
      {hostSh + " -c", CommandKind::kHost},
      {"C:\\GAME.EXE", CommandKind::kNotFound},
      {"C:\\NOTES.TXT", CommandKind::kNotFound},
      {"Q:\\EDIT.EXE", CommandKind::kNotFound},
      {"/no/such/editor", CommandKind::kNotFound},
      {"fehlt-ueberall", CommandKind::kNotFound},
      {"", CommandKind::kNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(KindOfCommand(dos, c.line), c.kind) << c.line;
  ::setenv("DAVAZAD_DOSRUN", "zeigen", 1);
  EXPECT_EQ(KindOfCommand(dos, "C:\\GAME.EXE"), CommandKind::kDos);
}

TEST_F(Command, ARedirectedProgramGetsNoKeys) {
  // Its input is the null device, so it cannot wait for a key under the screen.
  Tool("input", "readlink /proc/self/fd/0\n");
  EXPECT_EQ(RunCommandLine(dos, "input >C:\\IN.TXT"), 0);
  EXPECT_EQ(ReadFileBytes(Host("IN.TXT")), "/dev/null\n");
}
