// The members of an archive as the archive's own directory names them: the ZIP
// central directory (ZIP64 included), the ARJ headers, the LZH headers of levels
// 0, 1 and 2. Enough to tell whether a rewrite of an archive kept every member
// as it was (name, size, checksum) and what it added. Reads outside input: every
// length is checked against the archive, and an archive that does not hold
// together gives nothing rather than a guess.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ArchiveKind { kZip, kArj, kLzh };

// The kind of an archive by the ending of its name (ARJ, ZIP, LZH in any case).
std::optional<ArchiveKind> ArchiveKindOfName(const std::string& name);

struct ArchiveMember {
  std::string name;        // the path inside the archive as stored, folders joined by "/"
  bool folder = false;     // a folder entry (ARJ, LZH) or a name ending in "/" (ZIP)
  std::uint64_t size = 0;  // the size of the original data
  std::uint32_t crc = 0;   // CRC-32 (ZIP, ARJ) or CRC-16 (LZH) of the original data
  bool operator==(const ArchiveMember&) const = default;
};

// Reads count bytes at offset into buffer; returns how many it got.
using ArchiveReader = std::function<std::size_t(std::uint64_t offset, char* buffer, std::size_t count)>;

// The members of an archive of size bytes, in their order; nullopt when it is no
// archive of that kind or its directory does not hold together.
std::optional<std::vector<ArchiveMember>> ReadArchiveMembers(ArchiveKind kind, std::uint64_t size,
                                                             const ArchiveReader& read);
// The same for bytes in memory.
std::optional<std::vector<ArchiveMember>> ReadArchiveMembers(ArchiveKind kind, std::string_view bytes);

// The checksum an archive of that kind keeps for a member's data, continued
// over more data from a previous value (0 for the start).
std::uint32_t ArchiveChecksum(ArchiveKind kind, std::string_view data, std::uint32_t previous = 0);

// Why the members after a packing are not those before plus the one added, or
// nullopt when they are: every member before is there after, unchanged and as
// often, and the only other member is added.
struct PackingProblem {
  enum What {
    kMissing,       // a member is gone (or renamed)
    kChanged,       // a member of that name has another size or checksum
    kUnexpected,    // a member is there that was not and was not to be added
    kAddedMissing,  // the added member is not there, or not as it should be
    kNameTaken,     // before, the archive held another member of the added one's name
  } what;
  std::string name;  // the member it is about
};
std::optional<PackingProblem> CheckPacking(const std::vector<ArchiveMember>& before,
                                           const std::vector<ArchiveMember>& after, const ArchiveMember& added);
// Whether a member of the archive already is the one to be added (same name
// ignoring case, at the top, same size and checksum).
bool HoldsMember(const std::vector<ArchiveMember>& members, const ArchiveMember& added);
