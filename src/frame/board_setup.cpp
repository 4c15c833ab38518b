#include "frame/board_setup.h"

#include <cstdlib>

#include "dos/board_profile.h"
#include "dos/dos_drives.h"
#include "frame/settings.h"

std::optional<std::string> SetUpBoard(DosWorld& dos, const std::string& boardName) {
  if (!boardName.empty())
    if (auto problem = ApplyBoardProfile(boardName)) return problem;
  if (auto problem = InitDriveMap(dos, std::getenv("DAVAZAD_DRIVES"))) return problem;
  return EnvironmentPathProblem(dos);
}
