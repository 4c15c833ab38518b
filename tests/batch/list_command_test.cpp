// davazad list, run as cron runs it: the figures and files of the areas as text
// and as JSON that the documented schema accepts.
#include <gtest/gtest.h>

#include "batch/toolkit_board.h"
#include "dos/exit_status.h"
#include "tools/fixture/run_tool.h"

using namespace toolkit_test;

namespace {

std::string DateDaysAgo(int days, const char* format) {
  const std::time_t when = std::time(nullptr) - static_cast<std::time_t>(days) * 86400 - 3600;
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

void WriteSmallBoard(const TestBoard& board) {
  WriteBoardAreas(board, {{"Spiele",
                           {{"SPIEL.ZIP", "12345", 10, {"Ein Spiel", "+zweite Zeile", "   | eingerückt"_dos}},
                            {"ALT.ARJ", "abc", 400, {"Alt & <gut>"}},
                            {"FEHLT.ZIP", "", -1, {"gibt es nicht"}}},
                           1},
                          {"Leer", {}, 0}});
}

// The schema in docs/ against the output, by the jsonschema module of Python.
void ExpectSchemaAccepts(const std::string& json) {
  TempDir scratch;
  WriteFileBytes(scratch / "out.json", json);
  const fixture::ToolRun run = fixture::RunTool(
      {"python3", "-c",
       "import json, sys, jsonschema\n"
       "schema = json.load(open(sys.argv[1]))\n"
       "jsonschema.Draft202012Validator.check_schema(schema)\n"
       "jsonschema.validate(json.load(open(sys.argv[2])), schema, cls=jsonschema.Draft202012Validator)\n",
       std::string(DAVAZAD_SOURCE_DIR) + "/docs/list.schema.json", scratch / "out.json"});
  EXPECT_EQ(run.status, 0) << run.output << json.substr(0, 2000);
}

}  // namespace

TEST(ListCommand, AreasWithTheirFiguresAndTheFilesOfOne) {
  TestBoard board;
  WriteSmallBoard(board);
  CronRun run = Cron(board, {"list"});
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput,
            "Area  Gruppe    Files          Bytes  Neueste     Name\n"
            "0001       1        3              8  " +
                DateDaysAgo(10, "%d.%m.%Y") +
                "  Spiele\n"
                "0002       0        0              0  -           Leer\n");
  EXPECT_EQ(run.standardError, "");

  run = Cron(board, {"list", "1"});
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, "Area 1: Spiele (Gruppe 1), 3 Files, 8 Bytes, neueste vom " +
                                    DateDaysAgo(10, "%d.%m.%Y") +
                                    "\n"
                                    "SPIEL.ZIP              5  " +
                                    DateDaysAgo(10, "%d.%m.%Y") +
                                    "  Ein Spiel\n"
                                    "ALT.ARJ                3  " +
                                    DateDaysAgo(400, "%d.%m.%Y") +
                                    "  Alt & <gut>\n"
                                    "FEHLT.ZIP          fehlt              gibt es nicht\n");
  // --quiet leaves the listing and drops the heading.
  run = Cron(board, {"list", "--quiet"});
  EXPECT_EQ(run.standardOutput.find("Gruppe"), std::string::npos);
  EXPECT_NE(run.standardOutput.find("0002"), std::string::npos);
}

TEST(ListCommand, JsonHoldsTheEntriesAndFollowsItsSchema) {
  TestBoard board;
  WriteSmallBoard(board);
  CronRun run = Cron(board, {"list", "--json", "1"});
  ASSERT_EQ(run.status, 0) << run.standardError;
  ExpectSchemaAccepts(run.standardOutput);
  for (const std::string& piece :
       {"\"name\": \"SPIEL.ZIP\", \"line\": 1, \"present\": true, \"size\": 5, \"date\": \"" +
            DateDaysAgo(10, "%Y-%m-%d") + "\", \"description\": [\"Ein Spiel\", \"zweite Zeile\", \"   | eingerückt\"]",
        std::string("\"name\": \"FEHLT.ZIP\", \"line\": 5, \"present\": false, \"size\": null, \"date\": null"),
        std::string("\"files\": 3, \"missing\": 1, \"bytes\": 8")})
    EXPECT_NE(run.standardOutput.find(piece), std::string::npos) << piece << "\n" << run.standardOutput;
}

