// Archive directories (ZIP with ZIP64, ARJ, LZH levels 0 to 2): the first byte
// chooses the kind, the rest is the archive. Any bytes give members or nothing,
// read alike in one piece or in small pieces, and the packing check finds the
// members of an archive unchanged in that archive with one more added to it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "features/import/archive_members.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const ArchiveKind kind = static_cast<ArchiveKind>(data[0] % 3);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto members = ReadArchiveMembers(kind, bytes);
  // A reader that gives at most seven bytes a call sees the same archive.
  const auto piecewise =
      ReadArchiveMembers(kind, bytes.size(), [&](std::uint64_t offset, char* buffer, std::size_t count) {
        FUZZ_CHECK(offset <= bytes.size() && count <= bytes.size() - offset);
        const std::size_t got = std::min<std::size_t>(count, 7);
        std::memcpy(buffer, bytes.data() + offset, got);
        return got;
      });
  FUZZ_CHECK(!piecewise || (members && *piecewise == *members));
  if (!members) return 0;
  const ArchiveMember added{"BOXINFO.TXT", false, 9, ArchiveChecksum(kind, "Die Box\r\n")};
  std::vector<ArchiveMember> packed = *members;
  packed.push_back(added);
  const auto problem = CheckPacking(*members, packed, added);
  FUZZ_CHECK(!problem || problem->what == PackingProblem::kNameTaken);
  const auto unchanged = CheckPacking(*members, *members, added);
  FUZZ_CHECK(unchanged &&
             (unchanged->what == PackingProblem::kAddedMissing || unchanged->what == PackingProblem::kNameTaken));
  if (!members->empty()) {
    std::vector<ArchiveMember> lost(packed.begin() + 1, packed.end());
    FUZZ_CHECK(CheckPacking(*members, lost, added).has_value());
  }
  return 0;
}
