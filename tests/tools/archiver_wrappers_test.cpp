// The archiver wrappers of the tool folder, run against archives that the real
// archivers make here.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "support/headless.h"
#include "tests/terminal/tmux_session.h"
#include "tools/fixture/run_tool.h"

namespace fs = std::filesystem;
using fixture::RunTool;
using fixture::ToolRun;

namespace {

// The full path matters because a wrapper such as arj has the same name as the real archiver,
// which a search through PATH could find instead.
std::string Tool(const std::string& name) { return std::string(DAVAZAD_TOOL_DIR) + "/" + name; }

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Names in a folder, lower-cased, with "/" behind folders.
std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  // Looks at one level only and throws if the folder does not exist, so tests create it first.
  // Names that differ only in case become one entry in the set.
  for (const auto& entry : fs::directory_iterator(dir))
    names.insert(Lower(entry.path().filename().string()) + (entry.is_directory() ? "/" : ""));
  return names;
}

// The name must be given in lower case, since only the names found in the folder are lowered. The
// text "(missing)" keeps an absent file apart from an empty one, and the batch test compares it
// like any other content.
std::string ReadIgnoringCase(const std::string& dir, const std::string& name) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (Lower(entry.path().filename().string()) == name) return ReadFileBytes(entry.path().string());
  }
  return "(missing)";
}

struct Kind {
  std::string name;                       // archive ending
  std::vector<std::string> extract, add;  // wrapper command words before the archive
  std::vector<std::string> make, list;    // real archiver: create with members, list
};

// The order counts: DescriptionsOfManyArchivesInOneRun takes index 0 as zip and index 1 as arj.
// The real arj is named by its full path because its wrapper is called arj too.
const Kind kKinds[] = {
    {"zip", {"pkunzip"}, {"pkzip", "-ao"}, {"zip", "-q", "-r"}, {"unzip", "-l"}},
    {"arj", {"arj", "e"}, {"arj", "a", "-y", "-e"}, {"/usr/bin/arj", "a", "-y", "-r"}, {"/usr/bin/arj", "l"}},
    {"lzh", {"lha", "e"}, {"lha", "a", "-m1"}, {"jlha", "a"}, {"lhasa", "l"}},
};

// An archive holding FILE_ID.DIZ, SUB/DESC.SDI and OTHER.TXT, made by the real archiver.
std::string MakeArchive(const TempDir& dir, const Kind& kind) {
  fs::create_directories(dir / "src/SUB");
  WriteFileBytes(dir / "src/FILE_ID.DIZ", "Ein Archiv\r\nzweite Zeile\r\n");
  WriteFileBytes(dir / "src/SUB/DESC.SDI", "Beschreibung\r\n");
  WriteFileBytes(dir / "src/OTHER.TXT", "anderes\r\n");
  std::string archive = dir / ("TEST." + kind.name);
  std::vector<std::string> argv = kind.make;
  argv.insert(argv.end(), {archive, "FILE_ID.DIZ", "SUB/DESC.SDI", "OTHER.TXT"});
  fixture::ToolOptions inSource;
  // The archiver runs inside src, so members are stored as FILE_ID.DIZ and SUB/DESC.SDI without
  // the path of the temporary folder.
  inSource.workingDirectory = dir / "src";
  ToolRun made = RunTool(argv, inSource);
  // EXPECT and not ASSERT, because a fatal assertion can only return from a void function. After a
  // failure the caller goes on with the path of an archive that may not exist.
  EXPECT_EQ(made.status, 0) << made.output;
  return archive;
}

