// davazad dupes against the real jdupes on the same folders: the same groups of
// listed files, found by content however the files are named, linked or listed.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "batch/toolkit_board.h"
#include "tools/fixture/run_tool.h"

using namespace toolkit_test;

namespace {

using Groups = std::set<std::set<std::string>>;
using FileGroups = std::set<std::set<std::pair<dev_t, ino_t>>>;

// The groups as files: names of one file (hard links) count once, and a group
// of one file is none. jdupes names one of a file's links, the program all.
FileGroups Files(const Groups& groups) {
  FileGroups files;
  for (const auto& group : groups) {
    std::set<std::pair<dev_t, ino_t>> one;
    for (const std::string& path : group) {
      struct stat st {};
      ::stat(path.c_str(), &st);
      one.emplace(st.st_dev, st.st_ino);
    }
    if (one.size() > 1) files.insert(one);
  }
  return files;
}

// The same-content groups of the text output, as host paths.
Groups GroupsOf(const std::string& output, const TestBoard& board) {
  Groups groups;
  std::set<std::string> group;
  std::istringstream in(output);
  std::string line;
  bool inGroup = false;
  auto close = [&] {
    if (!group.empty()) groups.insert(group);
    group.clear();
  };
  while (std::getline(in, line)) {
    if (line.rfind("Gleicher Inhalt", 0) == 0) {
      close();
      inGroup = true;
    } else if (line.rfind("  C:\\", 0) == 0 && inGroup) {
      std::string path = line.substr(5, line.find("  ", 2) - 5);
      if (path.size() > 14 && path.substr(path.size() - 14) == " (fester Link)") path.resize(path.size() - 14);
      std::replace(path.begin(), path.end(), '\\', '/');
      group.insert(board.root / path);
    } else {
      close();
      inGroup = false;
    }
  }
  close();
  return groups;
}

// What jdupes -r finds in the folders, less the files that no list names.
Groups JdupesGroups(const std::vector<std::string>& folders, const std::set<std::string>& listed) {
  std::vector<std::string> argv = {"jdupes", "-r", "-q"};
  argv.insert(argv.end(), folders.begin(), folders.end());
  const fixture::ToolRun run = fixture::RunTool(argv);
  Groups groups;
  std::set<std::string> group;
  std::istringstream in(run.output);
  std::string line;
  auto close = [&] {
    if (group.size() > 1) groups.insert(group);
    group.clear();
  };
  while (std::getline(in, line)) {
    if (line.empty())
      close();
    else if (listed.count(line))
      group.insert(line);
  }
  close();
  return groups;
}

}  // namespace

