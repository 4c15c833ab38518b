#include <sys/stat.h>

#include <cstdio>
#include <set>
#include <vector>

#include "dos/cp437.h"
#include "dos/dos_drives.h"
#include "dos/dos_host.h"
#include "dos/dos_paths.h"
#include "dos/dos_search.h"
#include "dos/dos_work.h"
#include "dos/dos_world.h"
#include "tests/dos/dos_fs_support.h"

using DosNames = MappedDrive;

TEST(DriveMap, MalformedEntriesAreNamed) {
  DosWorld dos;
  for (const char* bad : {"C", "C=relative", "1=/x", "C=/a;c=/b", "CC=/x", "=/x"}) {
    auto error = InitDriveMap(dos, bad);
    ASSERT_TRUE(error.has_value()) << bad;
    EXPECT_NE(error->find("falscher Eintrag"), std::string::npos) << *error;
  }
  EXPECT_FALSE(InitDriveMap(dos, "c=/srv/bbs; f=/media/cdrom;").has_value());
  EXPECT_TRUE(DriveExists(dos, 3));
  EXPECT_TRUE(DriveExists(dos, 6));
  EXPECT_FALSE(DriveExists(dos, 4));
  EXPECT_EQ(*HostPath(dos, "F:\\GAMES"), "/media/cdrom/GAMES");
  EXPECT_FALSE(HostPath(dos, "D:\\X").has_value());
  EXPECT_FALSE(InitDriveMap(dos, nullptr).has_value());
  EXPECT_EQ(*HostPath(dos, "C:\\srv\\bbs\\pb"), "/srv/bbs/pb");
  EXPECT_EQ(*HostPath(dos, "C:/srv/bbs/"), "/srv/bbs/");
}

TEST_F(DosNames, CurrentDriveAndDirectoryFollowTheWorkingDirectory) {
  MakeDir("BBS/Files");
  EXPECT_EQ(CurrentDrive(dos), "C:");
  EXPECT_EQ(CurrentDirectory(dos), "\\");
  ASSERT_TRUE(ChangeDirectory(dos, "bbs\\FILES"));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(Host("BBS/Files")));
  EXPECT_EQ(CurrentDirectory(dos), "\\BBS\\Files");
  EXPECT_EQ(*HostPath(dos, "..\\x.txt"), Host("BBS/x.txt"));
  EXPECT_EQ(AbsoluteDosPath(dos, "new.txt"), "C:\\BBS\\Files\\new.txt");
  ASSERT_TRUE(ChangeDirectory(dos, "\\"));
  EXPECT_EQ(CurrentDirectory(dos), "\\");
}

TEST_F(DosNames, DrivesKeepTheirOwnDirectory) {
  TempDir second;
  std::filesystem::create_directories(second / "sub");
  Map("C=" + root.Path() + ";F=" + second.Path());
  ASSERT_TRUE(ChangeDirectory(dos, "F:\\sub"));
  EXPECT_EQ(CurrentDrive(dos), "C:");
  EXPECT_EQ(*HostPath(dos, "F:x"), second / "sub/x");
  ASSERT_TRUE(ChangeDrive(dos, "f:"));
  EXPECT_EQ(CurrentDrive(dos), "F:");
  EXPECT_EQ(CurrentDirectory(dos), "\\sub");
  ASSERT_TRUE(ChangeDrive(dos, "C:"));
  EXPECT_EQ(CurrentDirectory(dos), "\\");
  EXPECT_EQ(FailureOf(dos, [&] { ChangeDrive(dos, "Q:"); }), failure::kPathNotFound);
}

