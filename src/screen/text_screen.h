// The screen and keyboard layer: positioned output in colours, the cursor, keys,
// reading back and saving screen areas byte by byte, sounds and the clock.
// Rows 1-25 and columns 1-80 count from 1; colours are the PC numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/cell_screen.h"
#include "terminal/console.h"

void SetColour(int foreground, int background);
void SetBackground(int background);
void MoveCursor(int row, int column);
void MoveCursor(int row, int column, int visibility);
void MoveCursorToColumn(int column);
void SetCursorVisible(int visible);
void SetCursorShape(int firstLine, int lastLine);
void ClearScreen();
// Writes text (CP437) at the cursor; with lineEnd the cursor goes to column 1 of the
// next row. Writing the last cell of row 25 never scrolls.
void PutText(const std::string& text, bool lineEnd = false);
std::string ReadKey();
int CharAt(int row, int column);
int CursorRow();
int CursorColumn();
// Screen rows and rectangles saved from the one screen and put back.
void SaveScreenRows(int firstRow, int lastRow, ScreenArray& buffer);
void RestoreScreenRows(int firstRow, int lastRow, const ScreenArray& buffer);
int ScreenRectSize(int left, int right, int top, int bottom);
void SaveScreenRect(int left, int right, int top, int bottom, ScreenArray& array);
void RestoreScreenRect(int left, int right, int top, int bottom, const ScreenArray& array);
int ForegroundAt(int row, int column);
// Sets the attribute byte of a cell without touching its character (shadows).
void SetAttributeAt(int row, int column, int attribute);
void PrintCentered(const std::string& text, int row);
void WaitAnyKey();
void WaitKeyOrSeconds(double seconds);
// Waits for a key and returns it (the loops that "read keys until one arrives").
std::string GetKey();
// True when what is drawn now would be shown at once; long work that redraws a
// progress display uses it to draw only what can be seen (it draws the last state
// at its end in any case).
bool DisplayDue();
void PlayTones(const std::string& toneText);
void Beep();
double Clock();

// Upper-cases a one-character key value (a-z and the German umlauts stay CP437);
// extended keys are returned unchanged.
std::string UpperKey(const std::string& key);
