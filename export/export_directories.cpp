#include "export/export_directories.h"

// Placeholder until the feature is built: the menu choice comes straight back.
void ExportDirectories(const std::string&) {}
