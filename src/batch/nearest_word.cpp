#include "batch/nearest_word.h"

#include <algorithm>

#include "dos/dos_text.h"

namespace {

// Edit distance with swaps of neighbours (optimal string alignment).
std::size_t Distance(const std::string& a, const std::string& b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

}  // namespace

std::vector<std::string> NearestWords(const std::string& word, const std::vector<std::string>& candidates) {
  const std::string typed = UpperAscii(word);
  std::vector<std::string> begun;
  for (const std::string& candidate : candidates)
    if (typed.size() >= 2 + (typed.starts_with("--") ? 2 : 0) && UpperAscii(candidate).starts_with(typed))
      begun.push_back(candidate);
  if (!begun.empty()) return begun;
  std::vector<std::string> nearest;
  std::size_t best = std::min<std::size_t>(2, typed.empty() ? 0 : typed.size() - 1);
  for (const std::string& candidate : candidates) {
    const std::size_t distance = Distance(typed, UpperAscii(candidate));
    if (distance > best) continue;
    if (distance < best) nearest.clear();
    best = distance;
    nearest.push_back(candidate);
  }
  return nearest;
}

std::string DidYouMean(const std::string& word, const std::vector<std::string>& candidates) {
  const std::vector<std::string> nearest = NearestWords(word, candidates);
  if (nearest.empty()) return "";
  std::string text = "; meinten Sie ";
  for (std::size_t i = 0; i < nearest.size(); ++i)
    text += (i == 0 ? "" : i + 1 == nearest.size() ? " oder " : ", ") + nearest[i];
  return text + "?";
}
