#include "screen/form_editor.h"

#include <algorithm>
#include <optional>

#include "dos/dos_text.h"
#include "screen/list_position.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "terminal/dos_keys.h"

namespace {

constexpr int kFormStatusText = 3;

// What one call of the editor works on.
struct FormEdit {
  std::vector<std::string>& values;
  const std::vector<FormField>& fields;  // index 0 is field 1
  int n = 0;
  int current = 1;
  bool insert = false;

  std::string& Value(int k) { return values[static_cast<std::size_t>(k)]; }
  const std::string& Value(int k) const { return values[static_cast<std::size_t>(k)]; }

  const FormField& Field() const { return fields[current - 1]; }
  int First() const { return Field().column; }
  int Last() const { return Field().column + Field().width - 1; }
};

void SetShape(bool insert) {
  if (insert)
    SetCursorShape(0, 15);
  else
    SetCursorShape(5, 15);
}

void WriteAt(int row, int column, const std::string& text) {
  MoveCursor(row, column);
  PutText(text);
}

void DrawFields(const FormEdit& form) {
  SetCursorVisible(0);
  SetColour(0, 7);
  for (int k = 1; k <= form.n; ++k) {
    const FormField& f = form.fields[k - 1];
    WriteAt(f.row, f.column, PadOrCut(form.Value(k), f.width));
  }
}

// Marks the current field and puts the cursor on its first column; the colours
// 15 on 1 stay set so that everything typed into the field shows in them.
void Highlight(FormEdit& form) {
  SetCursorVisible(1);
  if (form.current > form.n) form.current = 1;
  if (form.current < 1) form.current = form.n;
  SetColour(15, 1);
  WriteAt(form.Field().row, form.First(), PadOrCut(form.Value(form.current), form.Field().width));
  MoveCursor(form.Field().row, form.First());
  SetShape(form.insert);
}

// Reads the field back from the screen into the table and draws it unmarked.
void StoreAndRedraw(FormEdit& form) {
  SetCursorVisible(0);
  const FormField& f = form.Field();
  std::string text;
  for (int column = f.column; column < f.column + f.width; ++column)
    text.push_back(static_cast<char>(CharAt(f.row, column)));
  form.Value(form.current) = text;
  SetColour(0, 7);
  WriteAt(f.row, f.column, text);
}

void PutCell(int row, int column, int ch) {
  MoveCursor(row, column);
  PutText(std::string(1, static_cast<char>(ch)));
}

// Cells first..last of row take the characters of the cells one to the right;
// a blank fills the last.
void ShiftLeft(int row, int first, int last) {
  for (int column = first; column < last; ++column) PutCell(row, column, CharAt(row, column + 1));
  PutCell(row, last, ' ');
}

void ShiftRight(int row, int first, int last) {
  for (int column = last; column > first; --column) PutCell(row, column, CharAt(row, column - 1));
}

int FindBlankLeft(int row, int from, int downTo) {
  for (int column = from; column >= downTo; --column)
    if (CharAt(row, column) == ' ') return column;
  return 0;
}

int FindBlankRight(int row, int from, int upTo) {
  for (int column = from; column <= upTo && column <= 80; ++column)
    if (CharAt(row, column) == ' ') return column;
  return 0;
}

// Leaves the field for another one the way a list moves its bar: the fields are
// a list shown whole, so Up and Down wrap around.
void MoveToField(FormEdit& form, int scanCode) {
  StoreAndRedraw(form);
  ListPosition fields = WholeList(form.n, form.current);
  MoveInList(fields, scanCode, form.n, form.n);
  form.current = static_cast<int>(fields.cursor);
  Highlight(form);
}

// Where the cursor stood when the key came.
struct Cell {
  int row;
  int column;
};

// Esc, Tab, Return, Backspace and typed characters; the status when the key ends the form.
std::optional<int> HandleCharacter(FormEdit& form, const std::string& key, Cell at) {
  if (key == kKeyEsc || key == kKeyTab) {
    StoreAndRedraw(form);
    SetCursorVisible(1);
    return key == kKeyEsc ? kFormEscape : kFormTabOrNotStored;
  }
  if (key == kKeyReturn) {
    MoveToField(form, scan::kDown);
  } else if (key == kKeyBackspace) {
    if (at.column > form.First()) {
      ShiftLeft(at.row, at.column - 1, form.Last());
      MoveCursor(at.row, at.column - 1);
    } else {
      Beep();
    }
  } else {
    const unsigned char ch = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
    if (form.insert) ShiftRight(at.row, at.column, form.Last());
    PutCell(at.row, at.column, ch);
    MoveCursor(at.row, at.column + 1 > form.Last() ? form.First() : at.column + 1);
  }
  return std::nullopt;
}

// The extended keys that stay inside the current field: cursor moves and edits.
void EditInField(FormEdit& form, int code, Cell at) {
  const int row = at.row;
  const int column = at.column;
  switch (code) {
    case scan::kLeft:
      if (column > form.First())
        MoveCursor(row, column - 1);
      else
        Beep();
      break;
    case scan::kRight:
      if (column < form.Last())
        MoveCursor(row, column + 1);
      else
        Beep();
      break;
    case scan::kCtrlHome: MoveCursor(row, form.First()); break;
    case scan::kCtrlEnd: MoveCursor(row, form.Last()); break;
    case scan::kCtrlLeft:
      if (int z = FindBlankLeft(row, column - 1, form.First())) MoveCursor(row, z);
      break;
    case scan::kCtrlRight:
      if (int z = FindBlankRight(row, column, form.Last() + 1)) MoveCursor(row, std::min(z + 1, form.Last()));
      break;
    case scan::kDel:
      ShiftLeft(row, column, form.Last());
      MoveCursor(row, column);
      break;
    case scan::kIns:
      form.insert = !form.insert;
      SetShape(form.insert);
      break;
    case scan::kAltZ:
      // The table still holds the field as it was when it was last stored.
      WriteAt(row, form.First(), PadOrCut(form.Value(form.current), form.Field().width));
      MoveCursor(row, column);
      break;
    default: Beep(); break;
  }
}

// An extended key; the status when it ends the form (F10 runs the commit).
std::optional<int> HandleExtendedKey(FormEdit& form, int code, Cell at, const FormCommit& commit) {
  switch (code) {
    case scan::kDown:
    case scan::kUp:
    case scan::kHome:
    case scan::kEnd: MoveToField(form, code); break;
    case scan::kPgUp:
    case scan::kPgDn:
      StoreAndRedraw(form);
      DrawFields(form);
      Highlight(form);
      break;
    case scan::kF10:
      StoreAndRedraw(form);
      SetCursorVisible(0);
      return commit ? commit(form.values, form.n) : kFormCommitted;
    default: EditInField(form, code, at); break;
  }
  return std::nullopt;
}

}  // namespace

int EditForm(Form& form) {
  ShowStatusLine(kFormStatusText);
  // Every field has its value, and readers of the table stay inside it.
  if (form.values.size() < form.fields.size() + 1) form.values.resize(form.fields.size() + 1);
  FormEdit edit{form.values, form.fields, static_cast<int>(form.fields.size())};
  DrawFields(edit);
  Highlight(edit);

  for (;;) {
    const std::string key = GetKey();
    const Cell at{CursorRow(), CursorColumn()};
    const std::optional<int> end =
        IsExtendedKey(key) ? HandleExtendedKey(edit, ScanCodeOf(key), at, form.commit) : HandleCharacter(edit, key, at);
    if (end) return *end;
  }
}
