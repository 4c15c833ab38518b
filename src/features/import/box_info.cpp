#include "features/import/box_info.h"

#include <optional>
#include <vector>

#include "command/command.h"
#include "dos/cp437.h"
#include "dos/dos_copy.h"
#include "dos/dos_file.h"
#include "dos/dos_folders.h"
#include "dos/dos_identity.h"
#include "dos/dos_paths.h"
#include "dos/dos_replacement.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "dos/dos_work.h"
#include "dos/failure.h"
#include "features/import/archive_members.h"
#include "screen/boxes.h"
#include "screen/text_screen.h"

namespace {

constexpr std::size_t kBlock = 1 << 16;
constexpr std::size_t kBoxWidth = 39;  // what a line of a message box holds
// Less room than this in the work folder after a failed packing counts as none:
// the archiver writes a whole new archive there.
constexpr std::uint64_t kTooLittleRoom = 64 * 1024;

bool BoxInfoPresent(DosWorld& dos, const std::string& name) {
  if (TrimLeadingBlanks(name).empty()) return false;
  return WithFailureExpected(dos, [&] { return FileExists(dos, name); });
}

const char* KindWord(ArchiveKind kind) {
  switch (kind) {
    case ArchiveKind::kZip: return "zip";
    case ArchiveKind::kArj: return "arj";
    case ArchiveKind::kLzh: return "lzh";
  }
  return "";
}

PackOutcome Cause(const std::string& text) { return {false, text.substr(0, kBoxWidth)}; }

// The cause of the failure just met (expected): what was done and the reason.
PackOutcome FailureCause(DosWorld& dos, const std::string& what) {
  const std::string reason = LastFailureDetail(dos).reason;
  return Cause(what + ": " + cp437::FromUtf8(reason).value_or(reason));
}

std::optional<std::vector<ArchiveMember>> MembersOf(DosFile& file, ArchiveKind kind) {
  return ReadArchiveMembers(kind, file.Size(), [&](std::uint64_t offset, char* buffer, std::size_t count) {
    return file.ReadAt(offset, buffer, count);
  });
}

// The member the archiver makes of the box-info file: its host name (the
// archiver gets the host path), its size and its checksum.
std::optional<ArchiveMember> BoxInfoMember(DosWorld& dos, const std::string& boxInfoFileName, ArchiveKind kind) {
  const auto host = HostPath(dos, boxInfoFileName);
  DosFile file;
  if (!host || !file.Open(dos, boxInfoFileName, DosFile::kRead)) return std::nullopt;
  ArchiveMember member;
  member.name = host->substr(host->find_last_of('/') + 1);
  std::string block(kBlock, '\0');
  while (const std::size_t got = file.Read(block.data(), block.size())) {
    member.crc = ArchiveChecksum(kind, std::string_view(block).substr(0, got), member.crc);
    member.size += got;
  }
  if (ExpectedFailureScope::Failed(dos)) return std::nullopt;
  return member;
}

std::string ProblemText(const PackingProblem& problem) {
  switch (problem.what) {
    case PackingProblem::kMissing: return "danach fehlt " + problem.name;
    case PackingProblem::kChanged: return "danach anders: " + problem.name;
    case PackingProblem::kUnexpected: return "danach unerwartet " + problem.name;
    case PackingProblem::kAddedMissing: return "die Box-Info fehlt danach";
    case PackingProblem::kNameTaken: return "hat schon ein " + problem.name;
  }
  return "";
}

// The work copy in the private folder, gone with this object.
struct WorkCopy {
  DosWorld& dos;
  std::string path;
  WorkCopy(DosWorld& dos, ArchiveKind kind)
      : dos(dos), path(WorkFilePath(dos, std::string("box-info.") + KindWord(kind))) {
    Remove();
  }
  ~WorkCopy() { Remove(); }
  void Remove() const {
    WithFailureExpected(dos, [&] { return !OrdinaryFileExists(dos, path) || DeleteFile(dos, path); });
  }
};

bool CopyInto(DosWorld& dos, DosFile& source, const std::string& target) {
  WholeFileCopy copy;
  return copy.Create(dos, target) && copy.CopyFrom(source) &&
         copy.Place(WholeFileCopy::FolderFlush::kLater) == WholeFileCopy::Placed::kPlaced;
}

// The checked copy takes the archive's place, while the archive is still the
// version it was made from.
PackOutcome Replace(DosWorld& dos, const std::string& archive, const FileIdentity& version, DosFile& packed) {
  ReplacementFile replacement;
  if (!replacement.Open(dos, archive)) return FailureCause(dos, "Ersetzen");
  replacement.KeepUnchangedSince(version);
  std::string block(kBlock, '\0');
  for (std::uint64_t offset = 0;;) {
    const std::size_t got = packed.ReadAt(offset, block.data(), block.size());
    if (got == 0) break;
    if (!replacement.Write(std::string_view(block).substr(0, got))) return FailureCause(dos, "Schreiben");
    offset += got;
  }
  if (ExpectedFailureScope::Failed(dos)) return FailureCause(dos, "Lesen");
  if (replacement.Commit()) return {true, ""};
  return replacement.Changed() ? Cause("das Archiv wurde inzwischen geändert"_dos) : FailureCause(dos, "Ersetzen");
}

// Why the archiver's test refuses the packed copy: the archive was damaged
// before, or the packing damaged it.
PackOutcome TestFailure(DosWorld& dos, ArchiveKind kind, const std::string& archive) {
  const std::string test = std::string("davazad-archiver test ") + KindWord(kind) + " ";
  if (RunCommandLine(dos, test + archive + " >NUL") != 0) return Cause("das Archiv ist schon fehlerhaft");
  return Cause("der Test des Ergebnisses scheitert");
}

}  // namespace

