// The form for the five settings; it writes davazad.cfg.
#pragma once

#include <string>
#include <vector>

#include "features/setup/program_settings.h"
#include "screen/form_editor.h"

struct DosWorld;

// The setup's form: the values davazad.cfg in programDir holds (its first five
// lines, the copy drive made to end in a backslash; all empty without the file),
// the five fields, and F10 writing the file.
Form MakeSetupForm(DosWorld& dos, const std::string& programDir);

// Shows the setup and edits its form. Returns the values as they were left, also
// after Esc: they count for the rest of the run even when they were not saved.
std::vector<std::string> SetupForm(DosWorld& dos, const std::string& programDir);

// The copy-drive value of the setup made to end in a backslash: cleaned and "\"
// appended when the cleaned text lacks it; otherwise the value stays as stored.
void NormaliseCopyPathField(std::string& value);
