// fuzz_make_corpus DIR: writes a small seed corpus for every fuzz target into
// DIR/NAME/, made with the fixture writer that the tests and the demo board use.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/fixture/records.h"

namespace {

using namespace fixture;

// The separator is the one InputPart splits at. It stands only between parts, so {"a", "", "b"}
// keeps an empty part in the middle and "b" stays at index 2.
std::string Join(const std::vector<std::string>& parts) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) joined += (i ? "\n--\n" : "") + parts[i];
  return joined;
}

std::string FileAreas() {
  return Concat({FileAreaRecord({"Spiele", "C:\\BBS\\SPIELE\\FILE.BBS", "C:\\BBS\\SPIELE\\", 2}), FileAreaRecord({}),
                 FileAreaRecord({"  anwendungen", "C:\\A\\FILE.BBS", "C:\\A\\", 1, Pad::Blank}),
                 FileAreaRecord({"Zeta", "C:\\Z\\FILES.BBS extra", "C:\\Z", 1})});
}

// The third area has no name: the sort target expects such an area to be dropped unless it lies
// within the Hudson areas.
std::string MessageAreas() {
  return Concat({MessageAreaRecord({1, "Hudson Eins", 0}), MessageAreaRecord({2, "zweite", 1}),
                 MessageAreaRecord({3, "", 0}), MessageAreaRecord({4, "Allgemein", 1, Pad::Blank})});
}

// Caller records with day byte 0: the statistics target dates them today.
std::string Calls() {
  // The other two calls start as copies of this one, so its fields must be set before they are
  // made. The night call runs from 23:50 to 00:10, across midnight, and the third has a day of its
  // own, which the statistics target leaves alone.
  Call morning;
  morning.day = 0, morning.loginHour = 8, morning.logoutHour = 8, morning.logoutMinute = 30;
  morning.name = "Anna Anrufer", morning.location = "Bonn", morning.lastColumnNumber = 28800;
  Call night = morning;
  night.loginHour = 23, night.loginMinute = 50, night.logoutHour = 0, night.logoutMinute = 10;
  Call yesterday = morning;
  yesterday.day = 4, yesterday.month = 3;
  return Concat({CallRecord(yesterday), CallRecord(morning), CallRecord(night)});
}

std::map<std::string, std::vector<std::string>> Seeds() {
  const std::string list =
      CrLfLines({FileLine("SPIEL.ZIP", "Ein Spiel"), PlusLine("zweite Zeile"), IndentedLine("| eingerueckt", 6), "",
                 FileLine("LANG.ARJ", std::string(200, 'x'))});
  return {
      {"area_table_fuzz", {FileAreas(), FileAreas().substr(0, 400)}},
      {"export_fuzz", {FileAreas()}},
      {"file_area_sort_fuzz", {FileAreas()}},
      {"message_area_sort_fuzz", {"\x03" + MessageAreas(), std::string(1, '\x01') + MessageAreas()}},
      {"statistics_fuzz",
       {Join({Calls(), Concat({UserRecord("a"), UserRecord("b")}),
              ChargeRecord({1.5, 12.25, 1234.5, 17, DateText(Today())}), TimeLogRecord(1234)})}},
      {"file_list_fuzz", {list, list.substr(0, list.size() - 5) + "\x1a" + "dahinter", std::string("a\rb\nc\0d", 8)}},
      {"description_fuzz",
       {CrLfLines({"Ein Spiel", "fuer zwei"}),
        "Zeile\nmit LF\r\nund CR\rEnde\x1a"
        "x"}},
      {"settings_fuzz",
       {SettingsText({"F:\\", "C:\\DAVAZAD\\BOXINFO.TXT", "10", "C:\\DAVAZAD\\ZEIGEN", "C:\\DAVAZAD\\EDITOR"}),
        SettingsText({"", "", " -2.5", "", ""}) + "ZEP=C:\\PROG\nPB=C:\\PB\n"}},
      {"key_script_fuzz", {"fa<dump>j<Return><wait 0.5><Esc><F10><S-F9><A-z><lt>\xc3\xa4x\n"}},
      {"key_decoder_fuzz",
       {"\x02"
        "ab\x1b[A\x1b[1;5D\x1bOP\x1b\x1b\xc3\xa4\xe2\x82\xac\x1bx",
        "\x01\x1b[[A\x1b[25~"}},
      {"utf8_fuzz",
       {"Zur\xc3\xbc"
        "ck \xe2\x96\x91\xe2\x8c\x82",
        "\x84\x94\x81\xe1"}},
      {"dos_names_fuzz", {Join({"BBS\\..\\..\\FILE.BBS", "long file name.text", "grüße.txt", "LONGFI~1.TEX"})}},
      {"command_split_fuzz", {"arj e C:\\IN\\X.ARJ C:\\DAVAZAD\\ file_id.diz >nul", "dir>>C:\\LOG.TXT", "a > b"}},
      {"drive_map_fuzz", {"C=/srv/bbs;F=/media/cdrom", "c=/; d=/tmp;", "C=relative"}},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  // Seeds are numbered from 1 within each target, as in DIR/utf8_fuzz/seed-1 and seed-2.
  for (const auto& [target, seeds] : Seeds())
    for (std::size_t i = 0; i < seeds.size(); ++i)
      WriteFile(std::filesystem::path(argv[1]) / target / ("seed-" + std::to_string(i + 1)), seeds[i]);
  return 0;
}
