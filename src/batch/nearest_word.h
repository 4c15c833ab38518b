// The words a mistyped one may have meant: for "davazad chek" the line
// "meinten Sie check?" instead of a start of the full-screen program.
#pragma once

#include <string>
#include <vector>

// The candidates closest to word (ignoring case): those it begins (at least two
// letters), else those at the least edit distance (a letter left out, added,
// changed or two swapped) when that is at most 2 and less than word's length.
// In the candidates' order; empty when none is close.
std::vector<std::string> NearestWords(const std::string& word, const std::vector<std::string>& candidates);

// "; meinten Sie check?" or "; meinten Sie stats oder stati?", "" when none is close.
std::string DidYouMean(const std::string& word, const std::vector<std::string>& candidates);
