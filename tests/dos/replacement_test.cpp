// Safe rewrites keep what the file was: its owner, group and mode, a symbolic link
// that leads to it, and the work of anyone who changed it meanwhile.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dos/dos_identity.h"
#include "dos/dos_replacement.h"
#include "dos/dos_work.h"
#include "tests/dos/dos_fs_support.h"

using Replacement = MappedDrive;

namespace {

struct stat StatOf(const std::string& path, bool link = false) {
  struct stat st {};
  EXPECT_EQ(link ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st), 0) << path;
  return st;
}

bool Replace(DosWorld& dos, const std::string& dosPath, const std::string& bytes) {
  ReplacementFile file;
  return file.Open(dos, dosPath) && file.Write(bytes) && file.Commit();
}

std::size_t EntriesIn(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

}  // namespace

TEST_F(Replacement, KeepsOwnerGroupAndMode) {
  Make("filecfg.pro", "old");
  ASSERT_EQ(::chown(Host("filecfg.pro").c_str(), 1234, 5678), 0);
  ASSERT_EQ(::chmod(Host("filecfg.pro").c_str(), 02640), 0);
  ASSERT_TRUE(Replace(dos, "C:\\FILECFG.PRO", "new"));
  const struct stat st = StatOf(Host("filecfg.pro"));
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 5678u);
  EXPECT_EQ(st.st_mode & 07777, 02640u);
  EXPECT_EQ(ReadFileBytes(Host("filecfg.pro")), "new");
}

TEST_F(Replacement, AGroupMemberWhoIsNotTheOwnerKeepsTheGroup) {
  // The table belongs to root and the board's group; the sorter is another user in
  // that group whose own group is a different one. The board lies where that user
  // can reach it, and the user's own temporary folder is the board's folder.
  TempDir board(TempDir::ReachableByOthers{});
  if (board.Path().empty()) GTEST_SKIP() << "no temporary folder that other users can reach";
  Map("C=" + board.Path());
  const std::string table = board / "filecfg.pro";
  WriteFileBytes(table, "old");
  ASSERT_EQ(::chown(table.c_str(), 0, 5678), 0);
  ASSERT_EQ(::chmod(table.c_str(), 0664), 0);
  ASSERT_EQ(::chmod(board.Path().c_str(), 0777), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const gid_t group = 5678;
    ::setenv("TMPDIR", board.Path().c_str(), 1);
    bool ok = ::setgroups(1, &group) == 0 && ::setgid(4321) == 0 && ::setuid(1234) == 0;
    ok = ok && Replace(dos, "C:\\FILECFG.PRO", "new");
    RemoveWorkFolder(dos);  // the child's own, made for its journal
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const struct stat st = StatOf(table);
  EXPECT_EQ(st.st_uid, 1234u);  // only root gives a file away
  EXPECT_EQ(st.st_gid, 5678u);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(ReadFileBytes(table), "new");
}

TEST_F(Replacement, ASymbolicLinkIsWrittenThrough) {
  MakeDir("lists");
  Make("lists/spiele.bbs", "old\r\n");
  std::filesystem::create_symlink("lists/spiele.bbs", Host("file.bbs"));
  std::filesystem::create_symlink("file.bbs", Host("chain.bbs"));
  ASSERT_TRUE(Replace(dos, "C:\\FILE.BBS", "new\r\n"));
  ASSERT_TRUE(Replace(dos, "C:\\CHAIN.BBS", "newer\r\n"));
  EXPECT_TRUE(S_ISLNK(StatOf(Host("file.bbs"), true).st_mode));
  EXPECT_TRUE(S_ISLNK(StatOf(Host("chain.bbs"), true).st_mode));
  EXPECT_EQ(ReadFileBytes(Host("lists/spiele.bbs")), "newer\r\n");
  EXPECT_EQ(EntriesIn(Host("lists")), 1u);
  EXPECT_EQ(EntriesIn(root.Path()), 3u);
}

TEST_F(Replacement, AFileChangedMeanwhileIsLeftAlone) {
  struct Case {
    const char* name;
    bool namesTheVersionRead;
    bool withBackup;
  };
  for (const Case& c : {Case{"changed after Open", false, false}, Case{"changed after reading", true, false},
                        Case{"changed before the backup", true, true}}) {
    std::filesystem::remove(Host("table.sik"));
    Make("table", "old");
    const FileIdentity read = IdentityOf(dos, "C:\\TABLE");
    if (c.namesTheVersionRead) Make("table", "old plus an area");  // before the rewrite began
    ReplacementFile file;
    ASSERT_TRUE(file.Open(dos, "C:\\TABLE")) << c.name;
    if (c.namesTheVersionRead)
      file.KeepUnchangedSince(read);
    else
      Make("table", "old plus an area");
    ASSERT_TRUE(file.Write("new")) << c.name;
    if (c.namesTheVersionRead) {
      EXPECT_FALSE(c.withBackup ? file.CommitWithBackup("C:\\TABLE.SIK") : file.Commit()) << c.name;
      EXPECT_TRUE(file.Changed()) << c.name;
    } else {
      EXPECT_EQ(FailureOf(dos, [&] { file.Commit(); }), failure::kPathAccess) << c.name;
    }
    EXPECT_EQ(ReadFileBytes(Host("table")), "old plus an area") << c.name;
    EXPECT_EQ(EntriesIn(root.Path()), 1u) << c.name;  // no new file left, no backup
  }
  // Unchanged, the version read is replaced.
  ReplacementFile file;
  ASSERT_TRUE(file.Open(dos, "C:\\TABLE"));
  file.KeepUnchangedSince(IdentityOf(dos, "C:\\TABLE"));
  ASSERT_TRUE(file.Write("new") && file.Commit());
  EXPECT_FALSE(file.Changed());
  EXPECT_EQ(ReadFileBytes(Host("table")), "new");
}