// The working directory is placed on the drive whose root, links resolved, holds
// it most closely: a drive mapped through a link to a folder inside another wins.
TEST_F(DosNames, WorkingDirectoryFindsDrivesMappedThroughLinks) {
  MakeDir("BBS/Files");
  TempDir links;
  std::filesystem::create_directory_symlink(Host("BBS"), links / "bbs");
  Map("C=" + root.Path() + ";D=" + (links / "bbs"));
  ASSERT_TRUE(ChangeDirectory(dos, "C:\\BBS\\Files"));
  EXPECT_EQ(CurrentDrive(dos), "D:");
  EXPECT_EQ(CurrentDirectory(dos), "\\Files");
  Map("D=" + (links / "bbs") + ";E=" + root.Path());
  EXPECT_EQ(CurrentDrive(dos), "D:");
  EXPECT_EQ(AbsoluteDosPath(dos, "x.txt"), "D:\\Files\\x.txt");
}

TEST_F(DosNames, OutsideEveryDriveIsTheRootOfTheLowestDrive) {
  TempDir elsewhere;
  std::filesystem::current_path(elsewhere.Path());
  EXPECT_EQ(CurrentDrive(dos), "C:");
  EXPECT_EQ(CurrentDirectory(dos), "\\");
  EXPECT_EQ(*HostPath(dos, "a.txt"), Host("a.txt"));
}

