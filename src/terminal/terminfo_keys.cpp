#include "terminal/terminfo_keys.h"

#include <curses.h>
#include <term.h>

std::vector<KeySequence> TerminfoKeys(const std::string& term, KeyFamily family) {
  // setupterm makes the entry the current terminal; the one before (a running
  // screen's, or none) is put back afterwards.
  TERMINAL* previous = cur_term;
  int status = 0;
  if (setupterm(term.c_str(), -1, &status) != OK) return {};
  TERMINAL* entry = cur_term;
  std::vector<KeySequence> keys;
  for (const KeyCapability& cap : KeyCapabilitiesFor(family)) {
    const char* bytes = tigetstr(cap.name.c_str());
    if (bytes == nullptr || bytes == reinterpret_cast<char*>(-1)) continue;
    // Only escape sequences: a single byte (kbs as ^H) is a key of its own already.
    if (bytes[0] != '\x1b' || bytes[1] == '\0') continue;
    keys.push_back({bytes, cap.key});
  }
  if (entry != previous) {
    set_curterm(previous);
    del_curterm(entry);
  }
  return keys;
}

std::vector<KeySequence> KeyMapForTerm(const std::string& term) {
  KeyFamily family = KeyFamilyOfTerm(term);
  std::vector<KeySequence> map = KeyMapFor(family);
  TeachKeys(map, TerminfoKeys(term, family));
  return map;
}
