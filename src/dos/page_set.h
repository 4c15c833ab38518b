// A set of files published as a whole, such as the web pages of the file areas:
// OUTDIR is a symbolic link to the set in use, which lies in the folder
// OUTDIR.pages beside it (OUTDIR.pages/1, /2, ...). A new set is written into a
// fresh folder there, flushed, and put in place by renaming a new link over
// OUTDIR, so that a reader of OUTDIR always sees one whole set: the old one or the
// new one. A file the new set holds unchanged is a second link to the old one's,
// so it is not written again. The pages are flushed together, by one flush of
// their file system, before the link is renamed. The set replaced stays until the next run, for
// readers still in it; that run removes it and whatever a run cut short left.
// OUTDIR.pages holds the file .davazad-pages that marks it as the program's own;
// a folder of that name without it is never touched.
// Works on host paths: OUTDIR belongs to the web server, not to the board.
#pragma once

#include <optional>
#include <string>

class PageSet {
 public:
  PageSet() = default;
  PageSet(const PageSet&) = delete;
  PageSet& operator=(const PageSet&) = delete;
  // A set begun and not published is removed.
  ~PageSet();

  // Starts a new set for outDir: missing, or a link made by an earlier run. The
  // reason (German) when outDir is something else (in the way) or the folder
  // cannot be made.
  struct Refusal {
    std::string text;
    bool inTheWay = false;
  };
  std::optional<Refusal> Begin(const std::string& outDir);
  // The bytes of name in the set in use; nullopt when it has none.
  std::optional<std::string> Previous(const std::string& name) const;
  // name in the new set: the old set's file when it holds these bytes, else written.
  // The reason when it cannot be.
  std::optional<std::string> Put(const std::string& name, const std::string& bytes);
  // Flushes the new set and puts it in place; the reason when that fails (the old
  // set then stays in place).
  std::optional<std::string> Publish();
  // The files the new set took over from the old one without writing them.
  int Kept() const { return kept_; }
  int Written() const { return written_; }
  // The folder of the new set.
  const std::string& Folder() const { return folder_; }

 private:
  void Abandon();
  std::string outDir_;
  std::string sets_;     // OUTDIR.pages
  std::string current_;  // the set in use ("" when none)
  std::string folder_;   // the new set
  int newFd_ = -1;
  bool published_ = false;
  int kept_ = 0;
  int written_ = 0;
};
