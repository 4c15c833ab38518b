#include "features/import/archive_members.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::size_t kMaxMembers = 1'000'000;  // more is no archive a board holds

// The bytes of an archive read through its reader, with little-endian fields.
class Bytes {
 public:
  Bytes(std::uint64_t size, const ArchiveReader& read) : size_(size), read_(read) {}
  std::uint64_t Size() const { return size_; }
  // count bytes at offset; false when they are not all there.
  bool Get(std::uint64_t offset, std::size_t count, std::string& out) const {
    if (offset > size_ || count > size_ - offset) return false;
    out.resize(count);
    return count == 0 || read_(offset, out.data(), count) == count;
  }

 private:
  std::uint64_t size_;
  const ArchiveReader& read_;
};

std::uint32_t Field(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}
std::uint64_t Field64(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint64_t>(Field(bytes, at + 4, 4)) << 32 | Field(bytes, at, 4);
}

std::string WithSlashes(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

// ---- ZIP ----------------------------------------------------------------------

constexpr std::uint32_t kZipEnd = 0x06054b50, kZip64End = 0x06064b50, kZip64Locator = 0x07064b50,
                        kZipCentral = 0x02014b50, kZipLocal = 0x04034b50;

struct ZipDirectory {
  std::uint64_t entries = 0, size = 0, offset = 0;
  std::uint64_t end = 0;  // where the record after the directory starts
};

// The end record, searched from the end over the longest comment there can be;
// its ZIP64 record where a locator points to one.
std::optional<ZipDirectory> FindZipDirectory(const Bytes& bytes) {
  const std::uint64_t tail = std::min<std::uint64_t>(bytes.Size(), 22 + 65535);
  std::string block;
  if (tail < 22 || !bytes.Get(bytes.Size() - tail, tail, block)) return std::nullopt;
  for (std::size_t at = tail - 22 + 1; at-- > 0;) {
    if (Field(block, at, 4) != kZipEnd || at + 22 + Field(block, at + 20, 2) > tail) continue;
    ZipDirectory directory{Field(block, at + 10, 2), Field(block, at + 12, 4), Field(block, at + 16, 4),
                           bytes.Size() - tail + at};
    std::string locator, record;
    if (directory.end >= 20 && bytes.Get(directory.end - 20, 20, locator) && Field(locator, 0, 4) == kZip64Locator) {
      const std::uint64_t where = Field64(locator, 8);
      if (!bytes.Get(where, 56, record) || Field(record, 0, 4) != kZip64End) return std::nullopt;
      directory = {Field64(record, 32), Field64(record, 40), Field64(record, 48), where};
    }
    return directory;
  }
  return std::nullopt;
}

// The sizes and offset that a ZIP64 extra field holds for the fields that are full.
bool ApplyZip64Extra(const std::string& extra, std::uint64_t& size, std::uint64_t& packed, std::uint64_t& local) {
  for (std::size_t at = 0; at + 4 <= extra.size();) {
    const std::uint32_t id = Field(extra, at, 2), length = Field(extra, at + 2, 2);
    if (at + 4 + length > extra.size()) return false;
    if (id == 0x0001) {
      std::size_t next = at + 4;
      for (std::uint64_t* field : {&size, &packed, &local}) {
        if (*field != 0xFFFFFFFFu) continue;
        if (next + 8 > at + 4 + length) return false;
        *field = Field64(extra, next);
        next += 8;
      }
      return true;
    }
    at += 4 + length;
  }
  return size != 0xFFFFFFFFu && packed != 0xFFFFFFFFu && local != 0xFFFFFFFFu;
}

std::optional<std::vector<ArchiveMember>> ReadZip(const Bytes& bytes) {
  const auto directory = FindZipDirectory(bytes);
  if (!directory || directory->entries > kMaxMembers || directory->size > directory->end) return std::nullopt;
  // Data before the archive (a self-extracting stub) moves every offset alike.
  const std::uint64_t start = directory->end - directory->size;
  if (directory->offset > start) return std::nullopt;
  const std::uint64_t shift = start - directory->offset;
  std::string central;
  if (!bytes.Get(start, directory->size, central)) return std::nullopt;
  std::vector<ArchiveMember> members;
  std::size_t at = 0;
  for (std::uint64_t k = 0; k < directory->entries; ++k) {
    if (at + 46 > central.size() || Field(central, at, 4) != kZipCentral) return std::nullopt;
    const std::size_t nameLength = Field(central, at + 28, 2), extraLength = Field(central, at + 30, 2),
                      commentLength = Field(central, at + 32, 2);
    if (at + 46 + nameLength + extraLength + commentLength > central.size()) return std::nullopt;
    ArchiveMember member;
    member.name = central.substr(at + 46, nameLength);
    member.folder = !member.name.empty() && member.name.back() == '/';
    member.crc = Field(central, at + 16, 4);
    std::uint64_t packed = Field(central, at + 20, 4), local = Field(central, at + 42, 4);
    member.size = Field(central, at + 24, 4);
    if (!ApplyZip64Extra(central.substr(at + 46 + nameLength, extraLength), member.size, packed, local))
      return std::nullopt;
    // The member's own header must be where the directory says, under the same
    // name, with its data before the directory.
    std::string header, name;
    if (local + shift < local || !bytes.Get(local + shift, 30, header) || Field(header, 0, 4) != kZipLocal)
      return std::nullopt;
    const std::uint64_t dataStart = local + shift + 30 + Field(header, 26, 2) + Field(header, 28, 2);
    if (!bytes.Get(local + shift + 30, Field(header, 26, 2), name) || name != member.name || packed > start ||
        dataStart > start - packed)
      return std::nullopt;
    members.push_back(std::move(member));
    at += 46 + nameLength + extraLength + commentLength;
  }
  return members;
}

// ---- ARJ ----------------------------------------------------------------------

constexpr std::uint16_t kArjMark = 0xEA60;
constexpr std::uint16_t kArjLongestHeader = 2600;

const std::array<std::uint32_t, 256>& Crc32Table() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

std::uint32_t Crc32(std::string_view data, std::uint32_t previous) {
  std::uint32_t c = ~previous;
  for (unsigned char byte : data) c = Crc32Table()[(c ^ byte) & 0xFF] ^ (c >> 8);
  return ~c;
}

std::uint32_t Crc16(std::string_view data, std::uint32_t previous) {
  std::uint32_t c = previous & 0xFFFF;
  for (unsigned char byte : data) {
    c ^= byte;
    for (int k = 0; k < 8; ++k) c = c & 1 ? (c >> 1) ^ 0xA001 : c >> 1;
  }
  return c;
}

// One ARJ header at offset: its basic header (checked by its CRC) and where the
// next part begins, past the extended headers.
struct ArjHeader {
  std::string basic;
  std::uint64_t next = 0;
};
std::optional<ArjHeader> ReadArjHeader(const Bytes& bytes, std::uint64_t offset) {
  std::string head, crc, size;
  if (!bytes.Get(offset, 4, head) || Field(head, 0, 2) != kArjMark) return std::nullopt;
  ArjHeader header;
  const std::size_t length = Field(head, 2, 2);
  if (length == 0) {
    header.next = offset + 4;
    return header;
  }
  if (length > kArjLongestHeader || !bytes.Get(offset + 4, length, header.basic) ||
      !bytes.Get(offset + 4 + length, 4, crc) || Crc32(header.basic, 0) != Field(crc, 0, 4))
    return std::nullopt;
  std::uint64_t at = offset + 8 + length;
  for (int extended = 0;; ++extended) {
    if (extended > 64 || !bytes.Get(at, 2, size)) return std::nullopt;
    const std::uint32_t extra = Field(size, 0, 2);
    at += 2;
    if (extra == 0) break;
    at += extra + 4;
  }
  header.next = at;
  return header;
}

// The archive header (found at the start or, after a self-extracting stub,
// searched for), then the file headers up to the end mark.
std::optional<std::vector<ArchiveMember>> ReadArj(const Bytes& bytes) {
  std::optional<ArjHeader> main;
  std::uint64_t offset = 0;
  std::string block;
  const std::uint64_t searched = std::min<std::uint64_t>(bytes.Size(), 1 << 20);
  if (!bytes.Get(0, searched, block)) return std::nullopt;
  for (; offset + 1 < searched && !main; ++offset)
    if (static_cast<unsigned char>(block[offset]) == 0x60 && static_cast<unsigned char>(block[offset + 1]) == 0xEA) {
      main = ReadArjHeader(bytes, offset);
      if (main && main->basic.empty()) main.reset();
    }
  if (!main || main->basic.size() < 30) return std::nullopt;
  std::vector<ArchiveMember> members;
  for (offset = main->next;;) {
    const auto header = ReadArjHeader(bytes, offset);
    if (!header) return std::nullopt;
    if (header->basic.empty()) return members;
    const std::string& basic = header->basic;
    const std::size_t first = static_cast<unsigned char>(basic[0]);
    if (first < 30 || first >= basic.size() || members.size() >= kMaxMembers) return std::nullopt;
    const std::size_t end = basic.find('\0', first);
    if (end == std::string::npos) return std::nullopt;
    ArchiveMember member;
    member.name = WithSlashes(basic.substr(first, end - first));
    member.folder = basic[6] == 3;
    member.size = Field(basic, 16, 4);
    member.crc = Field(basic, 20, 4);
    const std::uint64_t packed = Field(basic, 12, 4);
    if (packed > bytes.Size() - std::min(bytes.Size(), header->next)) return std::nullopt;
    members.push_back(std::move(member));
    offset = header->next + packed;
  }
}

// ---- LZH ----------------------------------------------------------------------

bool LooksLikeLzhMethod(const std::string& header, std::size_t at) {
  return header.size() >= at + 5 && header[at] == '-' && header[at + 1] == 'l' && header[at + 4] == '-';
}

// The extended headers of a level 1 or 2 header from offset on: the file name
// (1) and the folder (2, its parts divided by 0xFF) they hold; false when they
// run past limit.
bool ReadLzhExtensions(const Bytes& bytes, std::uint64_t offset, std::uint64_t limit, std::uint32_t size,
                       std::string& name, std::string& folder, std::uint64_t& end) {
  std::string part;
  for (int count = 0; size != 0; ++count) {
    if (count > 256 || size < 3 || offset + size > limit || !bytes.Get(offset, size, part)) return false;
    const int type = static_cast<unsigned char>(part[0]);
    if (type == 1) name = part.substr(1, size - 3);
    if (type == 2) folder = part.substr(1, size - 3);
    offset += size;
    size = Field(part, size - 2, 2);
  }
  end = offset;
  return true;
}

// The member of the LZH header at offset and where the next one starts; nullopt
// at the end mark (next set to 0) or for a header that does not hold together.
std::optional<ArchiveMember> ReadLzhHeader(const Bytes& bytes, std::uint64_t offset, std::uint64_t& next) {
  next = 0;
  std::string header;
  if (!bytes.Get(offset, 1, header) || header[0] == '\0') return std::nullopt;
  if (!bytes.Get(offset, 22, header) || !LooksLikeLzhMethod(header, 2)) {
    next = 1;  // no header here
    return std::nullopt;
  }
  const int level = static_cast<unsigned char>(header[20]);
  std::uint64_t packed = Field(header, 7, 4);
  ArchiveMember member;
  member.size = Field(header, 11, 4);
  member.folder = header.compare(2, 5, "-lhd-") == 0;
  std::string name, folder;
  std::uint64_t dataStart = 0;
  if (level == 0 || level == 1) {
    const std::size_t length = static_cast<unsigned char>(header[0]);
    std::string whole;
    if (length < 22 || !bytes.Get(offset, length + 2, whole)) return std::nullopt;
    unsigned sum = 0;
    for (std::size_t i = 2; i < length + 2; ++i) sum += static_cast<unsigned char>(whole[i]);
    const std::size_t nameLength = static_cast<unsigned char>(whole[21]);
    if ((sum & 0xFF) != static_cast<unsigned char>(whole[1]) || 22 + nameLength + 2 > length + 2) return std::nullopt;
    name = whole.substr(22, nameLength);
    member.crc = Field(whole, 22 + nameLength, 2);
    dataStart = offset + length + 2;
    if (level == 1) {
      // The extended headers follow the base header and count in the packed size.
      if (length + 2 < 22 + nameLength + 5) return std::nullopt;
      std::uint64_t end = 0;
      if (!ReadLzhExtensions(bytes, dataStart, bytes.Size(), Field(whole, length, 2), name, folder, end) ||
          end - dataStart > packed)
        return std::nullopt;
      packed -= end - dataStart;
      dataStart = end;
    }
  } else if (level == 2) {
    const std::uint32_t length = Field(header, 0, 2);
    std::string fixed;
    std::uint64_t end = 0;
    if (length < 26 || !bytes.Get(offset, 26, fixed)) return std::nullopt;
    member.crc = Field(fixed, 21, 2);
    if (!ReadLzhExtensions(bytes, offset + 26, offset + length, Field(fixed, 24, 2), name, folder, end))
      return std::nullopt;
    dataStart = offset + length;
  } else {
    return std::nullopt;
  }
  if (dataStart > bytes.Size() || packed > bytes.Size() - dataStart) return std::nullopt;
  std::replace(folder.begin(), folder.end(), '\xFF', '/');
  if (!folder.empty() && folder.back() != '/') folder += '/';
  member.name = WithSlashes(folder + name);
  std::replace(member.name.begin(), member.name.end(), '\xFF', '/');
  next = dataStart + packed;
  return member;
}

std::optional<std::vector<ArchiveMember>> ReadLzh(const Bytes& bytes) {
  // A self-extracting stub before the first header is searched past.
  std::uint64_t offset = 0, next = 0;
  std::string block;
  const std::uint64_t searched = std::min<std::uint64_t>(bytes.Size(), 64 << 10);
  if (!bytes.Get(0, searched, block)) return std::nullopt;
  while (offset + 7 <= searched && !LooksLikeLzhMethod(block, offset + 2)) ++offset;
  if (offset + 7 > searched) return std::nullopt;
  std::vector<ArchiveMember> members;
  for (;;) {
    auto member = ReadLzhHeader(bytes, offset, next);
    if (!member) {
      // The end mark, or the end of the file where the mark is missing.
      if (next == 0 || offset == bytes.Size()) return members;
      return std::nullopt;
    }
    if (members.size() >= kMaxMembers) return std::nullopt;
    members.push_back(std::move(*member));
    offset = next;
    if (offset == bytes.Size()) return members;
  }
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
           return upper(x) == upper(y);
         });
}

}  // namespace

