// The box-info packing on the real binary, on archives that the real archivers
// make here with folders, every LZH header level and ZIP64: the packed archive
// holds every member as it was plus the box info, each checked by unpacking it
// with the real archiver; and where the packing would damage the archive (a
// member of the box info's name, a damaged archive, a full disk) the archive
// stays as it was and the cause is said.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "features/import/archive_members.h"
#include "support/scratch_mount.h"
#include "tests/features/import/import_board.h"

namespace fs = std::filesystem;
using namespace import_board;

namespace {

// The members of the test archives: a description, files at the top and in
// folders two deep, one of random bytes that no archiver can shrink.
std::map<std::string, std::string> Members() {
  std::string random;
  std::uint32_t x = 12345;
  for (int i = 0; i < 20000; ++i) random += static_cast<char>((x = x * 1103515245 + 12345) >> 24);
  return {{"FILE_ID.DIZ", "Ein Spiel\r\nmit Ordnern\r\n"},
          {"SPIEL.EXE", "MZ" + std::string(3000, 'x')},
          {"DOCS/LIESMICH.TXT", "Lies mich\r\n"},
          {"DOCS/BILDER/TITEL.GIF", "GIF89a" + std::string(500, 'g')},
          {"DATEN/ZUFALL.BIN", random}};
}

struct Variant {
  const char* label;
  std::string file;                  // the archive's name on the carrier
  std::vector<std::string> command;  // run in the stage folder: makes ARCHIVE from its members
};
// The archive is named by the word ARCHIVE in the command, the files and
// folders at the top of the members by the word MEMBERS.
const Variant kVariants[] = {
    {"ZipWithFolders", "SPIEL.ZIP", {"zip", "-q", "-r", "ARCHIVE", "MEMBERS"}},
    {"Zip64", "SPIEL.ZIP", {"zip", "-q", "-r", "-fz", "ARCHIVE", "MEMBERS"}},
    {"Zip64Streamed", "SPIEL.ZIP", {"sh", "-c", "zip -q -r -fz - \"$@\" > \"$0\"", "ARCHIVE", "MEMBERS"}},
    {"LzhLevel0", "SPIEL.LZH", {"jlha", "a0", "ARCHIVE", "MEMBERS"}},
    {"LzhLevel1", "SPIEL.LZH", {"jlha", "a1", "ARCHIVE", "MEMBERS"}},
    {"LzhLevel2", "SPIEL.LZH", {"jlha", "a2", "ARCHIVE", "MEMBERS"}},
    {"ArjWithFolders", "SPIEL.ARJ", {"/usr/bin/arj", "a", "-r", "-y", "ARCHIVE", "*"}},
};

void PrintTo(const Variant& variant, std::ostream* out) { *out << variant.label; }

// Makes the archive at path from the members, by the variant's archiver.
void MakeVariant(const Variant& variant, const std::string& path,
                 const std::map<std::string, std::string>& members = Members()) {
  TempDir stage;
  for (const auto& [name, bytes] : members) {
    fs::create_directories(fs::path(stage / name).parent_path());
    WriteFileBytes(stage / name, bytes);
  }
  std::vector<std::string> command;
  for (const std::string& word : variant.command) {
    if (word == "ARCHIVE") command.push_back(path);
    if (word == "ARCHIVE" || word == "MEMBERS") continue;
    command.push_back(word);
  }
  if (std::find(variant.command.begin(), variant.command.end(), "MEMBERS") != variant.command.end()) {
    std::set<std::string> top;
    for (const auto& [name, bytes] : members) top.insert(name.substr(0, name.find('/')));
    command.insert(command.end(), top.begin(), top.end());
  }
  fixture::ToolOptions inStage;
  inStage.workingDirectory = stage.Path();
  const fixture::ToolRun made = fixture::RunTool(command, inStage);
  ASSERT_EQ(made.status, 0) << made.output;
}

// Every file the real archiver unpacks from the archive, by its path in small
// letters (lhasa gives DOS names so), with its bytes.
std::map<std::string, std::string> Unpacked(const std::string& archive) {
  TempDir out;
  const std::string ending = archive.substr(archive.size() - 3);
  std::vector<std::string> command;
  if (ending == "ZIP") command = {"unzip", "-qq", archive, "-d", out.Path()};
  if (ending == "ARJ") command = {"/usr/bin/arj", "x", "-y", archive, out.Path() + "/"};
  if (ending == "LZH") command = {"lhasa", "-xqw=" + out.Path(), archive};
  const fixture::ToolRun run = fixture::RunTool(command);
  EXPECT_EQ(run.status, 0) << run.output;
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(out.Path())) {
    if (!entry.is_regular_file()) continue;
    std::string name = fs::relative(entry.path(), out.Path()).string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    files[name] = ReadFileBytes(entry.path());
  }
  return files;
}

