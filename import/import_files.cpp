#include "import/import_files.h"

// Placeholder until the feature is built: the menu choice comes straight back.
void ImportFiles(std::string&) {}
