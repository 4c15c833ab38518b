#include "features/areas/file_passes.h"
#include "dos/cp437.h"
#include "screen/boxes.h"

void ReportListLeftAlone(ListWrite refusal) {
  MessageBox(box_kind::kAnyKey, "Die file.bbs der Ursprungs-Area",
             refusal == ListWrite::kChanged ? "wurde inzwischen geändert,"_dos : "läßt sich nicht umschreiben,"_dos,
             "sie bleibt unverändert."_dos);
}
