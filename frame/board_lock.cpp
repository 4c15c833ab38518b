#include "frame/board_lock.h"

#include <cstdio>
#include <string>
#include <vector>

#include "frame/settings.h"
#include "platform/dos_fs.h"
#include "platform/instance_lock.h"
#include "platform/own_files.h"
#include "state/program_state.h"

namespace {

// With the board to itself, the program clears what killed runs left behind: in
// the program and Probo directories and wherever such a run noted it worked (the
// description files a killed import extracted among them).
void RemoveLeftoversOfGoneRuns() {
  std::vector<std::string> folders;
  for (const std::string& dir : {State.ProgramDir, State.ProboDir})
    if (auto host = HostPath(dir.empty() ? std::string(".") : dir)) folders.push_back(*host);
  RemoveLeftovers(folders);
}

}  // namespace

bool LockBoard() {
  ReadEnvironment();
  const InstanceLock lock = LockInstance(State.ProgramDir + "davazad.lck");
  if (lock.held) RemoveLeftoversOfGoneRuns();
  State = ProgramState{};
  if (lock.held) return true;
  std::fputs("davazad: das Board wird schon von einem anderen davazad bearbeitet", stderr);
  if (lock.holderPid > 0) std::fprintf(stderr, " (Prozess %d)", lock.holderPid);
  std::fprintf(stderr, "; Sperrdatei %s\n", lock.hostPath.c_str());
  return false;
}