TEST(ListCommand, TheDemoBoardAsCronSeesIt) {
  DemoBoardHere demo;
  CronRun run = demo.Cron({"list", "--json"});
  ASSERT_EQ(run.status, 0) << run.standardError;
  ExpectSchemaAccepts(run.standardOutput);
  // 40 areas and the CD's; the two empty slots are left out.
  EXPECT_EQ(std::count(run.standardOutput.begin(), run.standardOutput.end(), '{'), 1 + 41);
  run = demo.Cron({"list", "--json", "1", "2", "42"});
  ASSERT_EQ(run.status, 0) << run.standardError;
  ExpectSchemaAccepts(run.standardOutput);
  EXPECT_NE(run.standardOutput.find("\"name\": \"Spiele für DOS\""), std::string::npos);
  EXPECT_NE(run.standardOutput.find("\"name\": \"FEHLT.ZIP\""), std::string::npos);
}

TEST(ListCommand, AnUnreadableListOrUnusablePathsAreOneLineEach) {
  TestBoard board;
  WriteSmallBoard(board);
  const std::string list = board.root / "FILES/A1/FILE.BBS";
  CronRun run = Cron(board, {"list"}, {"strace", "-f", "-o", "/dev/null", "-P", list, "-e", "inject=openat:error=EIO"});
  EXPECT_EQ(run.status, exit_status::kFailure);
  EXPECT_EQ(run.standardError, "davazad list: Area 1: Dateiliste C:\\FILES\\A1\\FILE.BBS kann nicht gelesen werden\n");
  // A folder where the list should be: the area is shown, its files cannot be.
  fs::remove(board.root / "FILES/A2/FILE.BBS");
  fs::create_directory(board.root / "FILES/A2/FILE.BBS");
  run = Cron(board, {"list"});
  EXPECT_EQ(run.status, 0) << run.standardError;
  run = Cron(board, {"list", "2"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standardError,
            "davazad list: Area 2: Dateiliste C:\\FILES\\A2\\FILE.BBS: ist ein Verzeichnis, keine Datei\n");
}

// --names reads the area table alone: lists and folders that are gone change nothing.
TEST(ListCommand, NamesComeFromTheAreaTableAlone) {
  TestBoard board;
  WriteSmallBoard(board);
  fs::remove_all(board.root / "FILES");
  CronRun run = Cron(board, {"list", "--names"});
  EXPECT_EQ(run.status, exit_status::kDone) << run.standardError;
  EXPECT_EQ(run.standardOutput, "1\tSpiele\n2\tLeer\n");
  run = Cron(board, {"list", "--names", "2"});
  EXPECT_EQ(run.standardOutput, "2\tLeer\n");
  run = Cron(board, {"list", "--names", "--json"});
  EXPECT_EQ(run.status, exit_status::kUsage);
}

// --files reads the lists alone: each listed name, also of a file the folder lacks
// or of an area whose folder and list are gone.
TEST(ListCommand, FilesAreTheNamesTheListsHold) {
  TestBoard board;
  WriteSmallBoard(board);
  for (const char* name : {"SPIEL.ZIP", "ALT.ARJ"}) fs::remove(board.root / ("FILES/A1/" + std::string(name)));
  fs::remove_all(board.root / "FILES/A2");
  CronRun run = Cron(board, {"list", "--files", "1", "2"});
  EXPECT_EQ(run.status, exit_status::kDone) << run.standardError;
  EXPECT_EQ(run.standardOutput, "SPIEL.ZIP\nALT.ARJ\nFEHLT.ZIP\n");
  for (const char* other : {"--json", "--names"}) {
    run = Cron(board, {"list", "--files", other, "1"});
    EXPECT_EQ(run.status, exit_status::kUsage) << other;
  }
}
