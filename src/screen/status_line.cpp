#include "screen/status_line.h"

#include "dos/cp437.h"
#include "screen/text_screen.h"

namespace {

std::vector<std::string> ProgramStatusTexts() {
  std::vector<std::string> texts(31);
  texts[1] = " #Cursortasten*/#Return*-Auswahl #Q*-Exit ";
  texts[2] = " #Esc*-Zurück #Return*-Übernehmen #Tab*-Wechseln #SF9*-Akt-Dateidatum #SF8*-Vpic-Gif"_dos;
  texts[3] = " #Esc*-Zurück #F10*-Speichern #Tab*-Wechseln "_dos;
  texts[4] = " #Esc*-Menü #Cursortasten*-Tagesprotokoll scrollen "_dos;
  texts[5] = " #J*a #N*ein ";
  texts[6] = " #Esc*-Zurück #Space*-Markieren #Return*-Ausführen #F10*-Edit #F9*-Copy #Del*-Löschen"_dos;
  texts[7] = " #Esc*-Zurück #Cursortasten*/#PgDn*/#PgUp*-Auswahl #Return*-Verschieben"_dos;
  texts[8] = " #Esc*-Menü #Cursor*/#PgDn*/#PgUp*-Auswahl #Return*-Übernehmen #Ins*-Dir"_dos;
  texts[9] = " #Esc*-Menü #F10*-speichern"_dos;
  texts[10] = " #Esc*-Menü #Return*-Übernehmen #Tab*-Wechseln "_dos;
  texts[20] = " #Esc*-Abbruch #Space*-Markieren #F10*-Liste erstellen";
  return texts;
}

}  // namespace

const std::vector<std::string>& StatusTexts() {
  static const std::vector<std::string> texts = ProgramStatusTexts();
  return texts;
}

void ShowStatusLine(const std::vector<std::string>& texts, int number) {
  MoveCursor(25, 1);
  SetColour(0, 3);
  PutText(std::string(80, ' '));
  MoveCursor(25, 1);
  if (number < 0 || number >= static_cast<int>(texts.size())) return;
  for (char c : texts[static_cast<std::size_t>(number)]) {
    switch (c) {
      case '#': SetColour(14, 3); break;
      case '*': SetColour(0, 3); break;
      case '!': SetColour(18, 0); break;
      default: PutText(std::string(1, c));
    }
  }
}

void ShowStatusLine(int number) { ShowStatusLine(StatusTexts(), number); }
