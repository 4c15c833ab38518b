// F10 in the file list view: the list in the user's external editor.
// Private to features/areas/.
#pragma once

#include <string>

struct DosWorld;

// Runs the external editor (the setting, else $VISUAL or $EDITOR) on the file
// list and waits for it. A host program edits a copy in the user's locale, and
// the list takes its text back (every line ended by CR LF, as the readers of a
// list need) only when it changed and CP437 can hold it; a
// DOS program edits the CP437 list itself. Every refusal is a notice.
void RunExternalEditor(DosWorld& dos, const std::string& listPath, const std::string& editorSetting);
