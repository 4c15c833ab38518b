// Must not compile: the arrow has no code page 437 byte.
#include "dos/cp437.h"

int main() { return static_cast<int>(("Weiter \u21D2"_dos).size()); }
