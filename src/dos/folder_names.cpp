#include "dos/folder_names.h"

#include <utility>

#include "dos/cp437.h"
#include "dos/dos_host.h"
#include "dos/dos_text.h"

bool FolderNames::Read(DosWorld& dos, const std::string& dosDirectory) {
  auto parsed = dos_host::Parse(dos, dosDirectory);
  if (!parsed) return false;
  host_ = dos_host::Resolve(dos, *parsed);
  while (host_.size() > 1 && host_.back() == '/') host_.pop_back();
  int error = 0;
  names_ = dos_host::HostNamesOf(host_, &error);
  if (error) return false;
  exact_.clear();
  folded_.clear();
  for (const std::string& name : names_) {
    exact_.insert(name);
    folded_.insert(UpperAscii(name));
  }
  NameAll();
  return true;
}

void FolderNames::NameAll() {
  dosNames_.clear();
  for (auto& entry : dos_host::WithDosNamesOf(names_)) dosNames_.insert(std::move(entry.dosName));
  aliasesMoved_ = false;
}

bool FolderNames::Holds(const std::string& dosName) {
  const std::string exact = cp437::ToUtf8(dosName);
  if (exact_.count(exact) || folded_.count(UpperAscii(exact))) return true;
  const std::string wanted = dos_host::DosCapitals(dosName);
  // Only aliases move when a long name comes in, and every alias has a "~".
  if (aliasesMoved_ && wanted.find('~') != std::string::npos) NameAll();
  return dosNames_.count(wanted) > 0;
}

std::string FolderNames::HostPathOf(const std::string& dosName) const {
  return dos_host::Join(host_, cp437::ToUtf8(dosName));
}

void FolderNames::Add(const std::string& dosName) {
  const std::string name = cp437::ToUtf8(dosName);
  if (!exact_.insert(name).second) return;
  names_.push_back(name);
  const bool foldsAlike = !folded_.insert(UpperAscii(name)).second;
  // A short name whose capitals no entry shows yet shows as its capitals and
  // moves no alias; any other name may.
  const std::string capitals = dos_host::DosCapitals(dosName);
  if (dos_host::IsShortName(name) && !foldsAlike && !dosNames_.count(capitals))
    dosNames_.insert(capitals);
  else
    aliasesMoved_ = true;
}