// Builds a full command line from wrapper words and arguments: {"arj", "e"} with {archive, target}
// becomes the path of the arj wrapper, e, archive, target. The head must not be empty, as its
// first word is replaced.
std::vector<std::string> Words(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head[0] = Tool(head[0]);
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// A tmpfs of the given size at path, for as long as the object lives (we run as
// root); Mounted() is false where mounting is not allowed.
class SmallDisk {
 public:
  SmallDisk(const std::string& path, const std::string& size) : path_(path) {
    fs::create_directories(path);
    // A failed mount is only recorded, and path then stays an ordinary folder without a size
    // limit. Callers must ask Mounted() before they rely on the disk being small.
    mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~SmallDisk() {
    // Detaching works even while something still uses the disk. Declare the object after the
    // TempDir it lies in: locals are destroyed in reverse order, so the unmount comes before the
    // folder around it goes.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  // A copy would unmount the same path a second time.
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool Mounted() const { return mounted_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

// NAME.kind in dir, made by the real archiver from the members (name, bytes).
std::string MakeArchiveOf(const TempDir& dir, const Kind& kind, const std::string& name,
                          const std::vector<std::pair<std::string, std::string>>& members) {
  // The name may contain a folder, as in "zwei/NR1". The stage folders are then created along with
  // it, but the folder the archive itself goes to must already exist.
  const std::string stage = dir / ("stage-" + name);
  fs::create_directories(stage);
  std::vector<std::string> argv = kind.make;
  const std::string archive = dir / (name + "." + kind.name);
  argv.push_back(archive);
  for (const auto& [member, bytes] : members) {
    // Members such as SUB/FILE_ID.DIZ need their folder in the stage before the file can be
    // written.
    fs::create_directories(fs::path(stage + "/" + member).parent_path());
    WriteFileBytes(stage + "/" + member, bytes);
    argv.push_back(member);
  }
  fixture::ToolOptions inStage;
  inStage.workingDirectory = stage;
  ToolRun made = RunTool(argv, inStage);
  EXPECT_EQ(made.status, 0) << made.output;
  fs::remove_all(stage);
  return archive;
}

// Bytes that do not compress (a fixed pseudo-random sequence).
std::string Incompressible(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    // Unsigned arithmetic wraps, which this generator relies on. The top byte is used because the
    // low bits of such a sequence repeat after short periods. Seed 1 becomes 0x41C67EA6 in the
    // first round and gives the byte 0x41.
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 24);
  }
  return bytes;
}

}  // namespace

TEST(ArchiverWrappers, ExtractNamedMembersIgnoringCaseAndFolders) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    TempDir dir;
    std::string archive = MakeArchive(dir, kind);
    fs::create_directories(dir / "out");
    WriteFileBytes(dir / "out/file_id.diz", "alt");  // a leftover is overwritten
    // Both names are asked for in lower case while the archive holds them in upper case, and
    // DESC.SDI lies in SUB.
    ToolRun run = RunTool(Words(kind.extract, {archive, dir / "out/", "file_id.diz", "desc.sdi"}));
    EXPECT_EQ(run.status, 0) << run.output;
    // A folder would show up as "sub/", so this also proves that DESC.SDI was written without its
    // folder and that OTHER.TXT was left alone.
    EXPECT_EQ(Listing(dir / "out"), (std::set<std::string>{"file_id.diz", "desc.sdi"}));
    // Read under its exact lower-case name: a new FILE_ID.DIZ beside the old file would not show
    // in Listing, which ignores case, but the leftover would still say "alt" here.
    EXPECT_EQ(ReadFileBytes(dir / "out/file_id.diz"), "Ein Archiv\r\nzweite Zeile\r\n");
    EXPECT_EQ(ReadIgnoringCase(dir / "out", "desc.sdi"), "Beschreibung\r\n");
  }
}

TEST(ArchiverWrappers, ExtractWithoutAnyMatchWritesNothing) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    TempDir dir;
    std::string archive = MakeArchive(dir, kind);
    fs::create_directories(dir / "out");
    // The exit status is left open here; only the empty target folder counts.
    RunTool(Words(kind.extract, {archive, dir / "out/", "missing.txt"}));
    EXPECT_TRUE(Listing(dir / "out").empty());
  }
}

