#include "features/areas/external_editor.h"

#include <cstdio>

#include "command/command.h"
#include "dos/cp437.h"
#include "dos/dos_file.h"
#include "dos/dos_identity.h"
#include "dos/dos_replacement.h"
#include "dos/dos_text.h"
#include "dos/dos_work.h"
#include "dos/locale_text.h"
#include "probo/file_list.h"
#include "screen/boxes.h"

namespace {

std::string ReadWholeFile(DosFile& file) {
  std::string bytes;
  char chunk[65536];
  while (std::size_t n = file.Read(chunk, sizeof chunk)) bytes.append(chunk, n);
  return bytes;
}

std::string LastName(const std::string& dosPath) {
  std::size_t cut = dosPath.find_last_of("\\/:");
  return cut == std::string::npos ? dosPath : dosPath.substr(cut + 1);
}

void MissingCharacterNotice(char32_t missing) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(missing));
  MessageBox(box_kind::kAnyKey, "Das Zeichen " + std::string(code) + " gibt es",
             "im DOS-Zeichensatz nicht:", "Die Liste bleibt unverändert."_dos);
}

// The edited copy's text replaces the list, unless someone else wrote the list
// meanwhile: their version stays.
void ReplaceList(DosWorld& dos, const std::string& listPath, const FileIdentity& readVersion,
                 const std::string& bytes) {
  ReplacementFile replacement;
  replacement.Open(dos, listPath);
  replacement.KeepUnchangedSince(readVersion);
  replacement.Write(bytes);
  if (!replacement.Commit() && replacement.Changed())
    MessageBox(box_kind::kAnyKey, "Die Liste wurde inzwischen", "anderweitig geändert:"_dos,
               "Die Änderung bleibt ungespeichert."_dos);
}

// A host editor gets the list in the user's locale, in a private copy.
void EditInLocale(DosWorld& dos, const std::string& command, const std::string& listPath) {
  DosFile list;
  list.Open(dos, listPath, DosFile::kRead);
  const FileIdentity readVersion = list.Identity();
  const std::string original = ReadWholeFile(list);
  list.Close();
  ConvertedText outgoing = Cp437ToLocale(original);
  if (!outgoing.text) {
    MissingCharacterNotice(outgoing.missing);
    return;
  }
  const std::string copyPath = WorkFilePath(dos, LastName(listPath));
  DosFile copy;
  copy.Open(dos, copyPath, DosFile::kWrite);
  copy.Write(*outgoing.text);
  copy.Close();

  RunCommandLine(dos, command + " " + copyPath);

  copy.Open(dos, copyPath, DosFile::kRead);
  const std::string edited = ReadWholeFile(copy);
  copy.Close();
  DeleteFile(dos, copyPath);
  ConvertedText incoming = LocaleToCp437(edited);
  if (!incoming.text) {
    MissingCharacterNotice(incoming.missing);
    return;
  }
  // An editor of this host may end the lines it wrote with LF alone.
  const std::string lines = WithListLineEnds(*incoming.text);
  if (lines != original) ReplaceList(dos, listPath, readVersion, lines);
}

}  // namespace

void RunExternalEditor(DosWorld& dos, const std::string& listPath, const std::string& editorSetting) {
  // A new version would leave the list's second name with the old one.
  if (LinkCount(dos, listPath) > 1) {
    MessageBox(box_kind::kAnyKey, "Die Liste hat einen zweiten", "Namen (Link) und wird nicht", "umgeschrieben."_dos);
    return;
  }
  const std::string command = editorSetting.empty() ? UserEditorCommand(dos) : editorSetting;
  switch (KindOfCommand(dos, command)) {
    case CommandKind::kHost: EditInLocale(dos, command, listPath); break;
    case CommandKind::kDos: RunCommandLine(dos, command + " " + listPath); break;
    case CommandKind::kNotFound:
      // What names an editor: the setting, the two variables (and Debian's editors).
      MessageBox(box_kind::kKeyOrFiveSeconds, "Kann den externen Editor", "nicht finden !",
                 "Setup (externer Editor), VISUAL, EDITOR");
      break;
  }
}
