#include "fuzz/fuzz_support.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

#include "dos/dos_drives.h"
#include "dos/dos_work.h"
#include "dos/dos_world.h"
#include "terminal/cell_screen.h"
#include "terminal/console.h"
#include "terminal/key_script.h"
#include "terminal/script_console.h"

namespace {

// Empty until FuzzFolder has made the folder, then kept for the whole process: a file stays from
// one input to the next unless it is overwritten or removed.
std::string g_folder;

DosWorld& World() {
  static DosWorld world;
  return world;
}

void RemoveFolder() {
  RemoveWorkFolder(World());
  std::error_code ignored;
  if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ignored);
}

// Any failure the reader did not expect is a finding: no reader may need one for
// a file whose contents are merely strange.
[[noreturn]] void AbortOnFailure(int number, int location) {
  std::fprintf(stderr, "unexpected failure %d at line %d\n", number, location);
  std::abort();
}

}  // namespace

const std::string& FuzzFolder() {
  if (!g_folder.empty()) return g_folder;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/davazad-fuzz.XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  g_folder = pattern;
  DosWorld& dos = World();
  std::atexit(RemoveFolder);
  if (auto error = InitDriveMap(dos, ("C=" + g_folder).c_str())) {
    std::fprintf(stderr, "drive map: %s\n", error->c_str());
    std::abort();
  }
  ChangeDrive(dos, "C:");
  dos.failure.handler = AbortOnFailure;
  UseFuzzKeys("");
  return g_folder;
}

DosWorld& FuzzWorld() {
  FuzzFolder();
  return World();
}

std::string WriteFuzzFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(FuzzFolder() + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return "C:\\" + name;
}

std::string ReadFuzzFile(const std::string& name) {
  std::ifstream in(FuzzFolder() + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void RemoveFuzzFile(const std::string& name) {
  std::error_code ignored;
  std::filesystem::remove(FuzzFolder() + "/" + name, ignored);
}

void UseFuzzKeys(const std::string& script) {
  auto parsed = ParseKeyScript(script);
  if (!std::holds_alternative<std::vector<ScriptStep>>(parsed)) std::abort();
  InstallConsole(MakeScriptConsole(std::get<std::vector<ScriptStep>>(parsed), "/dev/null"));
  // Starts from a fresh screen, so nothing drawn for an earlier input remains.
  TheScreen() = CellScreen{};
}

void FuzzCheckFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

// Parts count from 0. For "a", separator, "b", index 1 gives "b" and index 2 gives "". The last
// part has no separator after it: find returns npos and substr takes the rest.
std::string InputPart(std::string_view input, int index) {
  const std::string_view separator = "\n--\n";
  for (int i = 0; i < index; ++i) {
    std::size_t at = input.find(separator);
    if (at == std::string_view::npos) return "";
    input.remove_prefix(at + separator.size());
  }
  return std::string(input.substr(0, input.find(separator)));
}
