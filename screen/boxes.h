// Message and question boxes, the main screen and the exit screen.
#pragma once

#include <string>

// Kinds: 1 key or 5 seconds, 2 [J/N] (N 2, J 3), 3 " Weiter mit Taste... ",
// 4 and 6 no wait, 5 [J/N/Esc] (Esc 4). answer is written by kinds 2 and 5 only.
void MessageBox(int kind, int& answer, const std::string& line1, const std::string& line2,
                const std::string& line3);
// For kinds whose answer nobody reads.
void MessageBox(int kind, const std::string& line1, const std::string& line2, const std::string& line3);
// Asks a kind 2 question; true for J.
bool AskYesNo(const std::string& line1, const std::string& line2, const std::string& line3);

void DrawMainScreen();
[[noreturn]] void ExitScreen();