std::optional<ArchiveKind> ArchiveKindOfName(const std::string& name) {
  if (name.size() < 3) return std::nullopt;
  std::string ending = name.substr(name.size() - 3);
  for (char& c : ending)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (ending == "ZIP") return ArchiveKind::kZip;
  if (ending == "ARJ") return ArchiveKind::kArj;
  if (ending == "LZH") return ArchiveKind::kLzh;
  return std::nullopt;
}

std::optional<std::vector<ArchiveMember>> ReadArchiveMembers(ArchiveKind kind, std::uint64_t size,
                                                             const ArchiveReader& read) {
  const Bytes bytes(size, read);
  switch (kind) {
    case ArchiveKind::kZip: return ReadZip(bytes);
    case ArchiveKind::kArj: return ReadArj(bytes);
    case ArchiveKind::kLzh: return ReadLzh(bytes);
  }
  return std::nullopt;
}

std::optional<std::vector<ArchiveMember>> ReadArchiveMembers(ArchiveKind kind, std::string_view bytes) {
  return ReadArchiveMembers(kind, bytes.size(), [&](std::uint64_t offset, char* buffer, std::size_t count) {
    std::memcpy(buffer, bytes.data() + offset, count);
    return count;
  });
}

std::uint32_t ArchiveChecksum(ArchiveKind kind, std::string_view data, std::uint32_t previous) {
  return kind == ArchiveKind::kLzh ? Crc16(data, previous) : Crc32(data, previous);
}

