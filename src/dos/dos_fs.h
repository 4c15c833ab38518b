// The DOS file system on the host. Paths inside the program are DOS texts (CP437):
// a drive letter, a colon, backslashes ("/" is read as "\"). The drive map
// (DAVAZAD_DRIVES, default C: = "/") turns them into host paths; names are looked
// up ignoring case, and host names that are not 8.3 appear under short aliases.
// Every operation that fails reports through Fail() (dos/failure.h): with
// ExpectedFailure >= 10 it returns false / empty, otherwise the program ends.
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <array>
#include <string>
#include <string_view>
#include <vector>

// ---- drives and the working place -----------------------------------------

// Reads the drive map from the environment value (may be null). Returns an error
// text for a malformed value (the caller prints it and exits with status 2).
std::optional<std::string> InitDriveMap(const char* drivesValue);

// The drive map as a value: what a test saves and puts back around itself.
struct DriveMapState {
  std::array<std::optional<std::string>, 26> roots;  // host directory per drive
  std::array<std::string, 26> directories;           // remembered "\..." per drive
  std::array<std::string, 26> canonicalRoots;        // found when first needed
};
DriveMapState SaveDriveMapState();
void RestoreDriveMapState(const DriveMapState& state);

// "C:" style text of the current drive: the mapped drive with the longest root
// that holds the working directory. A working directory outside every drive
// counts as the root of the lowest mapped drive.
std::string CurrentDrive();
// "\" followed by the directory path on the current drive; the root gives "\".
std::string CurrentDirectory();
// Changes the current drive (letter and colon) or directory; false and a failure on error.
// Each drive keeps its own current directory (its root at first): a change of
// drive goes to that drive's directory, and a directory on another drive only
// becomes that drive's current directory.
bool ChangeDrive(const std::string& driveText, std::source_location where = std::source_location::current());
bool ChangeDirectory(const std::string& dosPath, std::source_location where = std::source_location::current());

// Drive probe: true when the letter (1 = A:) is mapped.
bool DriveExists(int driveNumber);
// Drive-ready test: a mapped drive whose host directory exists and can be read.
bool DriveReady(char driveLetter);
// Why a drive is not ready, for its failure: its folder missing, no folder, not
// readable ("der Ordner /media/cdrom des Laufwerks F: ist nicht vorhanden").
std::string DriveNotReadyReason(char driveLetter);

// ---- names ---------------------------------------------------------------

// The host path of a DOS path, resolved component by component (exact name, then
// ignoring ASCII case, then short alias). A component that does not exist keeps
// the program's spelling. nullopt: a drive that is not mapped (failure 76 is the
// caller's business).
std::optional<std::string> HostPath(const std::string& dosPath);
// The DOS path of an absolute host path: the mapped drive with the longest root
// that holds it, and the host names below that root (the short alias for a name
// with a blank or a character CP437 lacks). nullopt when no drive holds it.
std::optional<std::string> DosPathOfHostPath(const std::string& hostPath);
// Complete DOS path of a DOS path relative to the current drive and directory.
std::string AbsoluteDosPath(const std::string& dosPath);
// True when name is one file name: no "\", "/", ":", and not "." or "..".
bool IsPlainFileName(const std::string& name);

// ---- directory search ------------------------------------------------------

namespace attr {
inline constexpr int kReadOnly = 0x01;
inline constexpr int kHidden = 0x02;
inline constexpr int kSystem = 0x04;
inline constexpr int kVolume = 0x08;
inline constexpr int kDirectory = 0x10;
inline constexpr int kArchive = 0x20;
}  // namespace attr

struct DosFileTime {
  std::int64_t seconds = 0;      // modification time, seconds since the epoch
  std::int64_t nanoseconds = 0;
};

struct FoundEntry {
  std::string name;          // 8.3 name in capitals, or the short alias
  int attribute = 0;
  std::uint16_t dosTime = 0; // packed DOS time word of the modification time
  std::uint16_t dosDate = 0; // packed DOS date word
  std::uint64_t size = 0;
  DosFileTime time;
};

// Find first / find next over one pattern (a DOS path whose last component may hold
// * and ?). The attribute mask follows DOS: ordinary files are always returned;
// hidden, system and directory entries only when their bit is in the mask
// (0x27 finds hidden, system and read-only files; 0x10 adds directories).
// "." and ".." are returned for a directory that is not a root when 0x10 is given.
class DirectorySearch {
 public:
  // false: nothing found
  bool First(const std::string& pattern, int attributeMask, std::source_location where = std::source_location::current());
  bool Next();
  // The entry found last; an empty entry when the search found nothing (more).
  const FoundEntry& Entry() const;