TEST(ArchiverWrappers, AddPutsTheFileWithoutItsFolder) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    TempDir dir;
    std::string archive = MakeArchive(dir, kind);
    fs::create_directories(dir / "box");
    WriteFileBytes(dir / "box/BOXINFO.TXT", "Unsere Box\r\n");
    ToolRun run = RunTool(Words(kind.add, {archive, dir / "box/BOXINFO.TXT"}));
    EXPECT_EQ(run.status, 0) << run.output;
    // The real archiver lists the result, so the check does not depend on the wrapper that wrote
    // it.
    std::vector<std::string> list = kind.list;
    list.push_back(archive);
    std::string listing = Lower(RunTool(list).output);
    EXPECT_NE(listing.find("boxinfo.txt"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("box/boxinfo.txt"), std::string::npos) << listing;
    EXPECT_NE(listing.find("other.txt"), std::string::npos) << listing;  // old members stay
  }
}

TEST(ArchiverWrappers, TraversalMembersStayInsideTheTarget) {
  TempDir dir;
  std::string archive = dir / "EVIL.ZIP";
  std::string absoluteMember = dir / "abs";
  // Python's zipfile stores the names as given, both the one with ../ and the absolute one. After
  // -c, sys.argv[1] is the archive and sys.argv[2] the absolute name.
  ToolRun made = RunTool({"python3", "-c",
                          "import sys, zipfile\n"
                          "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                          "    z.writestr('../evil', 'x')\n"
                          "    z.writestr(sys.argv[2], 'y')\n",
                          archive, absoluteMember});
  if (made.status != 0) GTEST_SKIP() << "python3 is needed to make the archive: " << made.output;
  // The target lies two folders deep, so ../evil would land in out, where the test can look for it
  // and still inside the temporary folder.
  fs::create_directories(dir / "out/inner");
  // First with both members named, then with no names at all. The target is not emptied in
  // between, so the second run meets the files of the first.
  for (const auto& names : std::vector<std::vector<std::string>>{{"evil", "abs"}, {}}) {
    std::vector<std::string> tail = {archive, dir / "out/inner/"};
    tail.insert(tail.end(), names.begin(), names.end());
    RunTool(Words({"pkunzip"}, tail));
    EXPECT_FALSE(fs::exists(dir / "out/evil"));
    EXPECT_FALSE(fs::exists(absoluteMember));
    // Each member ends up in the target under the last part of its name.
    EXPECT_EQ(Listing(dir / "out/inner"), (std::set<std::string>{"evil", "abs"}));
  }
}

TEST(ArchiverWrappers, MissingArchiverGivesOneLineAndFails) {
  TempDir dir;
  // A PATH with the basic tools the wrappers need, but no archiver.
  fs::create_directories(dir / "bin");
  // These links are all that the PATH set below offers, so a real archiver installed on the
  // machine is not found through it.
  for (const char* basic : {"mktemp", "chmod", "rm", "ln", "cp", "mv"})
    fs::create_symlink(fs::path("/usr/bin") / basic, dir / ("bin/" + std::string(basic)));
  // Archive and file exist, though empty, so that a missing input cannot be the reason for the
  // failure.
  WriteFileBytes(dir / "A.ZIP", "");
  WriteFileBytes(dir / "F.TXT", "");
  struct Case {
    std::vector<std::string> words;
    // The package the message must name. For lha it depends on the command: lhasa for extracting,
    // jlha-utils for adding.
    std::string package;
  } cases[] = {
      {{"pkunzip", dir / "A.ZIP", dir.Path() + "/", "file_id.diz"}, "unzip"},
      {{"pkzip", "-ao", dir / "A.ZIP", dir / "F.TXT"}, "zip"},
      {{"arj", "e", dir / "A.ZIP", dir.Path() + "/", "file_id.diz"}, "arj"},
      {{"arj", "a", "-y", "-e", dir / "A.ZIP", dir / "F.TXT"}, "arj"},
      {{"lha", "e", dir / "A.ZIP", dir.Path() + "/", "file_id.diz"}, "lhasa"},
      {{"lha", "a", "-m1", dir / "A.ZIP", dir / "F.TXT"}, "jlha-utils"},
  };
  fixture::ToolOptions withoutArchivers;
  withoutArchivers.environment["PATH"] = dir / "bin";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + c.words[1]);
    ToolRun run = RunTool(Words(c.words, {}), withoutArchivers);
    EXPECT_NE(run.status, 0);
    // One newline in the output stands for exactly one line of message.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_NE(run.output.find("apt-get install " + c.package), std::string::npos) << run.output;
  }
}

