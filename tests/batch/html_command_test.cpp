// davazad html: the pages read back by a real browser (the text it finds and a
// screenshot of box art against a reference), published as whole sets, pages
// that did not change kept, and a run killed on its way leaving the old set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "batch/toolkit_board.h"
#include "support/chromium.h"

using namespace toolkit_test;

namespace {

// Noon of 24.12.1996 UTC: the same date in every time zone near it.
constexpr std::time_t kChristmas96 = 851428800;

void SetTime(const std::string& path, std::time_t when) {
  struct timespec times[2] = {{when, 0}, {when, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// One area with one archive whose description is box art, and a line of markup.
void WriteBoxArtBoard(const TestBoard& board, const std::string& corner) {
  WriteBoardAreas(board, {{"Spiele & <Spaß>"_dos,
                           {{"BOX.ZIP",
                             "x",
                             1,
                             {"╔════════════════╗"_dos, "+║  DAVAZAD 1.07  ║"_dos, "+╟────────────────╢"_dos,
                              "+║ ░▒▓█ äöüß ☺♥♦♣ ║"_dos, "+╚════════════════"_dos + corner}},
                            {"MARKUP.TXT", "yy", 1, {"<script>alert(\"x\")</script> & 'Zitat'"}}}}});
  for (const char* name : {"BOX.ZIP", "MARKUP.TXT"})
    SetTime(board.root / ("FILES/A1/" + std::string(name)), kChristmas96);
}

ino_t Inode(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_ino;
}

std::string LinkTarget(const std::string& path) {
  std::error_code ec;
  return fs::read_symlink(path, ec).string();
}

}  // namespace

TEST(HtmlCommand, TheDemoBoardReadBackByABrowser) {
  DemoBoardHere demo;
  TempDir web;
  CronRun run = demo.Cron({"html", web / "www"});
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, "41 Areas: 42 Seiten geschrieben, 0 unverändert, in " + web / "www.pages/1\n");
  BrowserRun index = DumpDom(web / "www/index.html");
  ASSERT_EQ(index.status, 0);
  EXPECT_NE(index.output.find("<a href=\"area-0001.html\">Spiele für DOS</a>"), std::string::npos) << index.output;
  EXPECT_NE(index.output.find("<a href=\"area-0043.html\">CD-ROM: Spiele</a>"), std::string::npos);
  EXPECT_EQ(std::count(index.output.begin(), index.output.end(), '\n') > 40, true);
  BrowserRun area = DumpDom(web / "www/area-0002.html");
  for (const char* text : {"<h1>Grafik &amp; Bilder</h1>", "<td>GRAFIK1.LZH</td>",
                           "<pre>Neue Version mit vielen Verbesserungen\nZweite Zeile der Beschreibung</pre>",
                           "<td>FEHLT.ZIP</td><td class=\"size\">fehlt</td>"})
    EXPECT_NE(area.output.find(text), std::string::npos) << text << "\n" << area.output;
}

TEST(HtmlCommand, BoxArtStandsAsOnTheScreenAndMarkupStaysText) {
  TestBoard board;
  WriteBoxArtBoard(board, "╝"_dos);
  TempDir web;
  CronRun run = Cron(board, {"html", "--quiet", web / "www"});
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, "");
  const std::string page = web / "www/area-0001.html";
  BrowserRun dom = DumpDom(page);
  for (const char* text : {"<h1>Spiele &amp; &lt;Spaß&gt;</h1>",
                           "<pre>╔════════════════╗\n║  DAVAZAD 1.07  ║\n╟────────────────╢\n║ ░▒▓█ äöüß ☺♥♦♣ ║\n"
                           "╚════════════════╝</pre>",
                           "<pre>&lt;script&gt;alert(\"x\")&lt;/script&gt; &amp; 'Zitat'</pre>"})
    EXPECT_NE(dom.output.find(text), std::string::npos) << text << "\n" << dom.output;
  EXPECT_EQ(dom.output.find("<script>"), std::string::npos);

  const std::string reference = std::string(DAVAZAD_SOURCE_DIR) + "/tests/batch/golden/box_art_page.png";
  TempDir shots;
  ASSERT_EQ(Screenshot(page, shots / "page.png", 640, 240).status, 0);
  // DAVAZAD_MAKE_REFERENCE=1 writes the reference (once, with the fonts of the
  // packages scripts/test installs); it is looked at and committed.
  if (std::getenv("DAVAZAD_MAKE_REFERENCE"))
    fs::copy_file(shots / "page.png", reference, fs::copy_options::overwrite_existing);
  EXPECT_LE(InkApart(reference, shots / "page.png"), 4) << "see " << shots / "page.png";
  EXPECT_GE(InkApart(reference, shots / "page.png"), 0);

  // One corner drawn with the wrong glyph is seen.
  TestBoard wrong;
  WriteBoxArtBoard(wrong, "+"_dos);
  TempDir web2;
  ASSERT_EQ(Cron(wrong, {"html", web2 / "www"}).status, 0);
  ASSERT_EQ(Screenshot(web2 / "www/area-0001.html", shots / "wrong.png", 640, 240).status, 0);
  EXPECT_GT(InkApart(reference, shots / "wrong.png"), 8);
}

TEST(HtmlCommand, SetsArePutInPlaceWholeAndUnchangedPagesAreKept) {
  TestBoard board;
  WriteBoardAreas(board, {{"Eins", {{"A.ZIP", "a", 2, {"erstes"}}}}, {"Zwei", {{"B.ZIP", "b", 2, {"zweites"}}}}});
  TempDir web;
  const std::string www = web / "www";
  ASSERT_EQ(Cron(board, {"html", www}).status, 0);
  EXPECT_EQ(LinkTarget(www), "www.pages/1");
  const ino_t one = Inode(www + "/area-0001.html"), two = Inode(www + "/area-0002.html");

  CronRun run = Cron(board, {"html", www});
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, "2 Areas: 0 Seiten geschrieben, 3 unverändert, in " + www + ".pages/2\n");
  EXPECT_EQ(LinkTarget(www), "www.pages/2");
  EXPECT_EQ(Inode(www + "/area-0001.html"), one);
  EXPECT_TRUE(fs::exists(www + ".pages/1"));  // for readers still in it, until the next run

