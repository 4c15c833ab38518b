// Storing an imported file with its description (the commit of the import form).
#pragma once

#include <string>
#include <vector>

// Copies file into downloadDirectory and appends it with the description lines
// lines[1] to lines[n] (index 0 unused, as in the form value table) to the file
// list fileListPath. Returns 4 when stored, 2 when not.
int SaveImport(std::string& file, const std::string& downloadDirectory, const std::string& fileListPath,
               std::vector<std::string>& lines, int n);