TEST(ArchiverWrappers, EncryptedMembersAreSkippedWithoutWaitingForAPassword) {
  // In a real terminal, where an archiver could ask for the password there.
  struct Case {
    std::string ending;
    std::vector<std::string> make;  // the real archiver, encrypting
    std::vector<std::string> extract;
  } cases[] = {
      {"zip", {"zip", "-q", "-P", "geheim"}, {"pkunzip"}},
      {"arj", {"/usr/bin/arj", "a", "-y", "-ggeheim"}, {"arj", "e"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    TempDir dir;
    fs::create_directories(dir / "src");
    fs::create_directories(dir / "out");
    WriteFileBytes(dir / "src/FILE_ID.DIZ", "geheim\r\n");
    std::vector<std::string> make = c.make;
    make.insert(make.end(), {dir / ("ENC." + c.ending), "FILE_ID.DIZ"});
    fixture::ToolOptions inSource;
    inSource.workingDirectory = dir / "src";
    ASSERT_EQ(RunTool(make, inSource).status, 0);
    std::string command;
    for (const std::string& word : Words(c.extract, {dir / ("ENC." + c.ending), dir / "out/", "file_id.diz"}))
      command += ShellQuote(word) + " ";
    // Standard input stays the terminal, so a password prompt would wait there and rc= would not
    // appear before WaitForText gives up. The final sleep keeps the pane alive for reading.
    TmuxSession terminal(command + ">/dev/null; echo rc=$?; exec sleep 600");
    EXPECT_TRUE(terminal.WaitForText("rc=")) << terminal.Capture();
    EXPECT_TRUE(Listing(dir / "out").empty());
  }
}

TEST(ArchiverWrappers, OnlyTheNamedMemberIsUnpackedWhateverItsCase) {
  // Three large members beside the description, and a disk (target folder and
  // temporary folder) too small for any one of them.
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    TempDir dir;
    std::string archive = MakeArchiveOf(dir, kind, "GROSS",
                                        {{"BIG1.DAT", Incompressible(3 << 19, 1)},
                                         {"File_Id.Diz", "Klein\r\n"},
                                         {"BIG2.DAT", Incompressible(3 << 19, 2)},
                                         {"BIG3.DAT", Incompressible(3 << 19, 3)}});
    SmallDisk small(dir / "small", "1m");
    if (!small.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    fs::create_directories(dir / "small/out");
    fs::create_directories(dir / "small/tmp");
    fixture::ToolOptions onTheSmallDisk;
    onTheSmallDisk.environment["TMPDIR"] = dir / "small/tmp";
    ToolRun run =
        RunTool(Words(kind.extract, {archive, dir / "small/out/", "file_id.diz", "desc.sdi"}), onTheSmallDisk);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Listing(dir / "small/out"), (std::set<std::string>{"file_id.diz"}));
    EXPECT_EQ(ReadIgnoringCase(dir / "small/out", "file_id.diz"), "Klein\r\n");
    EXPECT_TRUE(fs::is_empty(dir / "small/tmp"));
  }
}

TEST(ArchiverWrappers, AHugeDescriptionIsCutAtTheLimit) {
  // 120 MB of one letter compress to a few KB; the extraction stops after 16 KiB,
  // enough for 30 lines of a file list, on a disk of 1 MB.
  TempDir dir;
  fs::create_directories(dir / "stage");
  {
    std::ofstream huge(dir / "stage/FILE_ID.DIZ", std::ios::binary);
    huge << "Kopf\r\n";
    const std::string block(1 << 20, 'x');
    for (int i = 0; i < 120; ++i) huge << block;
  }
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    std::vector<std::string> make = kind.make;
    make.insert(make.end(), {dir / ("BOMBE." + kind.name), "FILE_ID.DIZ"});
    fixture::ToolOptions inStage;
    inStage.workingDirectory = dir / "stage";
    ToolRun made = RunTool(make, inStage);
    ASSERT_EQ(made.status, 0) << made.output;
    ASSERT_LT(fs::file_size(dir / ("BOMBE." + kind.name)), 1u << 20);

    TempDir target;
    SmallDisk small(target / "small", "1m");
    if (!small.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    fixture::ToolOptions onTheSmallDisk;
    onTheSmallDisk.environment["TMPDIR"] = target / "small";
    ToolRun run =
        RunTool(Words(kind.extract, {dir / ("BOMBE." + kind.name), target / "small/", "file_id.diz"}), onTheSmallDisk);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Listing(target / "small"), (std::set<std::string>{"file_id.diz"}));
    std::string cut = ReadIgnoringCase(target / "small", "file_id.diz");
    EXPECT_LE(cut.size(), 16u * 1024);
    EXPECT_GE(cut.size(), 30u * 162);
    EXPECT_EQ(cut.substr(0, 9), "Kopf\r\nxxx");
  }
}

