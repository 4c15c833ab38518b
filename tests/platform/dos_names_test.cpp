#include <sys/stat.h>

#include <set>

#include "platform/cp437.h"
#include "tests/platform/dos_fs_support.h"

using DosNames = MappedDrive;

TEST(DriveMap, MalformedEntriesAreNamed) {
  // In turn: no equals sign, a relative folder, a digit as drive, the same drive twice in
  // different case, two letters, and no letter.
  for (const char* bad : {"C", "C=relative", "1=/x", "C=/a;c=/b", "CC=/x", "=/x"}) {
    auto error = InitDriveMap(bad);
    ASSERT_TRUE(error.has_value()) << bad;
    EXPECT_NE(error->find("bad entry"), std::string::npos) << *error;
  }
  // Small drive letters, a blank after the separator and a closing semicolon are accepted.
  EXPECT_FALSE(InitDriveMap("c=/srv/bbs; f=/media/cdrom;").has_value());
  // Drives are numbered from 1 for A:, so 3 is C:, 6 is F: and 4 is the unmapped D:.
  EXPECT_TRUE(DriveExists(3));
  EXPECT_TRUE(DriveExists(6));
  EXPECT_FALSE(DriveExists(4));
  EXPECT_EQ(*HostPath("F:\\GAMES"), "/media/cdrom/GAMES");
  EXPECT_FALSE(HostPath("D:\\X").has_value());
  // A null pointer brings back the default map, in which C: is the root of the host: C:\srv\bbs\pb
  // becomes /srv/bbs/pb. It also keeps the map above from reaching later tests, as this one has no
  // fixture to do so.
  EXPECT_FALSE(InitDriveMap(nullptr).has_value());
  EXPECT_EQ(*HostPath("C:\\srv\\bbs\\pb"), "/srv/bbs/pb");
  // Forward slashes separate folders too, and a closing one is kept.
  EXPECT_EQ(*HostPath("C:/srv/bbs/"), "/srv/bbs/");
}

TEST_F(DosNames, CurrentDriveAndDirectoryFollowTheWorkingDirectory) {
  MakeDir("BBS/Files");
  EXPECT_EQ(CurrentDrive(), "C:");
  EXPECT_EQ(CurrentDirectory(), "\\");
  ASSERT_TRUE(ChangeDirectory("bbs\\FILES"));
  // The system reports the working directory with links resolved, so the expected path is resolved
  // as well, in case the temporary folder itself is reached through a link.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(Host("BBS/Files")));
  // The folder appears in the host's spelling, Files, and not as typed in the call above.
  EXPECT_EQ(CurrentDirectory(), "\\BBS\\Files");
  // The two dots are worked out against \BBS\Files and give BBS/x.txt, though no such file exists.
  EXPECT_EQ(*HostPath("..\\x.txt"), Host("BBS/x.txt"));
  EXPECT_EQ(AbsoluteDosPath("new.txt"), "C:\\BBS\\Files\\new.txt");
  ASSERT_TRUE(ChangeDirectory("\\"));
  EXPECT_EQ(CurrentDirectory(), "\\");
}

TEST_F(DosNames, DrivesKeepTheirOwnDirectory) {
  TempDir second;
  std::filesystem::create_directories(second / "sub");
  // A new map replaces the old one as a whole, so C: has to be named again.
  Map("C=" + root.Path() + ";F=" + second.Path());
  // This moves only the directory remembered for F:; the current drive changes with ChangeDrive
  // alone, as the next line shows.
  ASSERT_TRUE(ChangeDirectory("F:\\sub"));
  EXPECT_EQ(CurrentDrive(), "C:");
  // Without a backslash after the colon the name is relative to the directory of F:, hence sub/x
  // and not x in its root.
  EXPECT_EQ(*HostPath("F:x"), second / "sub/x");
  ASSERT_TRUE(ChangeDrive("f:"));
  EXPECT_EQ(CurrentDrive(), "F:");
  EXPECT_EQ(CurrentDirectory(), "\\sub");
  ASSERT_TRUE(ChangeDrive("C:"));
  // Visiting F: left the directory of C: where it was.
  EXPECT_EQ(CurrentDirectory(), "\\");
  EXPECT_EQ(FailureOf([] { ChangeDrive("Q:"); }), failure::kPathNotFound);
}

TEST_F(DosNames, OutsideEveryDriveIsTheRootOfTheLowestDrive) {
  TempDir elsewhere;
  std::filesystem::current_path(elsewhere.Path());
  EXPECT_EQ(CurrentDrive(), "C:");
  EXPECT_EQ(CurrentDirectory(), "\\");
  // A relative name follows the reported position, the root of C:, and not the real working
  // directory in the other folder.
  EXPECT_EQ(*HostPath("a.txt"), Host("a.txt"));
}

