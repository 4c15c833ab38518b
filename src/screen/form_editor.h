// The form editor: one-line fields on a screen the caller has drawn. The field
// being edited has no buffer of its own; its screen cells are the buffer, and the
// text is read back into the form's values when the field is left. F10 runs the
// form's commit.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Status values of EditForm.
inline constexpr int kFormEscape = 1;
inline constexpr int kFormTabOrNotStored = 2;
inline constexpr int kFormCommitted = 4;

struct FormField {
  int row = 0;
  int column = 0;  // first column
  int width = 0;
};

// What F10 commits, handed in by the form's owner: it gets the values and the
// number of fields and returns the status EditForm ends with.
using FormCommit = std::function<int(std::vector<std::string>& values, int n)>;

struct Form {
  std::vector<std::string> values;  // values[k] is field k (index 0 unused)
  std::vector<FormField> fields;    // field k lies at fields[k - 1]; one for each field
  FormCommit commit;                // without one, F10 just commits
};

// Edits the fields from field 1 on. Returns kFormEscape (Esc), kFormTabOrNotStored
// (Tab) or what the commit returned (F10); the values hold what was typed in every case.
int EditForm(Form& form);