  WriteFileBytes(board.root / "FILES/A2/FILE.BBS", fixture::CrLfLines({fixture::FileLine("B.ZIP", "neu beschrieben")}));
  run = Cron(board, {"html", www});
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, "2 Areas: 1 Seite geschrieben, 2 unverändert, in " + www + ".pages/3\n");
  EXPECT_EQ(Inode(www + "/area-0001.html"), one);
  EXPECT_NE(Inode(www + "/area-0002.html"), two);
  EXPECT_NE(ReadFileBytes(www + "/area-0002.html").find("neu beschrieben"), std::string::npos);
  EXPECT_FALSE(fs::exists(www + ".pages/1"));

  // A folder of someone else's under the name is left alone.
  fs::create_directory(web / "eigen");
  WriteFileBytes(web / "eigen/index.html", "meins");
  run = Cron(board, {"html", web / "eigen"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.standardError, "davazad html: " + web / "eigen" +
                                   " ist schon da und ist kein Verweis auf die Seiten "
                                   "eines früheren Laufs (" +
                                   web / "eigen.pages" + "/...): bitte einen neuen Namen angeben\n");
  EXPECT_EQ(ReadFileBytes(web / "eigen/index.html"), "meins");
  // So is a folder of someone else's where the sets would go, and what is in it.
  fs::create_directories(web / "fremd.pages/1");
  WriteFileBytes(web / "fremd.pages/1/wichtig.txt", "meins");
  run = Cron(board, {"html", web / "fremd"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.standardError, "davazad html: " + web / "fremd.pages" +
                                   " ist schon da und ist kein Verzeichnis der "
                                   "Seiten von davazad html (.davazad-pages fehlt): bitte einen neuen Namen angeben\n");
  EXPECT_EQ(ReadFileBytes(web / "fremd.pages/1/wichtig.txt"), "meins");
  EXPECT_FALSE(fs::exists(web / "fremd"));
}

TEST(HtmlCommand, ARunKilledOnItsWayLeavesTheOldSetAndTheNextOneClearsUp) {
  TestBoard board;
  WriteBoardAreas(board, {{"Eins", {{"A.ZIP", "a", 2, {"erstes"}}}}});
  TempDir web;
  const std::string www = web / "www";
  ASSERT_EQ(Cron(board, {"html", www}).status, 0);
  const std::string before = ReadFileBytes(www + "/area-0001.html");
  WriteFileBytes(board.root / "FILES/A1/FILE.BBS", fixture::CrLfLines({fixture::FileLine("A.ZIP", "anders")}));
  // Killed with the area's page written, at the flush of the new set, at making
  // the new link and at renaming it over the old one.
  for (const char* point :
       {"sync_file_range:signal=SIGKILL", "syncfs:signal=SIGKILL", "symlink:signal=SIGKILL", "rename:signal=SIGKILL"}) {
    SCOPED_TRACE(point);
    CronRun run = Cron(board, {"html", www}, {"strace", "-f", "-o", "/dev/null", "-e", std::string("inject=") + point});
    EXPECT_EQ(run.status, 128 + SIGKILL);
    // Killed with a new set begun, and the old one still in place.
    EXPECT_GE(std::distance(fs::directory_iterator(www + ".pages"), fs::directory_iterator()), 2);
    EXPECT_EQ(LinkTarget(www), "www.pages/1");
    EXPECT_EQ(ReadFileBytes(www + "/area-0001.html"), before);
  }
  // A disk that fails to write the pages: said, and the old set stays.
  CronRun run = Cron(board, {"html", www}, {"strace", "-f", "-o", "/dev/null", "-e", "inject=syncfs:error=EIO"});
  EXPECT_EQ(run.status, 74);
  EXPECT_NE(run.standardError.find("Ein-/Ausgabefehler des Datenträgers; die alten Seiten bleiben\n"),
            std::string::npos)
      << run.standardError;
  EXPECT_EQ(LinkTarget(www), "www.pages/1");
  run = Cron(board, {"html", www});
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_NE(ReadFileBytes(www + "/area-0001.html").find("anders"), std::string::npos);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(www + ".pages")) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left.size(), 3u);  // the mark, the set in use and the one it replaced
}
