// davazad --keytest: shows the DOS value of every key pressed until Esc twice.
#pragma once

void RunKeyTest();

// The line the key test shows for one key value, e.g. "NUL 72  (Up)" or "65 'A'".
#include <string>
std::string DescribeKey(const std::string& key);
