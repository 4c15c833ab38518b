#include "faults/fault_board.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "dos/own_files.h"
#include "tests/probo/board_files.h"
#include "tools/fixture/records.h"
#include "tools/fixture/run_tool.h"

namespace fs = std::filesystem;

namespace faults {

namespace {

// Bytes that differ from place to place, so that a torn copy shows.
std::string Pattern(std::size_t size, unsigned salt) {
  std::string bytes(size, '\0');
  // i * 31 alone repeats every 256 bytes, so blocks of 4096 would be identical. The slow term i /
  // 4093 makes neighbouring blocks differ, and salt makes files differ from each other.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + i / 4093 + salt);
  return bytes;
}

// NEU.ZIP with a FILE_ID.DIZ, made once by the real zip.
const std::string& ImportArchive() {
  // The lambda runs on the first call only. If it throws, the static stays uninitialised and the
  // next call tries again.
  static const std::string bytes = [] {
    TempDir stage;
    WriteFileBytes(stage / "FILE_ID.DIZ", "Neues Spiel\r\nmit zwei Zeilen\r\n");
    WriteFileBytes(stage / "NEU.EXE", Pattern(40000, 7));
    fixture::ToolOptions inStage;
    inStage.workingDirectory = stage.Path();
    const fixture::ToolRun made = fixture::RunTool({"zip", "-q", "-X", "NEU.ZIP", "FILE_ID.DIZ", "NEU.EXE"}, inStage);
    if (made.status != 0) throw std::runtime_error("zip failed: " + made.output);
    return ReadFileBytes(stage / "NEU.ZIP");
  }();
  return bytes;
}

// Gives every file the same fixed modification time, so the board's dates do not depend on when it
// was built.
void File(const std::string& path, const std::string& bytes) {
  WriteFileBytes(path, bytes);
  const timespec times[2] = {{820000000, 0}, {820000000, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

std::string MessageAreas() {
  std::vector<std::string> records;
  const char* names[] = {"Technik", "Allgemein", "", "Spiele", "Basar"};
  for (int k = 0; k < 5; ++k)
    records.push_back(fixture::MessageAreaRecord({static_cast<std::int16_t>(k + 1), names[k]}));
  return fixture::Concat(records);
}

}  // namespace

const std::vector<AreaPlace>& AreaPlaces() {
  // These are the areas of the constructor's table, seen from the root instead of from drive C:. A
  // change to one needs the same change to the other.
  static const std::vector<AreaPlace> places = {
      {"c/PB/SPIELE.BBS", "c/DL/SPIELE"}, {"c/PB/TOOLS.BBS", "c/DL/TOOLS"}, {"c/PB/ARCHIV.BBS", "c/DL/ARCHIV"}};
  return places;
}

FaultBoard::FaultBoard(const std::string& root, const std::string& work) : root(root), work(work) {
  for (const char* d : {"c/PROG", "c/PB", "c/DL/SPIELE", "c/DL/TOOLS", "c/DL/ARCHIV", "cd"})
    fs::create_directories(root + "/" + d);
  // The copy path is the carrier: the import browses it, F9 copies onto it.
  File(c + "/PROG/davazad.cfg", "F:\\\r\nC:\\PROG\\BOXINFO.TXT\r\n1\r\n\r\n\r\n");
  File(c + "/PROG/BOXINFO.TXT", "Die Box\r\n");
  // Not in name order, so that the sort has work.
  WriteAreaTable(c + "/PB/filecfg.pro", {{"Spiele", "C:\\PB\\SPIELE.BBS", "C:\\DL\\SPIELE"},
                                         {"Tools", "C:\\PB\\TOOLS.BBS", "C:\\DL\\TOOLS"},
                                         {"Archiv", "C:\\PB\\ARCHIV.BBS", "C:\\DL\\ARCHIV"}});
  File(c + "/PB/msgareas.pb", MessageAreas());
  File(c + "/PB/SPIELE.BBS", "SPIEL.ZIP Ein Spiel\r\n+Zeile zwei\r\nANDERE.ZIP Anderes\r\n");
  File(c + "/PB/TOOLS.BBS", "TOOL.ZIP Werkzeug\r\n");
  File(c + "/PB/ARCHIV.BBS", "ALT.ZIP Altes\r\n");
  File(c + "/DL/SPIELE/SPIEL.ZIP", Pattern(300000, 1));
  File(c + "/DL/SPIELE/ANDERE.ZIP", Pattern(5000, 2));
  File(c + "/DL/TOOLS/TOOL.ZIP", Pattern(7000, 3));
  // Listed in capitals, on disk in small letters: check --fix-case has work.
  File(c + "/DL/ARCHIV/Alt.zip", Pattern(3000, 4));
  File(cd + "/NEU.ZIP", ImportArchive());
  File(cd + "/README.TXT", "Lies mich\r\n");
}

FaultBoard FaultBoard::Existing(const std::string& root, const std::string& work) {
  return FaultBoard(root, work, AsItIs{});
}

HeadlessRun FaultBoard::Run(const std::string& keys, const std::vector<std::string>& wrapper,
                            const std::vector<std::string>& arguments,
                            const std::function<void(int pid)>& whileRunning) const {
  HeadlessOptions options;
  options.environment = {
      {"DAVAZAD_DRIVES", "C=" + c + ";F=" + cd}, {"ZEP", "C:\\PROG"}, {"PB", "C:\\PB"}, {"TMPDIR", work}};
  options.workingDirectory = c + "/PROG";
  options.wrapper = wrapper;
  options.arguments = arguments;
  options.whileRunning = whileRunning;
  return RunHeadless(keys, options);
}

Snapshot FaultBoard::Files(bool withErrorLog) const { return Read(root, withErrorLog); }

Snapshot FaultBoard::Read(const std::string& root, bool withErrorLog) {
  Snapshot files;
  for (const std::string& drive : {root + "/c", root + "/cd"})
    for (auto it = fs::recursive_directory_iterator(drive); it != fs::recursive_directory_iterator(); ++it) {
      if (!it->is_regular_file()) continue;
      const std::string name = it->path().filename();
      if (name == "davazad.lck" || name == kJournalName || OwnFileOwner(name)) continue;
      if (name == "davazad.err" && !withErrorLog) continue;
      files[fs::relative(it->path(), root)] = ReadFileBytes(it->path());
    }
  return files;
}

std::vector<std::string> FaultBoard::Leftovers() const {
  std::vector<std::string> found;
  for (const std::string& drive : {c, cd})
    for (auto it = fs::recursive_directory_iterator(drive); it != fs::recursive_directory_iterator(); ++it)
      if (OwnFileOwner(it->path().filename().string()) || it->path().filename() == kJournalName)
        found.push_back(it->path());
  for (const auto& entry : fs::directory_iterator(work))
    if (WorkFolderOwner(entry.path().filename().string())) found.push_back(entry.path());
  return found;
}

}  // namespace faults
