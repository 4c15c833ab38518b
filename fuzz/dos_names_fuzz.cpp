// DOS paths and host names: a DOS path on drive C: never leads outside its root,
// and host files of any name are listed under unique DOS names that lead back.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "dos/dos_paths.h"
#include "dos/dos_search.h"
#include "dos/dos_work.h"
#include "dos/dos_world.h"
#include "fuzz/fuzz_support.h"

namespace {

// A host name made of the part: no "/" or NUL, not "." or "..", not too long.
std::string HostNameOf(std::string part) {
  std::string name;
  for (char c : part)
    if (c != '/' && c != '\0') name += c;
  if (name.size() > 200) name.resize(200);
  if (name.empty() || name == "." || name == "..") return "";
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DosWorld& dos = FuzzWorld();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string& root = FuzzFolder();

  std::string dosPath = InputPart(input, 0);
  if (auto host = HostPath(dos, "C:\\" + dosPath)) FUZZ_CHECK(host->rfind(root, 0) == 0);
  // Every spelling of the work folder leads there and nowhere else.
  const bool workFolder = SpeltAsWorkFolder(dosPath);
  if (auto host = HostPath(dos, dosPath); host && !dosPath.empty() && dosPath.find(':') == std::string::npos)
    FUZZ_CHECK(host->rfind(workFolder ? *HostPath(dos, WorkFilePath(dos, "")) : root, 0) == 0);
  // A path on a mapped drive becomes a complete one, one in the work folder its
  // one spelling; others stay as given.
  std::string absolute = AbsoluteDosPath(dos, dosPath);
  if (HostPath(dos, dosPath) && workFolder)
    FUZZ_CHECK(SpeltAsWorkFolder(absolute) && absolute.rfind("\\\\DAVAZAD", 0) == 0);
  if (HostPath(dos, dosPath) && !workFolder)
    FUZZ_CHECK(absolute.size() >= 3 && absolute[1] == ':' && absolute[2] == '\\');
  MatchesDosPattern(dosPath, InputPart(input, 1));
  if (IsPlainFileName(dosPath)) FUZZ_CHECK(dosPath.find_first_of("\\/:") == std::string::npos);

  // Host files named by the further parts, listed in a folder of their own.
  const std::string folder = root + "/names";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directory(folder);
  std::set<std::string> made;
  for (int i = 1; i <= 8; ++i) {
    std::string name = HostNameOf(InputPart(input, i));
    if (name.empty() || !made.insert(name).second) continue;
    WriteFuzzFile("names/" + name, "x");
  }
  DirectorySearch search;
  std::set<std::string> listed;
  if (search.First(dos, "C:\\NAMES\\*.*", 0x37)) {
    do {
      const std::string& dosName = search.Entry().name;
      if (dosName == "." || dosName == "..") continue;
      FUZZ_CHECK(listed.insert(dosName).second);
      auto host = HostPath(dos, "C:\\NAMES\\" + dosName);
      struct stat st {};
      FUZZ_CHECK(host && ::stat(host->c_str(), &st) == 0);
    } while (search.Next());
  }
  FUZZ_CHECK(listed.size() == made.size());
  return 0;
}
