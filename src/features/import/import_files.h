// Import of files from a data carrier into a file area.
#pragma once

#include <string>

void ImportFiles(std::string& path);