 private:
  // true when name is one that needs no listing; entries_ then holds what it found.
  bool FindPlainName(const std::string& directory, const std::string& name, int attributeMask);
  std::vector<FoundEntry> entries_;
  std::size_t index_ = 0;
};

// An ordinary file of a folder: its host name (CP437) and the DOS name a
// directory search shows for it (8.3 in capitals, or its short alias).
struct FolderFile {
  std::string hostName;
  std::string dosName;
  std::uint64_t size = 0;
  DosFileTime time;          // modification time
  std::uint64_t device = 0;  // with inode: the same file under two names
  std::uint64_t inode = 0;
};
// The ordinary files of a folder in host-name order (folders and other entries
// left out); nullopt when the folder does not exist or cannot be read. Reports nothing.
std::optional<std::vector<FolderFile>> FilesInFolder(const std::string& dosDirectory);
// The host path of a folder with its links, "." and ".." resolved: the same text for
// every DOS path that names that folder (another drive letter, case or alias).
// "" when the path lies on no drive.
std::string ResolvedHostFolder(const std::string& dosDirectory);

// DOS wildcard matching of one 8.3 name against a pattern such as *.*, ????????.???, FILE?.BBS.
bool MatchesDosPattern(const std::string& pattern, const std::string& name);

// True when a directory search for name (wildcards allowed, attributes 0x27) finds an entry.
bool FileExists(const std::string& name, std::source_location where = std::source_location::current());
// True when no search finds the file and the host has nothing under its name
// either (a folder that cannot be read hides a file from the search).
bool FileSurelyAbsent(const std::string& name);
bool DirectoryExists(const std::string& dosPath);
// True when the path (no wildcards) names an ordinary file. Reports nothing: a
// quick yes for a file that is usually there, where FileExists would list its folder.
bool OrdinaryFileExists(const std::string& dosPath);

// ---- files ---------------------------------------------------------------

// One version of a file: writing, replacing or touching it gives another. A missing
// file has the identity with exists false.
struct FileIdentity {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t seconds = 0;  // modification time
  std::int64_t nanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};
// The identity of the file a DOS path names now (links followed).
FileIdentity IdentityOf(const std::string& dosPath);

// An open host file addressed by a DOS path. Closed by its destructor.
class DosFile {
 public:
  enum Mode {
    kRead,        // existing file, reading
    kWrite,       // created or emptied, writing
    kAppend,      // created when missing, writing at the end
    kReadWrite,   // created when missing, reading and writing anywhere (record access)
    kCreateNew,   // must not exist yet (exclusive create), writing
  };
  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  ~DosFile();

  bool Open(const std::string& dosPath, Mode mode, std::source_location where = std::source_location::current());
  bool IsOpen() const { return fd_ >= 0; }
  void Close();
  // Reads up to count bytes at the current position; fewer at the end of the file.
  std::size_t Read(void* buffer, std::size_t count, std::source_location where = std::source_location::current());
  // Reads up to count bytes at offset without moving the current position.
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count, std::source_location where = std::source_location::current());
  bool Write(const void* buffer, std::size_t count, std::source_location where = std::source_location::current());
  bool Write(std::string_view bytes, std::source_location where = std::source_location::current()) {
    return Write(bytes.data(), bytes.size(), where);
  }
  // Writes the pieces one after another with as few calls as the system allows.
  bool WriteGathered(const std::vector<std::string_view>& pieces,
                     std::source_location where = std::source_location::current());
  bool Seek(std::uint64_t offset, std::source_location where = std::source_location::current());
  std::uint64_t Size() const;
  bool Sync(std::source_location where = std::source_location::current());
  // The same without reporting (safe beside other work): the errno of a failure,
  // 0 when flushed or when the file system has nothing to flush to.
  int FlushQuietly() const;
  bool GetTime(DosFileTime& time) const;
  bool SetTime(const DosFileTime& time);
  // The identity of the open file; exists false when nothing is open.
  FileIdentity Identity() const;
  const std::string& HostName() const { return host_; }
  // The DOS path the file was opened by (for a failure's detail); may be empty.
  const std::string& DosPath() const { return dos_; }

 private:
  friend class ReplacementFile;
  friend class FileMapping;
  friend class WholeFileCopy;
  bool OpenHost(const std::string& hostPath, Mode mode);
  std::size_t ReadFrom(std::int64_t offset, void* buffer, std::size_t count);
  int fd_ = -1;
  std::string host_;
  std::string dos_;
};

// The whole of an open file in memory, for record work that would otherwise read and
// write piece by piece. A writable mapping changes the file itself (the file must be
// open for reading and writing). Map gives false for an empty file or a file system
// that cannot map; the caller then reads and writes as usual.
class FileMapping {
 public:
  FileMapping() = default;
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;
  ~FileMapping() { Unmap(); }

