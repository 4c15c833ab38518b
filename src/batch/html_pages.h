// The web pages of the file areas: an index of the areas and a page per area with
// its files and their description lines. Board texts are CP437: every byte is drawn
// as the glyph the screen shows for it and escaped for HTML, and the descriptions
// stand in monospace blocks so that FILE_ID.DIZ art keeps its shape.
// Private to batch/.
#pragma once

#include <string>
#include <vector>

#include "probo/area_files.h"

// CP437 text as HTML: each byte as its glyph, < > & and quotes as entities.
std::string HtmlText(const std::string& cp437Text);

// The file name of an area's page: "area-0001.html".
std::string AreaPageName(int area);

// One line of the index.
struct IndexLine {
  int area = 0;
  std::string name;  // CP437
  AreaFigures figures;
};
std::string IndexPage(const std::vector<IndexLine>& areas);

// The page of an area. unusable: the record names no usable list or folder.
std::string AreaPage(const AreaContents& area, const AreaFigures& figures);