std::string BoxInfoCommand(DosWorld& dos, const std::string& file, const std::string& boxInfoFileName) {
  if (!BoxInfoPresent(dos, boxInfoFileName)) return "";
  const std::string path = CleanText(file);
  const std::string ending = UpperAscii(path.size() >= 3 ? path.substr(path.size() - 3) : path);
  if (ending == "ARJ") return "arj a -y -e " + file + " " + boxInfoFileName + " >NUL";
  if (ending == "ZIP") return "pkzip -ao " + file + " " + boxInfoFileName + " >NUL";
  if (ending == "LZH") return "lha a -m1 " + file + " " + boxInfoFileName + " >NUL";
  return "";
}

PackOutcome PackBoxInfoChecked(DosWorld& dos, const std::string& archive, const std::string& boxInfoFileName) {
  const auto kind = ArchiveKindOfName(CleanText(archive));
  if (!kind) return Cause("kein Archiv");
  // Every failure on the way is a cause: the archive stays as it was.
  ExpectedFailureScope expected(dos);
  DosFile original;
  if (!original.Open(dos, archive, DosFile::kRead)) return FailureCause(dos, "Lesen");
  const FileIdentity version = original.Identity();
  const auto before = MembersOf(original, *kind);
  if (!before) return Cause("das Archiv ist nicht lesbar");
  const auto boxInfo = BoxInfoMember(dos, boxInfoFileName, *kind);
  if (!boxInfo) return FailureCause(dos, "Box-Info lesen");
  if (HoldsMember(*before, *boxInfo)) return {true, ""};
  if (auto problem = CheckPacking(*before, {}, *boxInfo); problem && problem->what == PackingProblem::kNameTaken)
    return Cause(ProblemText(*problem));

  const WorkCopy work(dos, *kind);
  if (!CopyInto(dos, original, work.path)) return FailureCause(dos, "Kopieren");
  const int status = RunCommandLine(dos, BoxInfoCommand(dos, work.path, boxInfoFileName));
  if (status == 127 || status == -1) return Cause("der Packer fehlt");
  // The wrapper passes on the status of an archiver that a signal ended.
  if (status > 128 && status < 160)
    return Cause("der Packer ist abgestürzt (Signal "_dos + std::to_string(status - 128) + ")");
  if (status != 0) {
    // The archiver works in the work folder: a full one is the likeliest cause.
    const auto room = FreeSpaceOf(dos, work.path);
    if (room && *room < kTooLittleRoom) return Cause("kein Platz mehr im Arbeitsordner");
    return Cause("der Packer meldet Fehler " + std::to_string(status));
  }
  DosFile packed;
  if (!packed.Open(dos, work.path, DosFile::kRead)) return FailureCause(dos, "Lesen");
  const auto after = MembersOf(packed, *kind);
  if (!after) return Cause("das Ergebnis ist nicht lesbar");
  if (auto problem = CheckPacking(*before, *after, *boxInfo)) return Cause(ProblemText(*problem));
  if (RunCommandLine(dos, std::string("davazad-archiver test ") + KindWord(*kind) + " " + work.path + " >NUL") != 0)
    return TestFailure(dos, *kind, archive);
  return Replace(dos, archive, version, packed);
}

void PackBoxInfo(DosWorld& dos, const std::string& file, const std::string& boxInfoFileName) {
  const std::string command = BoxInfoCommand(dos, file, boxInfoFileName);
  if (!BoxInfoPresent(dos, boxInfoFileName)) return;
  SetCursorVisible(0);
  if (command.empty()) return;
  if (!AskYesNo("Soll ich die Box-Info", "dazupacken ?", "")) return;
  const PackOutcome outcome = PackBoxInfoChecked(dos, file, boxInfoFileName);
  if (!outcome.packed)
    MessageBox(box_kind::kAnyKey, "Box-Info nicht dazugepackt:", outcome.cause, "Das Archiv bleibt, wie es war.");
}
