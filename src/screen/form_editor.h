// The form editor: one-line fields on a screen the caller has drawn. The field
// being edited has no buffer of its own; its screen cells are the buffer, and the
// text is read back into the form value table (State.FormValues) when the field
// is left. F10 runs the commit of the form mode (State.FormMode).
#pragma once

#include <functional>
#include <string>
#include <vector>

struct DosWorld;

// Values of State.FormMode.
inline constexpr int kImportFormMode = 1;
inline constexpr int kSetupFormMode = 2;

// Values of State.FormFieldList.
inline constexpr int kImportFieldList = 1;
inline constexpr int kSetupFieldList = 2;

// Status values of EditForm.
inline constexpr int kFormRunImportAtOnce = -99;  // on entry
inline constexpr int kFormEscape = 1;
inline constexpr int kFormTabOrNotStored = 2;
inline constexpr int kFormCommitted = 4;

struct FormField {
  int row = 0;
  int column = 0;  // first column
  int width = 0;
};

// The entries of a built-in field list (kImportFieldList or kSetupFieldList).
std::vector<FormField> FieldListEntries(int list);

// What F10 commits, handed in by the form's owner: it gets the number of fields
// and returns the status EditForm ends with. Without one, F10 just commits.
using FormCommit = std::function<int(int n)>;

// Edits fields 1 to n of form 1 with the field list State.FormFieldList.
// field: current field (in-out, normally 1). status: in-out, see above; with
// kFormRunImportAtOnce on entry the commit runs at once, without editing.
void EditForm(DosWorld& dos, int n, int form, int& field, int& status, const FormCommit& commit);

// The copy-drive value of the setup made to end in a backslash: cleaned and "\"
// appended when the cleaned text lacks it; otherwise the value stays as stored.
void NormaliseCopyPathField(std::string& value);
