#include "batch/html_pages.h"

#include "batch/report_text.h"
#include "dos/cp437.h"
#include "dos/dos_folder_files.h"
#include "dos/dos_text.h"

namespace {

// Monospace for the descriptions with the box-drawing glyphs of DejaVu Sans Mono
// (Debian's default monospace font), lines as high as the font, so that box art
// joins up from line to line.
const char* kStyle =
    "body{font-family:sans-serif;margin:1em 2em}"
    "table{border-collapse:collapse}"
    "th,td{text-align:left;vertical-align:top;padding:.2em .8em .2em 0}"
    "td.size,th.size{text-align:right}"
    "pre{font-family:\"DejaVu Sans Mono\",monospace;line-height:normal;margin:0}";

std::string Head(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
         "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
}

std::string Figures(const AreaFigures& f) {
  return std::to_string(f.files) + (f.files == 1 ? " File, " : " Files, ") + std::to_string(f.bytes) + " Bytes" +
         (f.newest ? ", neueste vom " + GermanDate(*f.newest) : "");
}

}  // namespace

std::string HtmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (unsigned char b : text) {
    switch (b) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: cp437::AppendUtf8(out, cp437::kToUnicode[b]);
    }
  }
  return out;
}

std::string AreaPageName(int area) { return "area-" + LeadingZeros(area, 4) + ".html"; }

std::string IndexPage(const std::vector<IndexLine>& areas) {
  std::string page = Head("Dateibereiche") +
                     "<h1>Dateibereiche</h1>\n<table>\n<thead><tr><th>Nr.</th><th>Name</th>"
                     "<th class=\"size\">Files</th><th class=\"size\">Bytes</th><th>Neueste</th>"
                     "</tr></thead>\n<tbody>\n";
  for (const IndexLine& line : areas) {
    page += "<tr><td>" + std::to_string(line.area) + "</td><td><a href=\"" + AreaPageName(line.area) + "\">" +
            HtmlText(line.name) + "</a></td><td class=\"size\">" + std::to_string(line.figures.files) +
            "</td><td class=\"size\">" + std::to_string(line.figures.bytes) + "</td><td>" +
            (line.figures.newest ? GermanDate(*line.figures.newest) : "") + "</td></tr>\n";
  }
  return page + "</tbody>\n</table>\n</body>\n</html>\n";
}

std::string AreaPage(const AreaContents& area, const AreaFigures& figures) {
  const std::string name = HtmlText(area.name);
  std::string page = Head("Area " + std::to_string(area.number) + ": " + name) + "<h1>" + name +
                     "</h1>\n<p><a href=\"index.html\">Alle Dateibereiche</a> &middot; " + Figures(figures) + "</p>\n";
  if (area.state == AreaContents::State::kNoPaths)
    return page + "<p>Laufwerk/Pfad der file.bbs oder der Files dieser Area stimmt nicht.</p>\n</body>\n</html>\n";
  if (area.state == AreaContents::State::kListUnreadable)
    return page + "<p>Die Dateiliste dieser Area kann nicht gelesen werden.</p>\n</body>\n</html>\n";
  page +=
      "<table>\n<thead><tr><th>Name</th><th "
      "class=\"size\">Größe</th><th>Datum</th><th>Beschreibung</th></tr></thead>\n<tbody>\n";
  for (std::size_t e = 0; e < area.entries.size(); ++e) {
    const ListEntry& entry = area.entries[e];
    const FolderFile* file = area.FileOf(e);
    page += "<tr><td>" + HtmlText(entry.name) + "</td><td class=\"size\">" +
            (file ? std::to_string(file->size) : "fehlt") + "</td><td>" + (file ? GermanDate(file->time) : "") +
            "</td><td><pre>";
    const std::vector<std::string> lines = DescriptionLines(entry);
    for (std::size_t k = 0; k < lines.size(); ++k) page += (k ? "\n" : "") + HtmlText(lines[k]);
    page += "</pre></td></tr>\n";
  }
  return page + "</tbody>\n</table>\n</body>\n</html>\n";
}
