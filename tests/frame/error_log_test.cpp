// The bytes of one error log entry.
#include "frame/error_log.h"

#include <gtest/gtest.h>

#include "dos/cp437.h"

TEST(ErrorLog, EntryBytes) {
  // The expected text is made of raw CP437 bytes, not UTF-8: C4 is the horizontal line.
  std::string rule50(50, '\xC4'), rule10(10, '\xC4');
  std::string head = rule50 + "DAVazad 1.07\xE1" + rule10 + "\r\n";
  EXPECT_EQ(ErrorLogEntry(53, 0, "24.12.1996", "07:05:09"),
            head + "Datum : 24.12.1996 Zeit: 07:05:09\r\nFehler: Nr  53  Ln  0 \r\n");
  // A minus sign takes the blank before the number: "Nr  53", but "Nr -1".
  EXPECT_EQ(ErrorLogEntry(-1, 1234, "01.01.2000", "23:59:59"),
            head + "Datum : 01.01.2000 Zeit: 23:59:59\r\nFehler: Nr -1  Ln  1234 \r\n");
}
