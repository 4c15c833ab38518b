// Packing the board's box-info file into an imported archive.
#pragma once

#include <string>

struct DosWorld;

// Asks whether the box-info file goes into the archive file (ending ARJ, ZIP or
// LZH) and packs it on J. Nothing when the box-info file is missing or the file
// is no archive.
void PackBoxInfo(DosWorld& dos, const std::string& file, const std::string& boxInfoFileName);

// The command line that packs the box-info file into the archive file; "" when
// the box-info file is missing or the file is no archive.
std::string BoxInfoCommand(DosWorld& dos, const std::string& file, const std::string& boxInfoFileName);