TEST_F(DosNames, LookupIsExactThenIgnoringCaseThenAlias) {
  Make("ReadMe.txt");
  // Differs from the file above in case alone, so the host file system must tell case apart for
  // both to exist.
  Make("readme.TXT");
  Make("Long File Name.text");
  Make("Zur\xC3\xBC" "ck.txt");  // UTF-8 on the host, CP437 in the program
  MakeDir("Sub");
  // README.TXT matches neither spelling exactly, and ReadMe.txt comes first because a capital R
  // sorts before a small one. An alias is found in either case, with its extension cut to three
  // letters: .text gives .TEX. In a path to a missing file the existing folder is still matched,
  // so SUB becomes Sub.
  struct Case {
    std::string dos, host;
  } cases[] = {
      {"C:\\readme.TXT", "readme.TXT"},  // exact wins
      {"C:\\README.TXT", "ReadMe.txt"},  // first in host-name order
      {"C:\\LONGFI~1.TEX", "Long File Name.text"},
      {"C:\\longfi~1.tex", "Long File Name.text"},
      {"C:\\SUB\\NEW.TXT", "Sub/NEW.TXT"},  // a new name keeps the program's spelling
      {"C:\\MISSING\\NEW.TXT", "MISSING/NEW.TXT"},
      {"C:\\" + "Zurück.txt"_dos, "Zur\xC3\xBC" "ck.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(*HostPath(c.dos), Host(c.host)) << c.dos;
}

TEST_F(DosNames, ListingGivesCapitalsAndUniqueAliasesThatLeadBack) {
  for (const char* name : {"short.txt", "LONGFI~1.TXT", "longfilename.txt", "longfile_other.txt", ".hidden",
                           "a;b c", "x.tar.gz", "grüße.txt"})
    Make(name);
  DirectorySearch search;
  std::set<std::string> names;
  // First already stands on an entry, so the loop reads it before calling Next.
  ASSERT_TRUE(search.First("C:\\*.*", 0x27));
  do {
    const auto& entry = search.Entry();
    // insert reports false for a name already in the set; without this check the set would
    // silently swallow a duplicate.
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    auto host = HostPath("C:\\" + entry.name);
    ASSERT_TRUE(host);
    struct stat st {};
    EXPECT_EQ(::stat(host->c_str(), &st), 0) << entry.name;
  } while (search.Next());
  // LONGFI~1.TXT is the real name of a file, so the aliases start at ~2. The underscore sorts
  // before n, which gives longfile_other.txt ~2 and longfilename.txt ~3. Leading dots and blanks
  // are dropped, a semicolon becomes an underscore, and only the last dot sets off an extension:
  // x.tar.gz becomes XTAR~1.GZ. The name grüße.txt fits 8.3 once capitalised and needs no alias.
  EXPECT_EQ(names, (std::set<std::string>{"SHORT.TXT", "LONGFI~1.TXT", "LONGFI~2.TXT", "LONGFI~3.TXT", "HIDDEN~1",
                                          "A_BC~1", "XTAR~1.GZ", "GR\x9A\xE1" "E.TXT"}));
  // Accented small letters have their capitals in DOS names, and lead back.
  EXPECT_EQ(*HostPath("C:\\GR\x9A\xE1" "E.TXT"), Host("grüße.txt"));
  EXPECT_EQ(*HostPath("C:\\LONGFI~2.TXT"), Host("longfile_other.txt"));
  EXPECT_EQ(*HostPath("C:\\LONGFI~3.TXT"), Host("longfilename.txt"));
}

TEST_F(DosNames, HostNamesWithBadUtf8GetAliasesAndNeverPassForOtherNames) {
  // Overlong forms of "AB", a surrogate and a value above U+10FFFF in host names.
  const std::string overlong = "\xc1\x81\xc1\x82.txt";
  // Read loosely, 0xC1 0x81 gives 1 * 64 + 1 = 0x41, the letter A, and 0xC1 0x82 gives B, although
  // UTF-8 permits just the one-byte form for both. A decoder that let this pass would list the
  // file as AB.TXT.
  for (const std::string& name : {overlong, std::string("s\xed\xa0\x80.txt"), std::string("b\xf4\x90\x80\x80.txt")})
    Make(name);
  DirectorySearch search;
  std::set<std::string> names;
  ASSERT_TRUE(search.First("C:\\*.*", 0x27));
  do {
    names.insert(search.Entry().name);
    EXPECT_NE(search.Entry().name.find('~'), std::string::npos) << search.Entry().name;
  } while (search.Next());
  // Three distinct names for three files: none was skipped and no two were merged.
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(names.count("AB.TXT"), 0u);
  // "AB.TXT" is a new name, not the file whose name only spells it overlong.
  EXPECT_EQ(*HostPath("C:\\AB.TXT"), Host("AB.TXT"));
}

TEST(DosPaths, PlainFileNames) {
  // A plain name has no drive or folder part and is not itself a folder reference such as two
  // dots. It need not be in capitals, and blanks are allowed.
  for (const char* good : {"FILE.ZIP", "a", "x y.txt"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
  for (const char* bad : {"", ".", "..", "a\\b", "a/b", "C:x"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}
