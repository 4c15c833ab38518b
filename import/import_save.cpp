#include "import/import_save.h"

// Placeholder until the import is built: nothing is stored.
int SaveImport(std::string&, const std::string&, const std::string&, std::vector<std::string>&, int) {
  return 2;
}
