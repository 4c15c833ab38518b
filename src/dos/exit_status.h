// The exit statuses of the program, one meaning each and the same for the
// full-screen program, the headless mode and every command, so that cron, systemd
// and scripts can tell a finding from a busy board and both from a failure.
// They follow Unix habits: 0 for success, 1 for findings (as diff has it), 2 for
// a bad command line, and the sysexits values for a failed read or write
// (EX_IOERR) and for a board that another run holds (EX_TEMPFAIL: try later).
#pragma once

namespace exit_status {
inline constexpr int kDone = 0;          // the work is done, nothing to report
inline constexpr int kFindings = 1;      // done, and the output names what needs a look
inline constexpr int kUsage = 2;         // bad command line, board profile or environment
inline constexpr int kScriptUsedUp = 3;  // headless: the key script ended before the program
inline constexpr int kFailure = 74;      // something could not be read, written or run
inline constexpr int kBusy = 75;         // another run works on the board; nothing was done

// The status of work that had both outcomes: a failure outweighs findings, and
// findings outweigh nothing to report.
constexpr int Worse(int a, int b) {
  auto rank = [](int status) { return status == kFailure ? 2 : status == kFindings ? 1 : 0; };
  return rank(a) >= rank(b) ? a : b;
}
}  // namespace exit_status