// The names in which two sets of files differ: missing, extra or other bytes.
std::string Differences(const std::map<std::string, std::string>& expected,
                        const std::map<std::string, std::string>& actual) {
  std::string text;
  for (const auto& [name, bytes] : expected)
    if (!actual.contains(name))
      text += " missing " + name;
    else if (actual.at(name) != bytes)
      text += " other bytes " + name;
  for (const auto& [name, bytes] : actual)
    if (!expected.contains(name)) text += " extra " + name;
  return text;
}

std::map<std::string, std::string> InSmallLetters(const std::map<std::string, std::string>& files) {
  std::map<std::string, std::string> lower;
  for (const auto& [original, bytes] : files) {
    std::string name = original;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lower[name] = bytes;
  }
  return lower;
}

// The import of the carrier's only file into area 1 in the menu: its date J,
// the source kept, the box info J; then a dump, Return for a notice, and out.
const std::string kImportAndPack = kToImport + "<Return><Return>JNJ<dump><Return>" + kLeave;

class Packing : public ::testing::TestWithParam<Variant> {};

TEST_P(Packing, EveryMemberStaysAsItWasAndTheBoxInfoIsAdded) {
  const Variant& variant = GetParam();
  std::map<std::string, std::string> expected = InSmallLetters(Members());
  expected["boxinfo.txt"] = "Die Box\r\n";
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "batch" : "menu");
    Board board;
    MakeVariant(variant, board.cd + "/" + variant.file);
    HeadlessRun run;
    if (batch) {
      HeadlessOptions options = board.Options();
      options.arguments = {"import", "1", "F:\\" + variant.file};
      run = RunHeadless("", options);
      EXPECT_EQ(run.standardOutput.find("Box-Info"), std::string::npos) << run.standardOutput;
    } else {
      run = RunHeadless(kImportAndPack, board.Options());
      EXPECT_FALSE(AnyShows(run, "nicht dazugepackt")) << run.standardError;
    }
    ASSERT_EQ(run.status, 0) << run.standardError << run.standardOutput;
    EXPECT_EQ(Differences(expected, Unpacked(board.c + "/DL/ZIEL/" + variant.file)), "");
    EXPECT_EQ(board.List(), variant.file + " Ein Spiel\r\n+mit Ordnern\r\n");
  }
}

// The checksum of a member as the real archiver shows it: lhasa's listing for
// LZH (CRC-16), Python's zlib for ZIP and ARJ (CRC-32).
std::uint32_t ShownChecksum(const std::string& archive, const std::string& member, const std::string& bytes) {
  if (archive.ends_with(".LZH")) {
    std::string lower = member;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string listing = fixture::RunTool({"lhasa", "v", archive}).output;
    for (std::size_t at = 0, end; (end = listing.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string line = listing.substr(at, end - at);
      if (!line.ends_with(" " + lower)) continue;
      const std::size_t method = line.find("-lh");
      return static_cast<std::uint32_t>(std::stoul(line.substr(method + 6, 4), nullptr, 16));
    }
    ADD_FAILURE() << member << " not in " << listing;
    return 0;
  }
  TempDir scratch;
  WriteFileBytes(scratch / "member", bytes);
  const fixture::ToolRun crc = fixture::RunTool(
      {"python3", "-c", "import sys,zlib;print(zlib.crc32(open(sys.argv[1],'rb').read()))", scratch / "member"});
  return static_cast<std::uint32_t>(std::stoul(crc.output));
}

TEST_P(Packing, TheReaderFindsEveryMemberAsTheArchiverShowsIt) {
  const Variant& variant = GetParam();
  TempDir folder;
  const std::string archive = folder / variant.file;
  MakeVariant(variant, archive);
  const auto kind = ArchiveKindOfName(archive);
  ASSERT_TRUE(kind);
  const auto members = ReadArchiveMembers(*kind, ReadFileBytes(archive));
  ASSERT_TRUE(members);
  const auto made = Members();
  int files = 0;
  for (const ArchiveMember& member : *members) {
    SCOPED_TRACE(member.name);
    if (member.folder) {
      // A folder that holds members.
      EXPECT_TRUE(member.name.ends_with("/"));
      const auto inside = made.lower_bound(member.name);
      EXPECT_TRUE(inside != made.end() && inside->first.starts_with(member.name));
      continue;
    }
    ASSERT_TRUE(made.contains(member.name));
    const std::string& bytes = made.at(member.name);
    EXPECT_EQ(member.size, bytes.size());
    EXPECT_EQ(member.crc, ShownChecksum(archive, member.name, bytes));
    ++files;
  }
  EXPECT_EQ(files, static_cast<int>(made.size()));
}

INSTANTIATE_TEST_SUITE_P(RealArchives, Packing, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.label); });

