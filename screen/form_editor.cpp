#include "screen/form_editor.h"

#include <algorithm>

#include "platform/dos_fs.h"
#include "platform/dos_keys.h"
#include "platform/dos_text.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "state/program_state.h"

namespace {

constexpr int kFormStatusText = 3;

// What one call of the editor works on.
struct FormEdit {
  int n = 0;
  int current = 1;
  bool insert = false;
  std::vector<FormField> fields;  // index 0 is field 1

  const FormField& Field() const { return fields[current - 1]; }
  int First() const { return Field().column; }
  int Last() const { return Field().column + Field().width - 1; }
};

std::string& Value(int k) { return State.FormValues[k]; }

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
    WriteAt(f.row, f.column, PadOrCut(Value(k), f.width));
  }
}

// Marks the current field and puts the cursor on its first column; the colours
// 15 on 1 stay set so that everything typed into the field shows in them.
void Highlight(FormEdit& form) {
  SetCursorVisible(1);
  if (form.current > form.n) form.current = 1;
  if (form.current < 1) form.current = form.n;
  SetColour(15, 1);
  WriteAt(form.Field().row, form.First(), PadOrCut(Value(form.current), form.Field().width));
  MoveCursor(form.Field().row, form.First());
  SetShape(form.insert);
}

// Reads the field back from the screen into the table and draws it unmarked.
void StoreAndRedraw(const FormEdit& form) {
  SetCursorVisible(0);
  const FormField& f = form.Field();
  std::string text;
  for (int column = f.column; column < f.column + f.width; ++column)
    text.push_back(static_cast<char>(CharAt(f.row, column)));
  Value(form.current) = text;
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

void LoadConfigFile(int n) {
  std::string path = State.ProgramDir + kConfigFileName;
  if (!FileExists(path)) return;
  LineReader reader;
  if (!reader.Open(path, LineReader::LineEnds::kCarriageReturnOrLineFeed)) return;
  std::string line;
  // Lines beyond the form's fields have no place in the table and are skipped.
  for (int k = 1; reader.Next(line); ++k) {
    if (k <= n) Value(k) = line;
    NormaliseCopyPathField(Value(1));
  }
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

}  // namespace

std::vector<FormField> FieldListEntries(int list) {
  if (list == kSetupFieldList) return {{5, 33, 30}, {6, 33, 42}, {7, 33, 3}, {8, 33, 42}, {9, 33, 42}};
  std::vector<FormField> fields;
  for (int k = 1; k <= 7; ++k) fields.push_back({11 + k, 19, 40});
  return fields;
}

void NormaliseCopyPathField(std::string& value) {
  std::string cleaned = CleanText(value);
  if (cleaned.empty() || cleaned.back() != '\\') value = cleaned + "\\";
}

void EditForm(int n, int /*form: only form 1 exists*/, int& field, int& status, const FormCommit& commit) {
  if (status == kFormRunImportAtOnce) {
    status = commit ? commit(n) : kFormCommitted;
    return;
  }

  ShowStatusLine(kFormStatusText);
  // Emptied to n fields; the table keeps room for the seven lines that the
  // settings reader fills, so readers of fixed indices stay inside it.
  State.FormValues.assign(std::max(n + 1, 8), std::string());
  State.FormFieldCount = n;
  if (State.FormMode == kSetupFormMode) LoadConfigFile(n);

  FormEdit form;
  form.fields = FieldListEntries(State.FormFieldList);
  // Only fields that have a place on the screen can be edited.
  n = std::min<int>(n, static_cast<int>(form.fields.size()));
  form.fields.resize(n);
  form.n = n;
  form.current = field;

  DrawFields(form);
  Highlight(form);

  for (;;) {
    std::string key = GetKey();
    const int row = CursorRow();
    const int column = CursorColumn();
    const std::string storedImage = PadOrCut(Value(form.current), form.Field().width);
    field = form.current;

    if (!IsExtendedKey(key)) {
      const unsigned char ch = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
      if (key == kKeyEsc || key == kKeyTab) {
        StoreAndRedraw(form);
        SetCursorVisible(1);
        status = key == kKeyEsc ? kFormEscape : kFormTabOrNotStored;
        return;
      }
      if (key == kKeyReturn) {
        StoreAndRedraw(form);
        ++form.current;
        Highlight(form);
      } else if (key == kKeyBackspace) {
        if (column > form.First()) {
          ShiftLeft(row, column - 1, form.Last());
          MoveCursor(row, column - 1);
        } else {
          Beep();
        }
      } else {
        if (form.insert) ShiftRight(row, column, form.Last());
        PutCell(row, column, ch);
        MoveCursor(row, column + 1 > form.Last() ? form.First() : column + 1);
      }
      field = form.current;
      continue;
    }

    switch (ScanCodeOf(key)) {
      case scan::kDown:
        StoreAndRedraw(form);
        ++form.current;
        Highlight(form);
        break;
      case scan::kUp:
        StoreAndRedraw(form);
        --form.current;
        Highlight(form);
        break;
      case scan::kHome:
        StoreAndRedraw(form);
        form.current = 1;
        Highlight(form);
        break;
      case scan::kEnd:
        StoreAndRedraw(form);
        form.current = n;
        Highlight(form);
        break;
      case scan::kPgUp:
      case scan::kPgDn:
        StoreAndRedraw(form);
        DrawFields(form);
        Highlight(form);
        break;
      case scan::kF10:
        StoreAndRedraw(form);
        SetCursorVisible(0);
        status = commit ? commit(n) : kFormCommitted;
        return;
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
      case scan::kCtrlHome:
        MoveCursor(row, form.First());
        break;
      case scan::kCtrlEnd:
        MoveCursor(row, form.Last());
        break;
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
        WriteAt(row, form.First(), storedImage);
        MoveCursor(row, column);
        break;
      default:
        Beep();
        break;
    }
    field = form.current;
  }
}
