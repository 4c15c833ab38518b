#include "areas/file_area_editor.h"

// Placeholder until the feature is built: the menu choice comes straight back.
void EditFileAreas(const std::string&, std::string&) {}