// A packing the check refuses: the notice with its cause, the archive in the
// area byte for byte the one imported, its entry listed.
void ExpectRefused(const Board& board, const HeadlessRun& run, const std::string& file, const std::string& cause) {
  EXPECT_EQ(run.status, 0) << run.standardError;
  ASSERT_FALSE(run.dumps.empty());
  EXPECT_TRUE(Shows(run.dumps[0], "Box-Info nicht dazugepackt:")) << run.standardError;
  EXPECT_TRUE(Shows(run.dumps[0], cause)) << cause;
  EXPECT_TRUE(Shows(run.dumps[0], "Das Archiv bleibt, wie es war."));
  EXPECT_TRUE(ReadFileBytes(board.c + "/DL/ZIEL/" + file) == ReadFileBytes(board.cd + "/" + file))
      << "the archive was changed";
  EXPECT_EQ(board.List().rfind(file + " ", 0), 0u) << board.List();
}

TEST(PackingRefused, AnArchiveWithAMemberOfTheBoxInfosNameKeepsIt) {
  // ZIP and ARJ would replace that member, LZH would add a second of the name.
  for (const Variant& variant : {kVariants[0], kVariants[5], kVariants[6]}) {
    SCOPED_TRACE(variant.label);
    Board board;
    auto members = Members();
    members["BOXINFO.TXT"] = "Die Box eines anderen\r\n";
    MakeVariant(variant, board.cd + "/" + variant.file, members);
    const HeadlessRun run = RunHeadless(kImportAndPack, board.Options());
    ExpectRefused(board, run, variant.file, "hat schon ein BOXINFO.TXT");
  }
}

TEST(PackingRefused, ADamagedArchiveStaysAsItWas) {
  // A byte of a member's data turned: every header is sound, only the
  // archiver's test finds it.
  for (const Variant& variant : {kVariants[0], kVariants[5], kVariants[6]}) {
    SCOPED_TRACE(variant.label);
    Board board;
    const std::string archive = board.cd + "/" + variant.file;
    MakeVariant(variant, archive);
    std::string bytes = ReadFileBytes(archive);
    const std::size_t at = bytes.find(Members().at("DATEN/ZUFALL.BIN").substr(5000, 16));
    ASSERT_NE(at, std::string::npos);
    bytes[at] = static_cast<char>(~bytes[at]);
    WriteFileBytes(archive, bytes);
    const HeadlessRun run = RunHeadless(kImportAndPack, board.Options());
    ExpectRefused(board, run, variant.file, "das Archiv ist schon fehlerhaft");
  }
}

TEST(PackingRefused, AWorkFolderWithoutRoomIsANotice) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root (mounts a small tmpfs)";
  struct Case {
    int kib;
    const char* notice;
  };
  // No room for the work copy; room for it but not for the archiver's own work on it.
  for (const Case& c : {Case{16, "kein Platz mehr"}, Case{64, "kein Platz mehr im Arbeitsordner"}}) {
    SCOPED_TRACE(c.kib);
    Board board;
    MakeVariant(kVariants[0], board.cd + "/SPIEL.ZIP");
    ASSERT_LT(fs::file_size(board.cd + "/SPIEL.ZIP"), 32u << 10);
    ScratchMount work(ScratchMount::kTmpfs, c.kib);
    ASSERT_TRUE(work.Mounted());
    HeadlessOptions options = board.Options();
    options.environment["TMPDIR"] = work.Path();
    const HeadlessRun run = RunHeadless(kImportAndPack, options);
    ExpectRefused(board, run, "SPIEL.ZIP", c.notice);
  }
}

