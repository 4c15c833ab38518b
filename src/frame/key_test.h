// davazad --keytest: shows the DOS value of every key pressed until Esc twice.
#pragma once

void RunKeyTest();

// The line the key test shows for one key value, e.g. "NUL 72  (Up)" or "65 'A'",
// or for input that stands for no key "unbekannt: 1b 5b 39 39 7e  (ESC [ 9 9 ~)".
#include <string>
std::string DescribeKey(const std::string& key);