TEST(ArchiverWrappers, LinkMembersAreNotTaken) {
  // A FILE_ID.DIZ stored as a symbolic link to a file outside the archive.
  struct Case {
    std::string ending;
    std::vector<std::string> make;  // the real archiver, storing links as links
    std::vector<std::string> extract;
  } cases[] = {
      {"zip", {"zip", "-q", "-y"}, {"pkunzip"}},
      {"arj", {"/usr/bin/arj", "a", "-y", "-a1"}, {"arj", "e"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    TempDir dir;
    fs::create_directories(dir / "src");
    fs::create_directories(dir / "out");
    WriteFileBytes(dir / "secret", "geheim\r\n");
    // The link points to a file that really exists, so following it would give readable text.
    fs::create_symlink(dir / "secret", dir / "src/FILE_ID.DIZ");
    std::vector<std::string> make = c.make;
    make.insert(make.end(), {dir / ("LINK." + c.ending), "FILE_ID.DIZ"});
    fixture::ToolOptions inSource;
    inSource.workingDirectory = dir / "src";
    ASSERT_EQ(RunTool(make, inSource).status, 0);
    RunTool(Words(c.extract, {dir / ("LINK." + c.ending), dir / "out/", "file_id.diz"}));
    // Neither the link nor the text it points to may arrive in the target; a link would be listed
    // even if its file were gone.
    EXPECT_TRUE(Listing(dir / "out").empty());
  }
}

TEST(ArchiverWrappers, DescriptionsOfManyArchivesInOneRun) {
  // Each archive's descriptions as N.diz / N.sdi must be what pkunzip, arj or lha
  // take from that archive alone: the same member choice, checks and cut.
  TempDir dir;
  const Kind& zip = kKinds[0];
  const Kind& arj = kKinds[1];
  std::vector<std::pair<std::string, std::string>> archives;  // (kind, path)
  for (int i = 0; i < 30; ++i) {
    const std::string name = "NR" + std::to_string(i);
    std::vector<std::pair<std::string, std::string>> members{{"DATA.BIN", Incompressible(3000, i)}};
    if (i % 3 == 0) members.push_back({"FILE_ID.DIZ", "Nummer " + std::to_string(i) + "\r\n"});
    if (i % 3 == 1) members.push_back({"file_id.diz", "nummer " + std::to_string(i) + "\r\n"});
    if (i % 5 == 0) members.push_back({"Desc.Sdi", "Sdi " + std::to_string(i) + "\r\n"});
    archives.push_back({"zip", MakeArchiveOf(dir, zip, name, members)});
  }
  WriteFileBytes(dir / "KAPUTT.ZIP", Incompressible(5000, 99));
  archives.push_back({"zip", dir / "KAPUTT.ZIP"});
  archives.push_back({"zip", MakeArchiveOf(dir, zip, "ORDNER",
                                           {{"SUB/FILE_ID.DIZ", "innen\r\n"},
                                            {"File_Id.Diz", "aussen\r\n"},
                                            {"sub/desc.sdi", "nur innen\r\n"}})});
  archives.push_back({"zip", MakeArchiveOf(dir, zip, "GROSS[1]", {{"FILE_ID.DIZ", Incompressible(40000, 7)}})});
  archives.push_back({"zip", dir / "FEHLT.ZIP"});
  archives.push_back({"arj", MakeArchiveOf(dir, arj, "ALT", {{"FILE_ID.DIZ", "arj\r\n"}})});
  fs::create_directories(dir / "geheim");
  WriteFileBytes(dir / "geheim/FILE_ID.DIZ", "geheim\r\n");
  fixture::ToolOptions inSecret;
  inSecret.workingDirectory = dir / "geheim";
  ASSERT_EQ(RunTool({"zip", "-q", "-P", "pw", dir / "GEHEIM.ZIP", "FILE_ID.DIZ"}, inSecret).status, 0);
  archives.push_back({"zip", dir / "GEHEIM.ZIP"});
  // A name met twice (one archive given again, another folder's archive of the
  // same name) is told apart.
  archives.push_back({"zip", archives[0].second});
  fs::create_directories(dir / "zwei");
  archives.push_back({"zip", MakeArchiveOf(dir, zip, "zwei/NR1", {{"FILE_ID.DIZ", "zweiter Ordner\r\n"}})});
  // Names that a shell would read as quotes, commands and variables are data,
  // for every archiver.
  const std::string shelly = "O'Neil $(touch BOESE) `touch BOESE`;$HOME \\ *";
  for (std::size_t k = 0; k < 3; ++k)
    archives.push_back({kKinds[k].name, MakeArchiveOf(dir, kKinds[k], shelly + kKinds[k].name,
                                                      {{"FILE_ID.DIZ", "Zeichen " + kKinds[k].name + "\r\n"}})});

  std::vector<std::string> argv{Tool("davazad-archiver"), "descriptions", dir / "out"};
  for (const auto& [kind, path] : archives) argv.insert(argv.end(), {kind, path});
  fs::create_directories(dir / "out");
  fixture::ToolOptions inDir;
  inDir.workingDirectory = dir.Path();
  ToolRun run = RunTool(argv, inDir);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(fs::exists(dir / "BOESE"));

  std::set<std::string> expected;
  for (std::size_t n = 1; n <= archives.size(); ++n) {
    const auto& [kind, path] = archives[n - 1];
    SCOPED_TRACE(path);
    const std::string alone = dir / ("alone" + std::to_string(n));
    fs::create_directories(alone);
    if (fs::exists(path))
      for (const Kind& each : kKinds)
        if (each.name == kind) RunTool(Words(each.extract, {path, alone + "/", "file_id.diz", "desc.sdi"}));
    for (const std::string ending : {"diz", "sdi"}) {
      const std::string single = ReadIgnoringCase(alone, ending == "diz" ? "file_id.diz" : "desc.sdi");
      const std::string batch = dir / ("out/" + std::to_string(n) + "." + ending);
      EXPECT_EQ(fs::exists(batch) ? ReadFileBytes(batch) : "(missing)", single) << ending;
      if (single != "(missing)") expected.insert(std::to_string(n) + "." + ending);
    }
  }
  EXPECT_EQ(Listing(dir / "out"), expected);
  // The oracle itself: the cases the table is made of.
  EXPECT_EQ(ReadFileBytes(dir / "out/1.diz"), "Nummer 0\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "out/1.sdi"), "Sdi 0\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "out/2.diz"), "nummer 1\r\n");
  EXPECT_FALSE(fs::exists(dir / "out/3.diz"));
  EXPECT_FALSE(fs::exists(dir / "out/31.diz"));
  EXPECT_EQ(ReadFileBytes(dir / "out/32.diz"), "aussen\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "out/32.sdi"), "nur innen\r\n");
  EXPECT_EQ(fs::file_size(dir / "out/33.diz"), 16u * 1024);
  EXPECT_EQ(ReadFileBytes(dir / "out/35.diz"), "arj\r\n");
  EXPECT_FALSE(fs::exists(dir / "out/36.diz"));
  EXPECT_EQ(ReadFileBytes(dir / "out/37.diz"), "Nummer 0\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "out/38.diz"), "zweiter Ordner\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "out/39.diz"), "Zeichen zip\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "out/40.diz"), "Zeichen arj\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "out/41.diz"), "Zeichen lzh\r\n");
}
