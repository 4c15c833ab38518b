#include "dos/run_journal.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dos/dos_world.h"
#include "support/headless.h"

namespace {

const std::vector<JournalRecord> kRecords = {
    RunRecord({4711, "6a2b1c3d-aaaa-bbbb-cccc-0123456789ab"}),
    {"place", {"/srv/bbs/Lange Namen/%20 und *"}},
    {"begin", {"2", "move"}},
    {"move", {"2", "", "SPIEL.ZIP Ein Spiel\r\n+Zeile\tzwei\r\n", std::string("\0\x1a\x7f\xe4", 4)}},
    {"end", {"2"}},
};

}  // namespace

TEST(RunJournal, RecordsComeBackAsTheyWereWritten) {
  const std::string text = JournalText(kRecords);
  EXPECT_EQ(ReadJournalText(text), kRecords);
  // One line a record, whatever its fields hold.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + static_cast<long>(kRecords.size()));
  EXPECT_EQ(RunOfRecord(kRecords[0])->pid, 4711);
  EXPECT_FALSE(RunOfRecord(kRecords[1]).has_value());
}

TEST(RunJournal, ATornOrDamagedRecordEndsTheJournal) {
  const std::string text = JournalText(kRecords);
  const std::size_t header = text.find('\n') + 1;
  // Cut anywhere: the records that were whole, in order, and nothing else.
  for (std::size_t length = 0; length < text.size(); ++length) {
    const auto records = ReadJournalText(text.substr(0, length));
    ASSERT_TRUE(records.has_value()) << length;
    ASSERT_LE(records->size(), kRecords.size());
    EXPECT_TRUE(std::equal(records->begin(), records->end(), kRecords.begin())) << length;
    const std::size_t wholeLines = std::count(text.begin(), text.begin() + static_cast<long>(length), '\n');
    EXPECT_EQ(records->size(), wholeLines ? wholeLines - 1 : 0) << length;
  }
  // A byte changed or zero bytes where a power cut left them: the records before it.
  for (std::size_t at = header; at < text.size(); ++at) {
    for (char damage : {'\0', 'x'}) {
      std::string damaged = text;
      if (damaged[at] == damage || damaged[at] == '\n') continue;
      damaged[at] = damage;
      const auto records = ReadJournalText(damaged);
      ASSERT_TRUE(records.has_value());
      const std::size_t record =
          std::count(text.begin() + static_cast<long>(header), text.begin() + static_cast<long>(at), '\n');
      EXPECT_EQ(records->size(), record) << at;
    }
  }
  EXPECT_FALSE(ReadJournalText("davazad-journal 2\n").has_value());
  EXPECT_FALSE(ReadJournalText("etwas anderes\n").has_value());
}

// A record that waits reaches the journal in the next note's write, first; one
// noted once and still waiting is written when it is noted again, else not.
TEST(RunJournal, WaitingRecordsGoWithTheNextNote) {
  TempDir folder;
  DosWorld dos;
  UseJournalFolder(dos, folder.Path());
  const JournalRecord a{"place", {"/a"}}, b{"place", {"/b"}}, c{"place", {"/c"}};
  const auto written = [&] {
    int error = 0;
    auto records = ReadLeftJournal(folder.Path(), error).value_or(std::vector<JournalRecord>{});
    if (!records.empty()) records.erase(records.begin());  // the run record
    return records;
  };
  NoteWithNext(dos, a);
  EXPECT_EQ(written(), std::vector<JournalRecord>{});
  ASSERT_EQ(NoteOnceInJournal(dos, b), 0);
  EXPECT_EQ(written(), (std::vector<JournalRecord>{a, b}));
  NoteOnceWithNext(dos, c);
  ASSERT_EQ(NoteOnceInJournal(dos, b), 0);
  EXPECT_EQ(written(), (std::vector<JournalRecord>{a, b}));
  ASSERT_EQ(NoteOnceInJournal(dos, c), 0);
  EXPECT_EQ(written(), (std::vector<JournalRecord>{a, b, c}));
  ASSERT_EQ(NoteInJournal(dos, {}), 0);
  EXPECT_EQ(written(), (std::vector<JournalRecord>{a, b, c}));
  EXPECT_EQ(RecordsOfThisRun(dos), (std::vector<JournalRecord>{a, b, c}));
  CloseJournal(dos, {});
}