  bool Map(const DosFile& file, std::uint64_t size, bool writable);
  void Unmap();
  char* Data() const { return data_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

bool DeleteFile(const std::string& dosPath, std::source_location where = std::source_location::current());
bool RenameFile(const std::string& fromDosPath, const std::string& toDosPath, std::source_location where = std::source_location::current());
// Read-only as on DOS: a file without its owner's write bit is not written, replaced
// or deleted, and a folder without it is a read-only medium (a CD): nothing is
// created in it or deleted from it. Both hold for root too (failure 70).
bool SetReadOnly(const std::string& dosPath, bool readOnly, std::source_location where = std::source_location::current());
bool GetFileTime(const std::string& dosPath, DosFileTime& time, std::source_location where = std::source_location::current());
bool SetFileTime(const std::string& dosPath, const DosFileTime& time, std::source_location where = std::source_location::current());
// The write test of a folder: a fresh file of the program's own is created in it
// and removed again, so no file that is there is ever touched. A folder that
// cannot take it fails as creating a file there would.
bool ProbeWritable(const std::string& dosDirectory, std::source_location where = std::source_location::current());
// Sets the modification time to now without rewriting the file.
bool TouchFile(const std::string& dosPath, std::source_location where = std::source_location::current());

// Writes a file that others read through a new file in the same directory: the
// old file stays whole until Commit() flushes the new one and renames it over.
// Without Commit() the new file is removed. The new file gets the old one's owner,
// group and mode (the owner only where the system allows it), and a path that is a
// symbolic link is written through it: the link's target is replaced in its own
// folder and the link stays.
// The old file is replaced only while it is still the version that was read, so no
// other writer's work is lost: a file changed by someone else meanwhile stays as it
// is. By default the version is the one there at Open, and Commit fails with
// failure 75; a caller that names the version it read (KeepUnchangedSince) reads
// the file again instead: Commit then gives false with Changed() true and no failure.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile();
  bool Open(const std::string& dosPath, std::source_location where = std::source_location::current());
  // The version of the file the new one was made from, taken when it was read.
  void KeepUnchangedSince(const FileIdentity& identity) {
    expected_ = identity;
    rereads_ = true;
  }
  // True when the last Commit left the file alone because it had changed.
  bool Changed() const { return changed_; }
  bool Write(std::string_view bytes, std::source_location where = std::source_location::current());
  bool WriteGathered(const std::vector<std::string_view>& pieces,
                     std::source_location where = std::source_location::current());
  // Flushes the new file to disk without replacing anything yet: a set of files is
  // written and flushed whole before the first of them replaces its old file.
  bool Flush(std::source_location where = std::source_location::current());
  bool Commit(std::source_location where = std::source_location::current());
  // Commits and keeps the old file, byte for byte, as backupDosPath (replacing an
  // older backup): the old file gets the backup's name as a second link before the
  // new one takes its place, so there is always a whole file under both names.
  // Where the file system has no links, the old file is copied and flushed instead.
  bool CommitWithBackup(const std::string& backupDosPath, std::source_location where = std::source_location::current());
  void Abandon();
  DosFile& File() { return file_; }

 private:
  bool KeepBackup(const std::string& backupHost);
  // Gives up the new file when the target changed (failure 75 unless the caller
  // reads it again).
  bool RefuseWhenChanged();
  // Renames the flushed new file over the target and flushes the directory.
  bool Publish();
  DosFile file_;
  std::string target_;
  std::string temporary_;
  FileIdentity expected_;
  bool rereads_ = false;
  bool changed_ = false;
};

// A copy that appears under its name whole or not at all. It is written to a
// private file in the target's folder, flushed, and takes the target's name only
// if nothing has taken that name meanwhile; the folder is flushed before Place
// returns, so a crash never leaves a short file under the target's name. The
// private file goes on every failure and when the object goes without Place.
class WholeFileCopy {
 public:
  enum class Placed { kPlaced, kNameTaken, kFailed };
  WholeFileCopy() = default;
  WholeFileCopy(const WholeFileCopy&) = delete;
  WholeFileCopy& operator=(const WholeFileCopy&) = delete;
  ~WholeFileCopy() { Abandon(); }
  // Creates the private file beside targetDosPath (which must not exist yet).
  bool Create(const std::string& targetDosPath, std::source_location where = std::source_location::current());
  // Copies all of source into the private file: as a clone that shares the
  // source's blocks where the file system can, else by the kernel's own copy,
  // else block by block.
  bool CopyFrom(const DosFile& source, std::source_location where = std::source_location::current());
  // The private file, open for writing (its time can be set).
  DosFile& File() { return file_; }
  // Flushes the file, gives it the target's name and flushes the folder.
  // kNameTaken: something has the name now; it is left alone. kFailed: reported.
  // With kLater the folder is not flushed: a caller placing many copies in one
  // folder flushes it once (FlushFolderOf) before anything names them.
  enum class FolderFlush { kNow, kLater };
  Placed Place(FolderFlush flush = FolderFlush::kNow, std::source_location where = std::source_location::current());
  void Abandon();