bool HoldsMember(const std::vector<ArchiveMember>& members, const ArchiveMember& added) {
  return std::any_of(members.begin(), members.end(), [&](const ArchiveMember& m) {
    return !m.folder && SameNameIgnoringCase(m.name, added.name) && m.size == added.size && m.crc == added.crc;
  });
}

std::optional<PackingProblem> CheckPacking(const std::vector<ArchiveMember>& before,
                                           const std::vector<ArchiveMember>& after, const ArchiveMember& added) {
  for (const ArchiveMember& member : before)
    if (SameNameIgnoringCase(member.name, added.name)) return PackingProblem{PackingProblem::kNameTaken, member.name};
  std::vector<bool> matched(after.size(), false);
  for (const ArchiveMember& member : before) {
    auto same = [&](std::size_t i) { return !matched[i] && after[i] == member; };
    std::size_t i = 0;
    while (i < after.size() && !same(i)) ++i;
    if (i == after.size()) {
      const bool named = std::any_of(after.begin(), after.end(), [&](const auto& m) { return m.name == member.name; });
      return PackingProblem{named ? PackingProblem::kChanged : PackingProblem::kMissing, member.name};
    }
    matched[i] = true;
  }
  bool addedThere = false;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (matched[i]) continue;
    const ArchiveMember& extra = after[i];
    if (!addedThere && !extra.folder && SameNameIgnoringCase(extra.name, added.name) && extra.size == added.size &&
        extra.crc == added.crc) {
      addedThere = true;
      continue;
    }
    return PackingProblem{
        SameNameIgnoringCase(extra.name, added.name) ? PackingProblem::kAddedMissing : PackingProblem::kUnexpected,
        extra.name};
  }
  if (!addedThere) return PackingProblem{PackingProblem::kAddedMissing, added.name};
  return std::nullopt;
}