TEST_F(DosNames, LookupIsExactThenIgnoringCaseThenAlias) {
  Make("ReadMe.txt");
  Make("readme.TXT");
  Make("Long File Name.text");
  Make(
      "Zur\xC3\xBC"
      "ck.txt");  // UTF-8 on the host, CP437 in the program
  MakeDir("Sub");
  struct Case {
    std::string dos, host;
  } cases[] = {
      {"C:\\readme.TXT", "readme.TXT"},  // exact wins
      {"C:\\README.TXT", "ReadMe.txt"},  // first in host-name order
      {"C:\\LONGFI~1.TEX", "Long File Name.text"},
      {"C:\\longfi~1.tex", "Long File Name.text"},
      {"C:\\SUB\\NEW.TXT", "Sub/NEW.TXT"},  // a new name keeps the program's spelling
      {"C:\\MISSING\\NEW.TXT", "MISSING/NEW.TXT"},
      {"C:\\" + "Zurück.txt"_dos,
       "Zur\xC3\xBC"
       "ck.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(*HostPath(dos, c.dos), Host(c.host)) << c.dos;
}

TEST_F(DosNames, ListingGivesCapitalsAndUniqueAliasesThatLeadBack) {
  for (const char* name : {"short.txt", "LONGFI~1.TXT", "longfilename.txt", "longfile_other.txt", ".hidden", "a;b c",
                           "x.tar.gz", "grüße.txt"})
    Make(name);
  DirectorySearch search;
  std::set<std::string> names;
  ASSERT_TRUE(search.First(dos, "C:\\*.*", 0x27));
  do {
    const auto& entry = search.Entry();
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    auto host = HostPath(dos, "C:\\" + entry.name);
    ASSERT_TRUE(host);
    struct stat st {};
    EXPECT_EQ(::stat(host->c_str(), &st), 0) << entry.name;
  } while (search.Next());
  EXPECT_EQ(names, (std::set<std::string>{"SHORT.TXT", "LONGFI~1.TXT", "LONGFI~2.TXT", "LONGFI~3.TXT", "HIDDEN~1",
                                          "A_BC~1", "XTAR~1.GZ",
                                          "GR\x9A\xE1"
                                          "E.TXT"}));
  // Accented small letters have their capitals in DOS names, and lead back.
  EXPECT_EQ(*HostPath(dos,
                      "C:\\GR\x9A\xE1"
                      "E.TXT"),
            Host("grüße.txt"));
  EXPECT_EQ(*HostPath(dos, "C:\\LONGFI~2.TXT"), Host("longfile_other.txt"));
  EXPECT_EQ(*HostPath(dos, "C:\\LONGFI~3.TXT"), Host("longfilename.txt"));
}

TEST_F(DosNames, HostNamesWithBadUtf8GetAliasesAndNeverPassForOtherNames) {
  // Overlong forms of "AB", a surrogate and a value above U+10FFFF in host names.
  const std::string overlong = "\xc1\x81\xc1\x82.txt";
  for (const std::string& name : {overlong, std::string("s\xed\xa0\x80.txt"), std::string("b\xf4\x90\x80\x80.txt")})
    Make(name);
  DirectorySearch search;
  std::set<std::string> names;
  ASSERT_TRUE(search.First(dos, "C:\\*.*", 0x27));
  do {
    names.insert(search.Entry().name);
    EXPECT_NE(search.Entry().name.find('~'), std::string::npos) << search.Entry().name;
  } while (search.Next());
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(names.count("AB.TXT"), 0u);
  // "AB.TXT" is a new name, not the file whose name only spells it overlong.
  EXPECT_EQ(*HostPath(dos, "C:\\AB.TXT"), Host("AB.TXT"));
}

TEST(DosPaths, PlainFileNames) {
  for (const char* good : {"FILE.ZIP", "a", "x y.txt"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
  for (const char* bad : {"", ".", "..", "a\\b", "a/b", "C:x"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

TEST_F(DosNames, EverySpellingOfTheWorkFolderIsTheWorkFolder) {
  // "/" is read as "\\" everywhere, so the reserved prefix has one meaning in
  // every spelling; paths that only begin like it lie on the current drive.
  const std::string work = *HostPath(dos, "\\\\DAVAZAD\\");
  for (const char* spelt : {"\\\\DAVAZAD\\x", "//DAVAZAD/x", "\\/DAVAZAD\\x", "/\\davazad/x", "\\\\DaVaZaD\\x"}) {
    EXPECT_TRUE(SpeltAsWorkFolder(spelt)) << spelt;
    EXPECT_EQ(*HostPath(dos, spelt), work + "/x") << spelt;
    EXPECT_EQ(AbsoluteDosPath(dos, spelt), "\\\\DAVAZAD\\x") << spelt;
  }
  EXPECT_TRUE(SpeltAsWorkFolder("\\/DAVAZAD"));
  for (const char* other : {"\\\\X", "//X", "\\/X", "\\\\DAVAZADX\\y", "\\\\DAVAZA", "C:\\DAVAZAD\\x"}) {
    EXPECT_FALSE(SpeltAsWorkFolder(other)) << other;
    EXPECT_EQ(HostPath(dos, other)->rfind(root.Path(), 0), 0u) << other;
  }
  EXPECT_EQ(AbsoluteDosPath(dos, "\\/X"), "C:\\X");
}

namespace {

// Host names whose aliases are easy to get wrong: one stem past 9 and 99, a second
// stem that meets the first at "~10", real 8.3 names on numbers an alias would
// take, accented letters, names without extension, dotfiles, odd characters.
std::vector<std::string> TrickyHostNames() {
  std::vector<std::string> names;
  char buffer[64];
  for (int i = 0; i <= 120; ++i) {
    std::snprintf(buffer, sizeof buffer, "bulletin_report_%06d.txt", i);
    names.push_back(buffer);
  }
  for (int i = 0; i <= 11; ++i) {
    std::snprintf(buffer, sizeof buffer, "bulle_x_%02d.txt", i);
    names.push_back(buffer);
  }
  for (int i = 0; i <= 11; ++i) {
    std::snprintf(buffer, sizeof buffer, "longname_without_ext_%02d", i);
    names.push_back(buffer);
  }
  for (const char* name : {"BULLET~4.TXT",
                           "bulle~12.txt",
                           "BULL~101.TXT",
                           "LONGN~11",
                           "Makefile",
                           "README",
                           "readme",
                           "ReadMe.txt",
                           "README.TXT",
                           "readme.txt",
                           "grüße_und_mehr.txt",
                           "Zurückgeblieben.dat",
                           "Ärger mit Umlauten.text",
                           "café.txt",
                           "€uro_preis.txt",
                           "naïve_résumé.doc",
                           ".hidden",
                           ".bashrc",
                           ".profile_long_name",
                           "..double",
                           ".tar.gz",
                           "...",
                           "archive.tar.gz",
                           "data.json",
                           "a b c.txt",
                           "a+b=c[1].txt",
                           "name.",
                           "x~1.txt",
                           "x.longer"})
    names.push_back(name);
  return names;
}

}  // namespace

// The DOS names of a folder, in listing order, as this program has always given
// them: a file keeps its alias from one version to the next.
TEST_F(DosNames, AliasesOfAFolderStayAsTheyAre) {
  for (const auto& name : TrickyHostNames()) Make(name);
  for (const char* name : {"Long Directory Name", "sub", ".config"}) MakeDir(name);
  struct Listed {
    std::string host, dos;  // UTF-8
  };
  const std::vector<Listed> expected = {
      {"...", "_~1"},
      {"..double", "DOUBLE~1"},
      {".bashrc", "BASHRC~1"},
      {".config", "CONFIG~1"},
      {".hidden", "HIDDEN~1"},
      {".profile_long_name", "PROFIL~1"},
      {".tar.gz", "TAR~1.GZ"},
      {"BULLET~4.TXT", "BULLET~4.TXT"},
      {"BULL~101.TXT", "BULL~101.TXT"},
      {"LONGN~11", "LONGN~11"},
      {"Long Directory Name", "LONGDI~1"},
      {"Makefile", "MAKEFILE"},
      {"README", "README"},
      {"README.TXT", "README.TXT"},
      {"ReadMe.txt", "README~1.TXT"},
      {"Zurückgeblieben.dat", "ZURÜCK~1.DAT"},
      {"a b c.txt", "ABC~1.TXT"},
      {"a+b=c[1].txt", "A_B_C_~1.TXT"},
      {"archive.tar.gz", "ARCHIV~1.GZ"},
      {"bulle_x_00.txt", "BULLE_~1.TXT"},
      {"bulle_x_01.txt", "BULLE_~2.TXT"},
      {"bulle_x_02.txt", "BULLE_~3.TXT"},
      {"bulle_x_03.txt", "BULLE_~4.TXT"},
      {"bulle_x_04.txt", "BULLE_~5.TXT"},
      {"bulle_x_05.txt", "BULLE_~6.TXT"},
      {"bulle_x_06.txt", "BULLE_~7.TXT"},
      {"bulle_x_07.txt", "BULLE_~8.TXT"},
      {"bulle_x_08.txt", "BULLE_~9.TXT"},
      {"bulle_x_09.txt", "BULLE~10.TXT"},
      {"bulle_x_10.txt", "BULLE~11.TXT"},
      {"bulle_x_11.txt", "BULLE~13.TXT"},
      {"bulletin_report_000000.txt", "BULLET~1.TXT"},
      {"bulletin_report_000001.txt", "BULLET~2.TXT"},
      {"bulletin_report_000002.txt", "BULLET~3.TXT"},
      {"bulletin_report_000003.txt", "BULLET~5.TXT"},
      {"bulletin_report_000004.txt", "BULLET~6.TXT"},
      {"bulletin_report_000005.txt", "BULLET~7.TXT"},
      {"bulletin_report_000006.txt", "BULLET~8.TXT"},
      {"bulletin_report_000007.txt", "BULLET~9.TXT"},
      {"bulletin_report_000008.txt", "BULLE~14.TXT"},
      {"bulletin_report_000009.txt", "BULLE~15.TXT"},
      {"bulletin_report_000010.txt", "BULLE~16.TXT"},
      {"bulletin_report_000011.txt", "BULLE~17.TXT"},
      {"bulletin_report_000012.txt", "BULLE~18.TXT"},
      {"bulletin_report_000013.txt", "BULLE~19.TXT"},
      {"bulletin_report_000014.txt", "BULLE~20.TXT"},
      {"bulletin_report_000015.txt", "BULLE~21.TXT"},
      {"bulletin_report_000016.txt", "BULLE~22.TXT"},
      {"bulletin_report_000017.txt", "BULLE~23.TXT"},
      {"bulletin_report_000018.txt", "BULLE~24.TXT"},
      {"bulletin_report_000019.txt", "BULLE~25.TXT"},
      {"bulletin_report_000020.txt", "BULLE~26.TXT"},
      {"bulletin_report_000021.txt", "BULLE~27.TXT"},
      {"bulletin_report_000022.txt", "BULLE~28.TXT"},
      {"bulletin_report_000023.txt", "BULLE~29.TXT"},
      {"bulletin_report_000024.txt", "BULLE~30.TXT"},
      {"bulletin_report_000025.txt", "BULLE~31.TXT"},
      {"bulletin_report_000026.txt", "BULLE~32.TXT"},
      {"bulletin_report_000027.txt", "BULLE~33.TXT"},
      {"bulletin_report_000028.txt", "BULLE~34.TXT"},
      {"bulletin_report_000029.txt", "BULLE~35.TXT"},
      {"bulletin_report_000030.txt", "BULLE~36.TXT"},
      {"bulletin_report_000031.txt", "BULLE~37.TXT"},
      {"bulletin_report_000032.txt", "BULLE~38.TXT"},
      {"bulletin_report_000033.txt", "BULLE~39.TXT"},
      {"bulletin_report_000034.txt", "BULLE~40.TXT"},
      {"bulletin_report_000035.txt", "BULLE~41.TXT"},
      {"bulletin_report_000036.txt", "BULLE~42.TXT"},
      {"bulletin_report_000037.txt", "BULLE~43.TXT"},
      {"bulletin_report_000038.txt", "BULLE~44.TXT"},
      {"bulletin_report_000039.txt", "BULLE~45.TXT"},
      {"bulletin_report_000040.txt", "BULLE~46.TXT"},
      {"bulletin_report_000041.txt", "BULLE~47.TXT"},
      {"bulletin_report_000042.txt", "BULLE~48.TXT"},
      {"bulletin_report_000043.txt", "BULLE~49.TXT"},
      {"bulletin_report_000044.txt", "BULLE~50.TXT"},
      {"bulletin_report_000045.txt", "BULLE~51.TXT"},
      {"bulletin_report_000046.txt", "BULLE~52.TXT"},
      {"bulletin_report_000047.txt", "BULLE~53.TXT"},
      {"bulletin_report_000048.txt", "BULLE~54.TXT"},
      {"bulletin_report_000049.txt", "BULLE~55.TXT"},
      {"bulletin_report_000050.txt", "BULLE~56.TXT"},
      {"bulletin_report_000051.txt", "BULLE~57.TXT"},
      {"bulletin_report_000052.txt", "BULLE~58.TXT"},
      {"bulletin_report_000053.txt", "BULLE~59.TXT"},
      {"bulletin_report_000054.txt", "BULLE~60.TXT"},
      {"bulletin_report_000055.txt", "BULLE~61.TXT"},
      {"bulletin_report_000056.txt", "BULLE~62.TXT"},
      {"bulletin_report_000057.txt", "BULLE~63.TXT"},
      {"bulletin_report_000058.txt", "BULLE~64.TXT"},
      {"bulletin_report_000059.txt", "BULLE~65.TXT"},
      {"bulletin_report_000060.txt", "BULLE~66.TXT"},
      {"bulletin_report_000061.txt", "BULLE~67.TXT"},
      {"bulletin_report_000062.txt", "BULLE~68.TXT"},
      {"bulletin_report_000063.txt", "BULLE~69.TXT"},
      {"bulletin_report_000064.txt", "BULLE~70.TXT"},
      {"bulletin_report_000065.txt", "BULLE~71.TXT"},
      {"bulletin_report_000066.txt", "BULLE~72.TXT"},
      {"bulletin_report_000067.txt", "BULLE~73.TXT"},
      {"bulletin_report_000068.txt", "BULLE~74.TXT"},
      {"bulletin_report_000069.txt", "BULLE~75.TXT"},
      {"bulletin_report_000070.txt", "BULLE~76.TXT"},
      {"bulletin_report_000071.txt", "BULLE~77.TXT"},
      {"bulletin_report_000072.txt", "BULLE~78.TXT"},
      {"bulletin_report_000073.txt", "BULLE~79.TXT"},
      {"bulletin_report_000074.txt", "BULLE~80.TXT"},
      {"bulletin_report_000075.txt", "BULLE~81.TXT"},
      {"bulletin_report_000076.txt", "BULLE~82.TXT"},
      {"bulletin_report_000077.txt", "BULLE~83.TXT"},
      {"bulletin_report_000078.txt", "BULLE~84.TXT"},
      {"bulletin_report_000079.txt", "BULLE~85.TXT"},
      {"bulletin_report_000080.txt", "BULLE~86.TXT"},
      {"bulletin_report_000081.txt", "BULLE~87.TXT"},
      {"bulletin_report_000082.txt", "BULLE~88.TXT"},
      {"bulletin_report_000083.txt", "BULLE~89.TXT"},
      {"bulletin_report_000084.txt", "BULLE~90.TXT"},
      {"bulletin_report_000085.txt", "BULLE~91.TXT"},
      {"bulletin_report_000086.txt", "BULLE~92.TXT"},
      {"bulletin_report_000087.txt", "BULLE~93.TXT"},
      {"bulletin_report_000088.txt", "BULLE~94.TXT"},
      {"bulletin_report_000089.txt", "BULLE~95.TXT"},
      {"bulletin_report_000090.txt", "BULLE~96.TXT"},
      {"bulletin_report_000091.txt", "BULLE~97.TXT"},
      {"bulletin_report_000092.txt", "BULLE~98.TXT"},
      {"bulletin_report_000093.txt", "BULLE~99.TXT"},
      {"bulletin_report_000094.txt", "BULL~100.TXT"},
      {"bulletin_report_000095.txt", "BULL~102.TXT"},
      {"bulletin_report_000096.txt", "BULL~103.TXT"},
      {"bulletin_report_000097.txt", "BULL~104.TXT"},
      {"bulletin_report_000098.txt", "BULL~105.TXT"},
      {"bulletin_report_000099.txt", "BULL~106.TXT"},
      {"bulletin_report_000100.txt", "BULL~107.TXT"},
      {"bulletin_report_000101.txt", "BULL~108.TXT"},
      {"bulletin_report_000102.txt", "BULL~109.TXT"},
      {"bulletin_report_000103.txt", "BULL~110.TXT"},
      {"bulletin_report_000104.txt", "BULL~111.TXT"},
      {"bulletin_report_000105.txt", "BULL~112.TXT"},
      {"bulletin_report_000106.txt", "BULL~113.TXT"},
      {"bulletin_report_000107.txt", "BULL~114.TXT"},
      {"bulletin_report_000108.txt", "BULL~115.TXT"},
      {"bulletin_report_000109.txt", "BULL~116.TXT"},
      {"bulletin_report_000110.txt", "BULL~117.TXT"},
      {"bulletin_report_000111.txt", "BULL~118.TXT"},
      {"bulletin_report_000112.txt", "BULL~119.TXT"},
      {"bulletin_report_000113.txt", "BULL~120.TXT"},
      {"bulletin_report_000114.txt", "BULL~121.TXT"},
      {"bulletin_report_000115.txt", "BULL~122.TXT"},
      {"bulletin_report_000116.txt", "BULL~123.TXT"},
      {"bulletin_report_000117.txt", "BULL~124.TXT"},
      {"bulletin_report_000118.txt", "BULL~125.TXT"},
      {"bulletin_report_000119.txt", "BULL~126.TXT"},
      {"bulletin_report_000120.txt", "BULL~127.TXT"},
      {"bulle~12.txt", "BULLE~12.TXT"},
      {"café.txt", "CAFÉ.TXT"},
      {"data.json", "DATA~1.JSO"},
      {"grüße_und_mehr.txt", "GRÜßE_~1.TXT"},
      {"longname_without_ext_00", "LONGNA~1"},
      {"longname_without_ext_01", "LONGNA~2"},
      {"longname_without_ext_02", "LONGNA~3"},
      {"longname_without_ext_03", "LONGNA~4"},
      {"longname_without_ext_04", "LONGNA~5"},
      {"longname_without_ext_05", "LONGNA~6"},
      {"longname_without_ext_06", "LONGNA~7"},
      {"longname_without_ext_07", "LONGNA~8"},
      {"longname_without_ext_08", "LONGNA~9"},
      {"longname_without_ext_09", "LONGN~10"},
      {"longname_without_ext_10", "LONGN~12"},
      {"longname_without_ext_11", "LONGN~13"},
      {"name.", "NAME~1"},
      {"naïve_résumé.doc", "NAïVE_~1.DOC"},
      {"readme", "README~1"},
      {"readme.txt", "README~2.TXT"},
      {"sub", "SUB"},
      {"x.longer", "X~1.LON"},
      {"x~1.txt", "X~1.TXT"},
      {"Ärger mit Umlauten.text", "ÄRGERM~1.TEX"},
      {"€uro_preis.txt", "_URO_P~1.TXT"},
  };
  std::vector<std::string> seen;
  DirectorySearch search;
  ASSERT_TRUE(search.First(dos, "C:\\*.*", 0x37));
  do seen.push_back(search.Entry().name);
  while (search.Next());
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(cp437::ToUtf8(seen[i]), expected[i].dos) << "entry " << i + 1 << ", " << expected[i].host;
    EXPECT_EQ(HostPath(dos, "C:\\" + seen[i]), Host(expected[i].host)) << expected[i].dos;
  }
}

// Aliases follow the folder as it is now, also right after the same folder was listed.
TEST_F(DosNames, AliasesFollowEveryChangeOfTheFolder) {
  Make("longfilename_b.txt");
  EXPECT_EQ(*HostPath(dos, "C:\\LONGFI~1.TXT"), Host("longfilename_b.txt"));
  Make("longfilename_a.txt");  // sorts first and takes ~1
  EXPECT_EQ(*HostPath(dos, "C:\\LONGFI~1.TXT"), Host("longfilename_a.txt"));
  EXPECT_EQ(*HostPath(dos, "C:\\LONGFI~2.TXT"), Host("longfilename_b.txt"));
  std::filesystem::rename(Host("longfilename_a.txt"), Host("longfilename_c.txt"));  // as many names as before
  EXPECT_EQ(*HostPath(dos, "C:\\LONGFI~1.TXT"), Host("longfilename_b.txt"));
  EXPECT_EQ(*HostPath(dos, "C:\\LONGFI~2.TXT"), Host("longfilename_c.txt"));
  DirectorySearch search;
  ASSERT_TRUE(search.First(dos, "C:\\LONGFI~2.TXT", 0x27));
  EXPECT_EQ(search.Entry().name, "LONGFI~2.TXT");
}

// A relative path names a file in the working directory itself, also when the
// directory's long name has an alias and a sibling that sorts before it appears
// between reading the path and opening the file (where the alias would lead there).
TEST_F(DosNames, ARelativePathStaysInTheWorkingDirectoryWhileItsSiblingsChange) {
  MakeDir("working_folder_b");
  std::filesystem::current_path(Host("working_folder_b"));
  const auto parsed = dos_host::Parse(dos, "davazad.lck");
  ASSERT_TRUE(parsed.has_value());
  MakeDir("working_folder_a");
  EXPECT_EQ(dos_host::Resolve(dos, *parsed), Host("working_folder_b/davazad.lck"));
  EXPECT_EQ(*HostPath(dos, "davazad.lck"), Host("working_folder_b/davazad.lck"));
  // The listing still shows the folder under its alias.
  EXPECT_EQ(CurrentDirectory(dos), "\\WORKIN~2");
}
