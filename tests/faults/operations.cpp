#include "faults/operations.h"

namespace faults {

const std::vector<Operation>& WritingOperations() {
  // The editor opens on the first area (Spiele: SPIEL.ZIP, ANDERE.ZIP); the
  // browser of the import starts on the carrier F:\ (NEU.ZIP, README.TXT).
  static const std::vector<Operation> operations = {
      {"FileAreaSort", "faj<Return>q", {"c/PB/filecfg.pro", "c/PB/filecfg.sik"}},
      {"MessageAreaSort", "maj<Return>q", {"c/PB/msgareas.pb", "c/PB/msgareas.sik"}},
      {"Move",
       "fb<Return> <Return><Down><Return>j<Esc>Q",  // SPIEL.ZIP to Tools
       {"c/PB/SPIELE.BBS", "c/PB/TOOLS.BBS", "c/DL/SPIELE/SPIEL.ZIP", "c/DL/TOOLS/SPIEL.ZIP"}},
      {"DeletePass", "fb<Return><Del><Return>j<Esc>Q", {"c/PB/SPIELE.BBS", "c/DL/SPIELE/SPIEL.ZIP"}},
      {"Export", "fe <F10>q", {"c/PROG/pb-file.dir", "c/PROG/pb-bbs.dir", "c/PROG/Filebbs.dat"}},  // the first area
      {"SetupSave", "ds<Down><Down><Del>2<F10>Q", {"c/PROG/davazad.cfg"}},                         // Hudson base 2
      {"Import",
       "<Return>f<Return><Return>NJN<Esc>Q",  // NEU.ZIP into Spiele, the source deleted
       {"c/PB/SPIELE.BBS", "c/DL/SPIELE/NEU.ZIP", "cd/NEU.ZIP"}},
      {"CopyToCopyPath", "fb<Return><F9><Return><Esc><Esc>Q", {"cd/SPIEL.ZIP"}},  // SPIEL.ZIP onto F:\ .
      {"DateRenewal", "<Return>fr<S-F9><Esc>Q", {}, false},                       // README.TXT
      // README.TXT moved into Spiele by the command without a screen, with the
      // description given (a file of no archive kind gets no box info).
      {"BatchImport",
       "",
       {"c/PB/SPIELE.BBS", "c/DL/SPIELE/README.TXT", "cd/README.TXT"},
       true,
       {"import", "--move", "--description", "Lies mich", "1", "F:\\README.TXT"}},
      // The passes run by the commands without a screen, one file each (how far a
      // pass over several files got, the next start does not finish): SPIEL.ZIP
      // to Tools; SPIEL.ZIP, chosen by a wildcard, deleted; the old files of Tools
      // (TOOL.ZIP) deleted. A delete frees its file's room before it writes.
      {"BatchMove",
       "",
       {"c/PB/SPIELE.BBS", "c/PB/TOOLS.BBS", "c/DL/SPIELE/SPIEL.ZIP", "c/DL/TOOLS/SPIEL.ZIP"},
       true,
       {"move", "1", "2", "SPIEL.ZIP"}},
      {"BatchDelete", "", {"c/PB/SPIELE.BBS", "c/DL/SPIELE/SPIEL.ZIP"}, false, {"delete", "1", "S*.ZIP"}},
      {"BatchPrune", "", {"c/PB/TOOLS.BBS", "c/DL/TOOLS/TOOL.ZIP"}, false, {"prune", "2", "--older-than", "365"}},
      // Two files at once: both deleted (a pass that frees room first), both
      // imported, NEU.ZIP with its box info packed in after its entry; and the
      // import of the menu with the box info.
      {"BatchDeleteTwo",
       "",
       {"c/PB/SPIELE.BBS", "c/DL/SPIELE/SPIEL.ZIP", "c/DL/SPIELE/ANDERE.ZIP"},
       false,
       {"delete", "1", "*.ZIP"}},
      // Two areas pruned, one operation after the other.
      {"BatchPruneTwo",
       "",
       {"c/PB/TOOLS.BBS", "c/DL/TOOLS/TOOL.ZIP", "c/PB/ARCHIV.BBS", "c/DL/ARCHIV/Alt.zip"},
       false,
       {"prune", "2", "3", "--older-than", "365"}},
      {"BatchImportTwo",
       "",
       {"c/PB/SPIELE.BBS", "c/DL/SPIELE/NEU.ZIP", "c/DL/SPIELE/README.TXT", "cd/NEU.ZIP", "cd/README.TXT"},
       true,
       {"import", "--move", "--description", "Lies mich", "1", "F:\\NEU.ZIP", "F:\\README.TXT"},
       {{"c/DL/SPIELE/NEU.ZIP", "cd/NEU.ZIP"}}},
      {"ImportPacked",
       "<Return>f<Return><Return>NJJ<Esc>Q",  // NEU.ZIP, the source deleted, the box info packed in
       {"c/PB/SPIELE.BBS", "c/DL/SPIELE/NEU.ZIP", "cd/NEU.ZIP"},
       true,
       {},
       {{"c/DL/SPIELE/NEU.ZIP", "cd/NEU.ZIP"}}},
      // The list of Archiv takes the spelling of Alt.zip on disk.
      {"CheckFixCase", "", {"c/PB/ARCHIV.BBS"}, true, {"check", "--fix-case", "3"}},
  };
  return operations;
}

}  // namespace faults
