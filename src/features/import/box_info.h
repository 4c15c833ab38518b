// Packing the board's box-info file into an imported archive. The archive is
// never packed where it lies: the archiver works on a private copy, the copy
// must still hold every member of the archive with its name, size and checksum,
// plus the box info, and pass the archiver's own test; only then does it replace
// the archive (flushed, renamed over it, while the archive is still the version
// that was copied). Otherwise the archive stays as it was and the cause is said.
#pragma once

#include <string>

struct DosWorld;

// Asks whether the box-info file goes into the archive file (ending ARJ, ZIP or
// LZH) and packs it on J; a packing that fails is a notice with its cause.
// Nothing when the box-info file is missing or the file is no archive.
void PackBoxInfo(DosWorld& dos, const std::string& file, const std::string& boxInfoFileName);

// The command line that packs the box-info file into the archive file; "" when
// the box-info file is missing or the file is no archive.
std::string BoxInfoCommand(DosWorld& dos, const std::string& file, const std::string& boxInfoFileName);

// How a packing ended: packed (or the box info was in the archive already), or
// the archive left as it was, for the cause (CP437, at most 39 characters).
struct PackOutcome {
  bool packed = false;
  std::string cause;
};
// Packs the box-info file into the archive (a DOS path) through a checked copy,
// without questions. The archive must be one BoxInfoCommand packs.
PackOutcome PackBoxInfoChecked(DosWorld& dos, const std::string& archive, const std::string& boxInfoFileName);
