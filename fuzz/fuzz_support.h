// What the fuzz targets share: a private folder per process mapped as drive C:,
// input written to files in it, and failures that stop the run loudly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct DosWorld;

// The private folder of this process (made once with mkdtemp, removed at exit),
// mapped as drive C: of the process's DOS world, with the failure handler and a
// headless console installed.
const std::string& FuzzFolder();
// The DOS world of this process, as the program's main has one: C: is FuzzFolder.
DosWorld& FuzzWorld();
// Writes bytes to name inside the folder (host name) and returns its DOS path "C:\name".
std::string WriteFuzzFile(const std::string& name, std::string_view bytes);
// The bytes of name inside the folder (empty when it is not there).
std::string ReadFuzzFile(const std::string& name);
// Removes name from the folder if it is there.
void RemoveFuzzFile(const std::string& name);
// Installs a fresh headless console whose keys come from the key script.
void UseFuzzKeys(const std::string& script);

// Stops the run with a message (an oracle failed): libFuzzer keeps the input.
[[noreturn]] void FuzzCheckFailed(const char* what, const char* file, int line);
#define FUZZ_CHECK(condition) ((condition) ? (void)0 : FuzzCheckFailed(#condition, __FILE__, __LINE__))

// Splits the input into count parts at the separator "\n--\n" (missing parts empty).
std::string InputPart(std::string_view input, int index);
