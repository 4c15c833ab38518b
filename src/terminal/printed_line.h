// The lines the program prints on standard output and standard error, made fit
// for the terminal or file they go to. Board data and host names can hold any
// byte: an ESC in a file list must not set the terminal's title or clear its
// screen, a LF must not split a report line. And a locale without UTF-8 gets the
// letters it can show, the rest as the screen writes them out ("Zurueck").
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The UTF-8 line for a place whose character set is charset (as nl_langinfo
// names it): control characters (C0 but the tab, DEL, C1) shown as cat -v shows
// them ("^[", "^?", "M-^["), blanks at the end dropped, and in a set other than UTF-8 each
// character the set lacks as the screen shows it (German letters as two, other
// letters without their accents, box drawing as ASCII, else "?").
std::string PrintedLine(std::string_view utf8, const std::string& charset);

// Writes PrintedLine and a line end to the stream (stdout or stderr).
void PrintLine(std::FILE* stream, std::string_view utf8, const std::string& charset);
// Each line of a text (lines ended by "\n") printed so.
void PrintLines(std::FILE* stream, std::string_view utf8, const std::string& charset);