TEST(DupesCommand, FindsWhatJdupesFindsAmongTheListedFiles) {
  TestBoard board;
  const std::string big(5000, 'a');
  std::string tail = big;
  tail[4500] = 'b';  // the same first block, another whole
  WriteBoardAreas(board, {{"Eins",
                           {{"SPIEL.ZIP", big, 3, {"das Spiel"}},
                            {"UNIQUE.TXT", "einmalig", 3, {"x"}},
                            {"SAME.TXT", "hallo", 3, {"x"}},
                            {"EMPTY.TXT", "", 3, {"leer"}}}},
                          {"Zwei",
                           {{"KOPIE.ZIP", big, 1, {"die Kopie"}},
                            {"SPIEL.ZIP", tail, 1, {"anderes Spiel"}},
                            {"SAME.TXT", "hallo", 1, {"x"}},
                            {"EMPTY.TXT", "", 1, {"leer"}},
                            {"GLEICH.TXT", "12345", 1, {"gleich lang"}}}},
                          {"Drei", {{"NOCHMAL.TXT", "54321", 1, {"gleich lang, anders"}}}}});
  const std::string a1 = board.root / "FILES/A1", a2 = board.root / "FILES/A2", a3 = board.root / "FILES/A3";
  // A second name of SPIEL.ZIP, listed; a copy nobody lists.
  fs::create_hard_link(a1 + "/SPIEL.ZIP", a3 + "/LINK.ZIP");
  WriteFileBytes(a3 + "/UNLISTED.ZIP", big);
  WriteFileBytes(a3 + "/FILE.BBS",
                 ReadFileBytes(a3 + "/FILE.BBS") + fixture::CrLfLines({fixture::FileLine("LINK.ZIP", "verlinkt")}));
  std::set<std::string> listed;
  for (const char* path :
       {"A1/SPIEL.ZIP", "A1/UNIQUE.TXT", "A1/SAME.TXT", "A1/EMPTY.TXT", "A2/KOPIE.ZIP", "A2/SPIEL.ZIP", "A2/SAME.TXT",
        "A2/EMPTY.TXT", "A2/GLEICH.TXT", "A3/NOCHMAL.TXT", "A3/LINK.ZIP"})
    listed.insert(board.root / ("FILES/" + std::string(path)));

  const auto before = Snapshot(board.root.Path());
  CronRun run = Cron(board, {"dupes"});
  EXPECT_EQ(run.status, 1) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  const Groups expected = JdupesGroups({a1, a2, a3}, listed);
  EXPECT_EQ(Files(expected),
            Files(Groups{{a1 + "/SPIEL.ZIP", a2 + "/KOPIE.ZIP"}, {a1 + "/SAME.TXT", a2 + "/SAME.TXT"}}));
  EXPECT_EQ(Files(GroupsOf(run.standardOutput, board)), Files(expected)) << run.standardOutput;
  EXPECT_NE(run.standardOutput.find("Gleicher Name, anderer Inhalt: SPIEL.ZIP\n"
                                    "  C:\\FILES\\A1\\SPIEL.ZIP  5000 Bytes  Area 1, Zeile 1: das Spiel\n"
                                    "  C:\\FILES\\A2\\SPIEL.ZIP  5000 Bytes  Area 2, Zeile 2: anderes Spiel\n"),
            std::string::npos)
      << run.standardOutput;
  EXPECT_NE(run.standardOutput.find("  C:\\FILES\\A3\\LINK.ZIP (fester Link)  Area 3, Zeile 2: verlinkt\n"),
            std::string::npos);
  EXPECT_EQ(run.standardOutput.find("EMPTY"), std::string::npos);
  EXPECT_TRUE(Snapshot(board.root.Path()) == before);

  // Among two areas only, and nothing when nothing is the same.
  run = Cron(board, {"dupes", "1", "3"});
  EXPECT_EQ(Files(GroupsOf(run.standardOutput, board)), Files(JdupesGroups({a1, a3}, listed)));
  EXPECT_EQ(run.standardOutput.find("Gleicher Inhalt"), std::string::npos) << run.standardOutput;
  run = Cron(board, {"dupes", "3"});
  EXPECT_EQ(run.status, 0) << run.standardOutput;
  EXPECT_EQ(run.standardOutput,
            "2 Files verglichen: 0 Gruppen mit gleichem Inhalt, 0 Namen mit verschiedenem Inhalt\n");
}

TEST(DupesCommand, JsonFollowsItsSchemaAndNamesEveryEntryOfAFile) {
  TestBoard board;
  WriteBoardAreas(board,
                  {{"Eins", {{"A.ZIP", "inhalt", 1, {"erstes"}}}}, {"Zwei", {{"B.ZIP", "inhalt", 1, {"zweites"}}}}});
  // A third area on the first one's folder lists A.ZIP again: one file, two entries.
  std::string table = ReadFileBytes(board.pb + "/filecfg.pro");
  table += fixture::FileAreaRecord({"Drei", "C:\\PB\\DREI.BBS", "C:\\files\\a1\\"});
  WriteFileBytes(board.pb + "/filecfg.pro", table);
  WriteFileBytes(board.pb + "/DREI.BBS", fixture::CrLfLines({fixture::FileLine("a.zip", "drittes")}));
  CronRun run = Cron(board, {"dupes", "--json"});
  EXPECT_EQ(run.status, 1) << run.standardError;
  TempDir scratch;
  WriteFileBytes(scratch / "out.json", run.standardOutput);
  const fixture::ToolRun check =
      fixture::RunTool({"python3", "-c",
                        "import json, sys, jsonschema\n"
                        "schema = json.load(open(sys.argv[1]))\n"
                        "out = json.load(open(sys.argv[2]))\n"
                        "jsonschema.validate(out, schema, cls=jsonschema.Draft202012Validator)\n"
                        "group = out['same_content'][0]['files']\n"
                        "print(sorted((e['area'], e['name']) for f in group for e in f['entries']))\n",
                        std::string(DAVAZAD_SOURCE_DIR) + "/docs/dupes.schema.json", scratch / "out.json"});
  EXPECT_EQ(check.status, 0) << check.output << run.standardOutput;
  EXPECT_EQ(check.output, "[(1, 'A.ZIP'), (2, 'B.ZIP'), (3, 'a.zip')]\n") << run.standardOutput;
}
