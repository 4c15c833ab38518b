#include "frame/board_lock.h"

#include <iostream>

#include "frame/settings.h"
#include "platform/instance_lock.h"
#include "state/program_state.h"

bool LockBoard() {
  ReadEnvironment();
  const std::string path = State.ProgramDir + "davazad.lck";
  State = ProgramState{};
  const InstanceLock lock = LockInstance(path);
  if (lock.held) return true;
  std::cerr << "davazad: das Board wird schon von einem anderen davazad bearbeitet";
  if (lock.holderPid > 0) std::cerr << " (Prozess " << lock.holderPid << ")";
  std::cerr << "; Sperrdatei " << lock.hostPath << "\n";
  return false;
}
