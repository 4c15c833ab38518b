// Descriptions taken from the archive being imported: the archiver extracts
// file_id.diz and desc.sdi into the program directory, and when one arrives its
// lines become the description and the import save runs at once.
#pragma once

#include <string>
#include <vector>

struct DosWorld;

inline constexpr int kMaxDescriptionLines = 30;

// Deletes leftover description files in the program directory (made writable first).
void RemoveDescriptionFiles(DosWorld& dos, const std::string& programDir);

// The archive kind of file for the archiver wrappers: "arj", "zip" or "lzh" for
// the first of ".ARJ", ".ZIP", ".LZH" found anywhere in the upper-cased path (in
// that order); "" for other files.
std::string ArchiveKindOf(const std::string& file);

// Reads a description file (a DOS path) into values[1] to values[n] as
// ReadExtractedDescription does; -1 when there is no such file.
int ReadDescriptionFile(DosWorld& dos, const std::string& path, std::vector<std::string>& values);
// The same for a file known to be there.
int ReadFoundDescriptionFile(DosWorld& dos, const std::string& path, std::vector<std::string>& values);

// Runs the extraction for the archive kind of file: the first of ".ARJ", ".ZIP",
// ".LZH" found anywhere in the upper-cased path. Other files: nothing.
void ExtractDescription(DosWorld& dos, const std::string& file, const std::string& programDir);

// Reads the extracted description (file_id.diz before desc.sdi) into values[1]
// to values[n] (values made to hold 30 lines, all empty first); returns n, or -1
// when neither file is there.
int ReadExtractedDescription(DosWorld& dos, const std::string& programDir, std::vector<std::string>& values);

// Looks for the extracted description (file_id.diz before desc.sdi). When there is
// one, it is read (at most 30 lines, each cut to the file list's line width), shown
// in the description window and stored at once through the import's commit, without
// the form; outcome is then the commit's result (2 or 4) and the result is true.
// False: nothing found.
bool TakeDescription(DosWorld& dos, std::string& file, const std::string& programDir,
                     const std::string& downloadDirectory, const std::string& fileListPath, int& outcome);
