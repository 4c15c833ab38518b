#include "dos/cp437.h"
#include "features/areas/file_passes.h"
#include "screen/boxes.h"

bool ReportSourceListNotice(const PassNotice& notice, const std::string& nothingDone) {
  const std::string list = "Die file.bbs der Ursprungs-Area";
  const std::string why = notice.write == ListWrite::kLinked    ? "hat einen zweiten Namen (Link),"
                          : notice.write == ListWrite::kChanged ? "wurde inzwischen geändert,"_dos
                                                                : "läßt sich nicht schreiben,"_dos;
  switch (notice.event) {
    case PassEvent::kSourceChanged:
      MessageBox(box_kind::kAnyKey, list, "wurde inzwischen geändert,"_dos, nothingDone);
      return true;
    case PassEvent::kSourceNotReplaceable:
    case PassEvent::kSourceLeftAlone: MessageBox(box_kind::kAnyKey, list, why, nothingDone); return true;
    case PassEvent::kSourceFailed:
      MessageBox(box_kind::kAnyKey, list, "konnte nicht geschrieben werden,", nothingDone);
      return true;
    case PassEvent::kNotJournaled:
      if (notice.name.empty())
        MessageBox(box_kind::kAnyKey, "Das Journal davazad.jnl", "läßt sich nicht schreiben,"_dos, nothingDone);
      else
        MessageBox(box_kind::kAnyKey, "Das File: " + notice.name + " ", "bleibt: das Journal davazad.jnl",
                   "läßt sich nicht schreiben."_dos);
      return true;
    default: return false;
  }
}
