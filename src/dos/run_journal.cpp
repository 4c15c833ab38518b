#include "dos/run_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "dos/dos_host.h"
#include "dos/dos_world.h"
#include "dos/own_files.h"

namespace {

constexpr std::string_view kHeader = "davazad-journal 1\n";

std::uint32_t Checksum(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) crc = kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

constexpr char kHex[] = "0123456789ABCDEF";

bool Escaped(unsigned char byte) { return byte <= ' ' || byte == '%' || byte == '*' || byte == 0x7F; }

std::string Encode(std::string_view field) {
  if (field.empty()) return "%";
  std::string out;
  for (unsigned char byte : field) {
    if (!Escaped(byte)) {
      out += static_cast<char>(byte);
      continue;
    }
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Decode(std::string_view word) {
  if (word == "%") return std::string();
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      out += word[i];
      continue;
    }
    if (i + 2 >= word.size()) return std::nullopt;
    const int high = HexValue(word[i + 1]), low = HexValue(word[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// The record of one line (without its line end); nullopt when it is not whole.
std::optional<JournalRecord> ParseLine(std::string_view line) {
  const std::size_t star = line.rfind(" *");
  if (star == std::string_view::npos || line.size() != star + 10) return std::nullopt;
  char expected[9];
  std::snprintf(expected, sizeof expected, "%08X", Checksum(line.substr(0, star)));
  if (line.substr(star + 2) != expected) return std::nullopt;
  JournalRecord record;
  bool first = true;
  for (std::string_view rest = line.substr(0, star); !rest.empty();) {
    const std::size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    if (first) {
      record.kind = std::string(word);
      first = false;
      continue;
    }
    std::optional<std::string> field = Decode(word);
    if (!field) return std::nullopt;
    record.fields.push_back(std::move(*field));
  }
  if (record.kind.empty()) return std::nullopt;
  return record;
}

std::string ReadLine(const char* path) {
  std::string text;
  if (std::FILE* in = std::fopen(path, "rb")) {
    char buffer[128];
    if (std::fgets(buffer, sizeof buffer, in)) text = buffer;
    std::fclose(in);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Writes all of bytes at the end of fd and flushes them: 0 or the errno.
int AppendFlushed(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return ::fdatasync(fd) == 0 || errno == EINVAL ? 0 : errno;
}

bool Owned(const RunJournal& journal) { return journal.owner == ::getpid(); }

// Opens the journal for this run's records: a fresh one, or the one holding the
// left records of gone runs. 0 or the errno.
int OpenForThisRun(DosWorld& dos) {
  RunJournal& journal = dos.journal;
  const std::string path = JournalPath(dos);
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  std::string start;
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    start = kHeader;
  }
  if (fd < 0) return errno;
  start += JournalLine(RunRecord(ThisRun()));
  int error = AppendFlushed(fd, start);
  // The journal's name must be on disk before anything it names is made.
  if (!error && start.size() > JournalLine(RunRecord(ThisRun())).size())
    error = dos_host::FlushHostFolder(journal.folder);
  if (error) {
    ::close(fd);
    return error;
  }
  journal.fd = fd;
  return 0;
}

// Writes the journal afresh with the records (none: removes it); this run goes
// on appending to the new one. 0 or the errno.
int WriteJournal(DosWorld& dos, const std::vector<JournalRecord>& records) {
  RunJournal& journal = dos.journal;
  const std::string path = JournalPath(dos);
  if (journal.fd >= 0) ::close(journal.fd);
  journal.fd = -1;
  if (records.empty()) return ::unlink(path.c_str()) != 0 && errno != ENOENT ? errno : 0;
  // An own name: a start that finds the journal clears its folder of those.
  const std::string temporary = dos_host::Join(journal.folder, OwnFileName("jnl", ::getpid(), "000000"));
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = AppendFlushed(fd, JournalText(records));
  ::close(fd);
  if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (!error) error = dos_host::FlushHostFolder(journal.folder);
  if (error) {
    ::unlink(temporary.c_str());
    return error;
  }
  fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return errno;
  journal.fd = fd;
  return 0;
}

// The records of this run with its run record first; none when it noted nothing.
std::vector<JournalRecord> OwnRecords(const RunJournal& journal) {
  if (journal.ofThisRun.empty()) return {};
  std::vector<JournalRecord> records{RunRecord(ThisRun())};
  records.insert(records.end(), journal.ofThisRun.begin(), journal.ofThisRun.end());
  return records;
}

}  // namespace

const std::string& JournalRecord::Field(std::size_t index) const {
  static const std::string kEmpty;
  return index < fields.size() ? fields[index] : kEmpty;
}

std::string JournalLine(const JournalRecord& record) {
  std::string line = record.kind;
  for (const std::string& field : record.fields) line += " " + Encode(field);
  char sum[16];
  std::snprintf(sum, sizeof sum, " *%08X\n", Checksum(line));
  return line + sum;
}

std::string JournalText(const std::vector<JournalRecord>& records) {
  std::string text(kHeader);
  for (const JournalRecord& record : records) text += JournalLine(record);
  return text;
}

std::optional<std::vector<JournalRecord>> ReadJournalText(std::string_view text) {
  // A journal cut while its first line was written holds nothing yet.
  if (text.size() < kHeader.size() && kHeader.starts_with(text)) return std::vector<JournalRecord>{};
  if (!text.starts_with(kHeader)) return std::nullopt;
  text.remove_prefix(kHeader.size());
  std::vector<JournalRecord> records;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) break;
    std::optional<JournalRecord> record = ParseLine(text.substr(0, end));
    if (!record) break;
    records.push_back(std::move(*record));
    text.remove_prefix(end + 1);
  }
  return records;
}

RunIdentity ThisRun() {
  static const RunIdentity kFirst{::getpid(), ReadLine("/proc/sys/kernel/random/boot_id")};
  // A forked child is a run of its own.
  return kFirst.pid == ::getpid() ? kFirst : RunIdentity{::getpid(), kFirst.boot};
}

JournalRecord RunRecord(const RunIdentity& run) { return {"run", {std::to_string(run.pid), run.boot}}; }

std::optional<RunIdentity> RunOfRecord(const JournalRecord& record) {
  if (record.kind != "run") return std::nullopt;
  char* end = nullptr;
  const long pid = std::strtol(record.Field(0).c_str(), &end, 10);
  if (pid <= 0 || !end || *end != '\0') return std::nullopt;
  return RunIdentity{pid, record.Field(1)};
}

void UseJournalFolder(DosWorld& dos, const std::string& hostFolder) {
  LetGoOfJournal(dos.journal);
  dos.journal = RunJournal{};
  dos.journal.folder = hostFolder;
  dos.journal.owner = ::getpid();
}

std::string JournalPath(const DosWorld& dos) {
  return dos.journal.folder.empty() ? std::string() : dos_host::Join(dos.journal.folder, kJournalName);
}

int NoteInJournal(DosWorld& dos, const std::vector<JournalRecord>& records) {
  RunJournal& journal = dos.journal;
  if (journal.folder.empty() || !Owned(journal)) return 0;
  if (journal.unreadable) return journal.unreadable;
  if (records.empty() && journal.waiting == 0) return 0;
  if (journal.fd < 0)
    if (const int error = OpenForThisRun(dos)) return error;
  std::string text;
  for (std::size_t i = journal.ofThisRun.size() - journal.waiting; i < journal.ofThisRun.size(); ++i)
    text += JournalLine(journal.ofThisRun[i]);
  for (const JournalRecord& record : records) text += JournalLine(record);
  if (const int error = AppendFlushed(journal.fd, text)) return error;
  journal.waiting = 0;
  journal.ofThisRun.insert(journal.ofThisRun.end(), records.begin(), records.end());
  return 0;
}

int NoteOnceInJournal(DosWorld& dos, const JournalRecord& record) {
  RunJournal& journal = dos.journal;
  if (journal.folder.empty() || !Owned(journal)) return 0;
  const std::string line = JournalLine(record);
  if (journal.notedOnce.contains(line)) {
    // A record noted once may still wait: then it is written now.
    for (std::size_t i = journal.ofThisRun.size() - journal.waiting; i < journal.ofThisRun.size(); ++i)
      if (journal.ofThisRun[i] == record) return NoteInJournal(dos, {});
    return 0;
  }
  if (const int error = NoteInJournal(dos, {record})) return error;
  journal.notedOnce.insert(line);
  return 0;
}

void NoteWithNext(DosWorld& dos, const JournalRecord& record) {
  RunJournal& journal = dos.journal;
  if (journal.folder.empty() || !Owned(journal) || journal.unreadable) return;
  journal.ofThisRun.push_back(record);
  ++journal.waiting;
}

void NoteOnceWithNext(DosWorld& dos, const JournalRecord& record) {
  RunJournal& journal = dos.journal;
  if (journal.folder.empty() || !Owned(journal) || journal.unreadable) return;
  if (journal.notedOnce.insert(JournalLine(record)).second) NoteWithNext(dos, record);
}

const std::vector<JournalRecord>& RecordsOfThisRun(const DosWorld& dos) { return dos.journal.ofThisRun; }

std::optional<std::vector<JournalRecord>> ReadLeftJournal(const std::string& hostFolder, int& error) {
  error = 0;
  const std::string path = dos_host::Join(hostFolder, kJournalName);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) error = errno;
    return std::nullopt;
  }
  std::string text;
  char block[16384];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    text.append(block, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (error) return std::nullopt;
  std::optional<std::vector<JournalRecord>> records = ReadJournalText(text);
  if (!records) error = EINVAL;
  return records;
}

int KeepLeftRecords(DosWorld& dos, const std::vector<JournalRecord>& records) {
  RunJournal& journal = dos.journal;
  if (journal.folder.empty() || !Owned(journal)) return 0;
  journal.left = records;
  std::vector<JournalRecord> all = records;
  const std::vector<JournalRecord> own = OwnRecords(journal);
  all.insert(all.end(), own.begin(), own.end());
  const int error = WriteJournal(dos, all);
  if (!error) journal.waiting = 0;
  return error;
}

const std::vector<JournalRecord>& LeftRecords(const DosWorld& dos) { return dos.journal.left; }

void KeepUnreadableJournal(DosWorld& dos, int error) { dos.journal.unreadable = error; }

void CloseJournal(DosWorld& dos, const std::vector<JournalRecord>& kept) {
  RunJournal& journal = dos.journal;
  if (journal.folder.empty() || !Owned(journal) || journal.unreadable) return;
  // A journal this run never wrote to holds the left records already.
  if (!journal.ofThisRun.empty() || kept != journal.left) WriteJournal(dos, kept);
  LetGoOfJournal(journal);
  journal.ofThisRun.clear();
  journal.waiting = 0;
  journal.notedOnce.clear();
  journal.left = kept;
}

void LetGoOfJournal(RunJournal& journal) {
  if (journal.fd >= 0 && Owned(journal)) ::close(journal.fd);
  journal.fd = -1;
}
