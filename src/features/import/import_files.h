// Import of files from a data carrier into a file area.
#pragma once

#include <string>

struct DosWorld;

void ImportFiles(DosWorld& dos, std::string& path);
