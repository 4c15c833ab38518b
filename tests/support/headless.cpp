#include "support/headless.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "dos/cp437.h"
#include "tools/fixture/run_tool.h"

namespace fs = std::filesystem;

// Walks the row glyph by glyph, since a glyph may take several bytes. For column 3 and length 2,
// cells 1 and 2 are decoded but skipped, 3 and 4 are copied, and the loop ends at cell 5. A short
// row gives a shorter text; a row out of range throws.
std::string ScreenDump::Text(int row, int column, int length) const {
  const std::string& line = rows.at(row - 1);
  std::size_t pos = 0;
  int cell = 1;
  std::string out;
  while (pos < line.size() && cell < column + length) {
    std::size_t start = pos;
    cp437::DecodeUtf8(line, pos);
    if (cell >= column) out += line.substr(start, pos - start);
    ++cell;
  }
  return out;
}

int ScreenDump::Attribute(int row, int column) const {
  // Two hex digits per cell: column 3 reads the digits at offsets 4 and 5, and "1F" gives 31.
  return std::stoi(attributes.at(row - 1).substr((column - 1) * 2, 2), nullptr, 16);
}

// Glyph rows come first, "--" switches to attribute rows, and a "==" line closes the dump. Only
// that line stores it, so a dump cut off before it is dropped.
std::vector<ScreenDump> ParseDumps(const std::string& text) {
  std::vector<ScreenDump> dumps;
  std::istringstream in(text);
  std::string line;
  ScreenDump current;
  bool inAttributes = false;
  while (std::getline(in, line)) {
    if (line == "--") {
      inAttributes = true;
    } else if (line.rfind("==", 0) == 0) {
      std::sscanf(line.c_str(), "== tones=%d beeps=%d", &current.tones, &current.beeps);
      dumps.push_back(current);
      current = ScreenDump{};
      inAttributes = false;
    } else if (inAttributes) {
      current.attributes.push_back(line);
    } else {
      current.rows.push_back(line);
    }
  }
  return dumps;
}

namespace {

std::string MadeTemporaryFolderIn(const fs::path& base) {
  std::string pattern = (base / "davazad-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed in " + base.string());
  return pattern;
}

// True when every folder on the way to path lets others search it.
bool OthersCanPassThrough(const fs::path& path) {
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  if (ec) return false;
  for (fs::path at = real;; at = at.parent_path()) {
    if ((fs::status(at, ec).permissions() & fs::perms::others_exec) == fs::perms::none || ec) return false;
    if (at == at.root_path()) return true;
  }
}

}  // namespace

TempDir::TempDir() : path_(MadeTemporaryFolderIn(fs::temp_directory_path())) {}

TempDir::TempDir(ReachableByOthers) {
  for (const fs::path& base : {fs::temp_directory_path(), fs::path("/tmp"), fs::path("/var/tmp")}) {
    if (!OthersCanPassThrough(base)) continue;
    path_ = MadeTemporaryFolderIn(base);
    return;
  }
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ec;
  // Make read-only test folders removable again.
  for (auto it = fs::recursive_directory_iterator(path_, ec); it != fs::recursive_directory_iterator(); ++it)
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

// A file that cannot be opened reads as empty, so a run that wrote no dump ends with an empty
// dumps list, and Final() must not be called on it.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

HeadlessRun RunHeadless(const std::string& script, const HeadlessOptions& options) {
  TempDir work;
  std::string scriptPath = work / "keys.txt";
  std::string dumpPath = work / "dump.txt";
  std::string errPath = work / "stderr.txt";
  std::string outPath = work / "stdout.txt";
  WriteFileBytes(scriptPath, script);
  const std::string home = work / "home";
  fs::create_directory(home);

  std::vector<std::string> args = options.wrapper;
  args.insert(args.end(), {DAVAZAD_BINARY, "--keys", scriptPath, "--dump", dumpPath});
  args.insert(args.end(), options.arguments.begin(), options.arguments.end());

  const pid_t pid = fixture::ForkWhenThereIsRoom();
  HeadlessRun run;
  if (pid < 0) {
    ADD_FAILURE() << "davazad cannot be started: fork: " << std::strerror(errno);
    return run;
  }
  if (pid == 0) {
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    dup2(out, 1);
    dup2(err, 2);
    // A HOME of the run's own unless the test sets one: nothing the program starts
    // writes into the user's.
    setenv("HOME", home.c_str(), 1);
    for (const auto& name : options.unsetEnvironment) unsetenv(name.c_str());
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    // Without a place of its own a run starts in its private folder, so that runs in
    // parallel never share a program directory (and its lock).
    const std::string& place = options.workingDirectory.empty() ? work.Path() : options.workingDirectory;
    if (chdir(place.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    fixture::ExecWhenThereIsRoom(argv.data());
    _exit(127);
  }
  if (options.whileRunning) options.whileRunning(pid);
  run.status = fixture::WaitForChild(pid);
  run.standardError = ReadFileBytes(errPath);
  run.standardOutput = ReadFileBytes(outPath);
  run.dumps = ParseDumps(ReadFileBytes(dumpPath));
  return run;
}
