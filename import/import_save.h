// Storing an imported file with its description (the commit of the import form).
#pragma once

#include <string>
#include <vector>

// Copies file into downloadDirectory and appends it with the description lines
// lines[1] to lines[n] (index 0 unused, as in the form value table) to the file
// list fileListPath. Returns 4 when stored, 2 when not.
// The import form's commit: an empty file name commits nothing, otherwise the
// file is saved with the form's description lines.
int CommitImport(std::string& file, const std::string& downloadDirectory, const std::string& fileListPath,
                 int n);

int SaveImport(std::string& file, const std::string& downloadDirectory, const std::string& fileListPath,
               std::vector<std::string>& lines, int n);