TEST(PackingRefused, TheBatchImportListsTheFileAndReportsTheFinding) {
  Board board;
  auto members = Members();
  members["BOXINFO.TXT"] = "Die Box eines anderen\r\n";
  MakeVariant(kVariants[0], board.cd + "/SPIEL.ZIP", members);
  HeadlessOptions options = board.Options();
  options.arguments = {"import", "1", "F:\\SPIEL.ZIP"};
  const HeadlessRun run = RunHeadless("", options);
  EXPECT_EQ(run.status, 1) << run.standardError;
  // The packing follows the entry, as in the menu.
  EXPECT_EQ(run.standardOutput,
            "F:\\SPIEL.ZIP: importiert als C:\\DL\\ZIEL\\SPIEL.ZIP\n"
            "F:\\SPIEL.ZIP: Box-Info nicht dazugepackt (hat schon ein BOXINFO.TXT); das Archiv bleibt, wie es war\n");
  EXPECT_TRUE(ReadFileBytes(board.c + "/DL/ZIEL/SPIEL.ZIP") == ReadFileBytes(board.cd + "/SPIEL.ZIP"))
      << "the archive was changed";
  EXPECT_EQ(board.List(), "SPIEL.ZIP Ein Spiel\r\n+mit Ordnern\r\n");
}

TEST(PackingRefused, AnArchiverThatFailsAtAnyWriteNeverDamagesTheArchive) {
  // The real arj with one of its writes failing (ENOSPC), at every write of its
  // packing in turn: it says "Disk full?" and ends with 0 at most of them, and
  // aborts on a double free of its own when the archive's last header cannot be
  // written. Whatever it does, the archive in the area is the imported one or the
  // packed one, whole, and a packer that a signal ended is named as such.
  TempDir tools;
  const std::string arj = tools / "arj";
  WriteFileBytes(arj,
                 "#!/bin/sh\n"
                 "[ \"$1\" = a ] || exec /usr/bin/arj \"$@\"\n"
                 "strace -qq -o /dev/null -e trace=write -e inject=write:error=ENOSPC:when=$DAVAZAD_TEST_WRITE "
                 "/usr/bin/arj \"$@\"\n"
                 "status=$?; [ $status -gt 128 ] && : > \"$0.crashed\"; exit $status\n");
  fs::permissions(arj, fs::perms::owner_all);
  int crashes = 0;
  for (int write = 1; write <= 40; ++write) {
    SCOPED_TRACE("write " + std::to_string(write));
    Board board;
    MakeVariant(kVariants[6], board.cd + "/SPIEL.ARJ");
    HeadlessOptions options = board.Options();
    options.arguments = {"import", "1", "F:\\SPIEL.ARJ"};
    options.environment["PATH"] = tools.Path() + ":" + std::getenv("PATH");
    options.environment["DAVAZAD_TEST_WRITE"] = std::to_string(write);
    const HeadlessRun run = RunHeadless("", options);
    const std::string placed = board.c + "/DL/ZIEL/SPIEL.ARJ";
    const bool crashed = fs::remove(arj + ".crashed");
    crashes += crashed;
    if (run.standardOutput.find("Box-Info nicht dazugepackt") != std::string::npos) {
      EXPECT_EQ(run.status, 1) << run.standardError;
      EXPECT_TRUE(ReadFileBytes(placed) == ReadFileBytes(board.cd + "/SPIEL.ARJ")) << "the archive was changed";
      if (crashed) {
        EXPECT_NE(run.standardOutput.find("(der Packer ist abgestürzt (Signal 6))"), std::string::npos)
            << run.standardOutput;
      }
    } else {
      EXPECT_EQ(run.status, 0) << run.standardOutput << run.standardError;
      EXPECT_FALSE(crashed) << run.standardOutput;
      auto expected = InSmallLetters(Members());
      expected["boxinfo.txt"] = "Die Box\r\n";
      EXPECT_EQ(Differences(expected, Unpacked(placed)), "");
    }
    EXPECT_EQ(board.List(), "SPIEL.ARJ Ein Spiel\r\n+mit Ordnern\r\n");
  }
  // Debian's arj aborts at one of these writes; should a later one not, the
  // other cases still hold.
  if (crashes == 0) std::printf("note: arj did not abort at any write here\n");
}

}  // namespace