 private:
  DosFile file_;
  std::string target_;
  std::string temporary_;
};

// Flushes the folder that holds dosPath, so that the names made in it are on disk.
bool FlushFolderOf(const std::string& dosPath, std::source_location where = std::source_location::current());

// The program's private folder for work files (files.tmp, ...): a DOS
// path for name inside a folder that only this run uses, created exclusively with
// mode 0700 under $TMPDIR (else /tmp) on first use and removed at the end.
// Its DOS paths start with the reserved prefix "\\DAVAZAD\" (for example
// \\DAVAZAD\files.tmp), which every DOS file operation understands; it does not
// depend on the drive map.
std::string WorkFilePath(const std::string& name);
// True when a DOS path leads into the private work folder of this or another run
// (through its prefix or through a drive that holds it): no path taken from the
// board may, since everything there is removed at the end.
bool InWorkArea(const std::string& dosPath);
void RemoveWorkFolder();

// The work folder in use (empty: none yet) and the process that owns it.
struct WorkFolderState {
  std::string folder;
  int owner = 0;
};
WorkFolderState SaveWorkFolderState();
void RestoreWorkFolderState(const WorkFolderState& state);

// ---- record access ---------------------------------------------------------

// Fixed-length records numbered from 1, record n at offset (n - 1) * length.
class RecordFile {
 public:
  bool Open(const std::string& dosPath, std::size_t recordLength, DosFile::Mode mode = DosFile::kRead,
            std::source_location where = std::source_location::current());
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  std::size_t RecordLength() const { return length_; }
  // File length / record length, rounded to the nearest whole number, a half to even.
  std::int64_t RoundedCount() const;
  // File length / record length, remainder dropped.
  std::int64_t WholeCount() const;
  // Record n: a partial record is read as far as it goes and padded with zero
  // bytes; a record beyond the end of the file gives zero bytes. Never reads
  // outside the file.
  std::string Read(std::int64_t n);
  bool Write(std::int64_t n, const std::string& record, std::source_location where = std::source_location::current());
  bool Sync() { return file_.Sync(); }

 private:
  // Records read one after another, forwards or backwards, come from a window of
  // the file read in one go; other reads fetch just the record.
  bool InWindow(std::uint64_t offset, std::size_t count) const;
  void FillWindow(std::uint64_t offset, std::size_t count);

  DosFile file_;
  std::size_t length_ = 1;
  std::uint64_t size_ = 0;  // taken at opening, grown by writes
  std::string window_;
  std::uint64_t windowStart_ = 0;
  std::uint64_t lastOffset_ = 0;
  bool haveLast_ = false;
};

// Integer division rounded to the nearest whole number, a half to the even neighbour.
std::int64_t RoundedQuotient(std::uint64_t numerator, std::uint64_t denominator);

// ---- text lines --------------------------------------------------------------

// Reads the lines of a DOS text file: a line ends at CR, a LF directly after the CR
// belongs to the line end, zero bytes are dropped, Ctrl-Z ends the text, and the
// last line needs no line end. Streams the file in blocks.
class LineReader {
 public:
  // Text that people edit on this system (settings, descriptions) may end its lines
  // with a lone LF as well; file lists keep the CR rule byte for byte.
  enum class LineEnds { kCarriageReturn, kCarriageReturnOrLineFeed };
  bool Open(const std::string& dosPath, LineEnds ends = LineEnds::kCarriageReturn,
            std::source_location where = std::source_location::current());
  // False at the end. A line longer than maxLength keeps its first maxLength
  // bytes; the rest of it is read past, so that no line can fill the memory.
  bool Next(std::string& line, std::size_t maxLength = std::string::npos);
  // The same, with raw set to the line's bytes as they lie in the file (zero bytes
  // and line end included). At the end raw holds the bytes read after the last
  // line (zero bytes), and Rest() gives what follows: a Ctrl-Z and everything after it.
  bool Next(std::string& line, std::string& raw);
  std::string Rest();
  // The version of the file being read.
  FileIdentity Identity() const { return file_.Identity(); }
  void Close() { file_.Close(); }

 private:
  bool Fill();
  bool NextLine(std::string& line, std::string* raw, std::size_t maxLength);
  DosFile file_;
  std::string buffer_;
  std::string rest_;  // from the Ctrl-Z on, as far as it was read
  std::size_t pos_ = 0;
  bool ended_ = false;
  bool lineFeedEnds_ = false;
  std::size_t block_ = 0;  // the size of the next read
};
