// Moving and deleting the files marked in the work copy: the editor's move and
// delete passes without their screens, so that the menu and the commands do the
// same thing to files and lists. Whoever runs a pass answers its question for
// each file and is told what became of it: the menu asks and shows its boxes, a
// command answers yes and prints a line.
#pragma once

#include <functional>
#include <string>

#include "probo/file_list.h"

struct DosWorld;

// The target area of a move.
struct PassTarget {
  std::string listPath;
  std::string directory;  // ends in "\"
};

// What a pass tells about one file or about the source list.
enum class PassEvent {
  kMoved,                 // the file and its lines are in the target area
  kDeleted,               // the file is gone, its lines go with the rewrite
  kDropped,               // the file was gone already; its lines go with the rewrite
  kNotInSource,           // the source folder does not hold the file; it stays listed
  kAlreadyInTarget,       // the target folder has a file of that name; nothing moved
  kDateFailed,            // the copy's date could not be set; nothing moved
  kCopyFailed,            // the copy could not be made; nothing moved
  kTargetListFailed,      // the target list could not be written; nothing moved
  kNotRemovable,          // the source cannot be removed: the move is taken back (undone) or not
  kNotDeletable,          // the file cannot be deleted; it stays listed
  kSourceChanged,         // the source list changed since it was read: nothing is moved or deleted
  kSourceNotReplaceable,  // the source list cannot be replaced (write tells why): nothing is moved or deleted
  kNotJournaled,          // the run's journal cannot be written: nothing (more) is moved or deleted
  kSourceLeftAlone,       // the rewrite of the source list was refused (write tells why); every file stays
  kSourceFailed,          // the source list could not be written; it is as it was, and every file stays
};

struct PassNotice {
  PassEvent event;
  std::string name;  // the file, for the events about one
  bool undone = false;
  ListWrite write = ListWrite::kWritten;
};

struct PassDialogue {
  std::function<bool(const std::string& name)> confirm;
  std::function<void(const PassNotice& notice)> tell;
  // false: confirm answers without asking anyone, so a delete pass may confirm
  // every file before it holds the first (and notes them all in one write).
  bool asksEachFile = true;
};

// Both passes change the source list only at their end, and a file goes from
// the source folder only with it: until the new list is in place it is held
// under an own name (dos/held_files.h), and the pass is an operation of the
// run's journal, so that a kill or power cut on the way is finished or undone by
// the next start. A list that cannot be replaced is found before anything moves;
// one that cannot be written at the end takes every file back. Each file is told
// as moved or deleted once its list is in place.

// Moves the files of the work copy's file lines marked "*" into the target, each
// with its later continuation lines marked "*", and rewrites the source list
// without what went. Marks afterwards: " " for what stayed, "!" for what went.
void MoveMarkedFiles(DosWorld& dos, const std::string& sourceListPath, const std::string& sourceDirectory,
                     const PassTarget& target, const PassDialogue& dialogue);

// Deletes the files of the work copy's file lines marked "#", rewrites the list
// without the "#" and "!" lines, and deletes the work copy.
void DeleteMarkedFiles(DosWorld& dos, const std::string& sourceListPath, const std::string& sourceDirectory,
                       const PassDialogue& dialogue);
