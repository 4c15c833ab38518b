#include "dos/cp437.h"
#include "dos/dos_file.h"
#include "dos/dos_records.h"
#include "dos/dos_search.h"
#include "dos/failure.h"
#include "features/areas/area_screen.h"
#include "features/areas/file_passes.h"
#include "features/areas/marked_files.h"
#include "probo/file_list.h"
#include "screen/boxes.h"
#include "screen/window.h"

void DeletePass(DosWorld& dos, const std::string& sourceListPath, const std::string& sourceDirectory) {
  RepaintDesktop();
  DrawWindow(WorkWindow());
  const PassDialogue dialogue{[](const std::string& name) { return AskYesNo(name + " ", "jetzt löschen ?"_dos, ""); },
                              [](const PassNotice& notice) {
                                if (notice.event == PassEvent::kNotDeletable)
                                  MessageBox(box_kind::kAnyKey, "Das File: " + notice.name + " ",
                                             "läßt sich nicht löschen,"_dos, "es bleibt in der file.bbs.");
                                else
                                  ReportSourceListNotice(notice, "es wird nichts gelöscht."_dos);
                              }};
  DeleteMarkedFiles(dos, sourceListPath, sourceDirectory, dialogue);
}
