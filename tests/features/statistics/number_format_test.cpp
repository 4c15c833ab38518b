#include "features/statistics/number_format.h"

#include <gtest/gtest.h>

TEST(NumberFormat, RoundsAlignsAndOverflows) {
  struct Case {
    double value;
    const char* format;
    const char* shown;
  } cases[] = {
      {42, "    #####", "       42"},
      {123456, "    #####", "    %123456"},
      {7, "(#####)", "(    7)"},
      {12.5, "######.##", "    12.50"},
      {0, "######.##", "     0.00"},
      {0.125, "######.##", "     0.12"},
      {1234567.891, "######.##", "%1234567.89"},
      {-3.5, "######.##", "    -3.50"},
      {999999, "######", "999999"},
      {1000000, "######", "%1000000"},
      {4.1666666, " ###.##%", "   4.17%"},
      {0, " ###.##%", "   0.00%"},
      {150, " ###.##%", " 150.00%"},
      {1250.5, " ###.##%", " %1250.50%"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.format), c.shown) << c.value << " " << c.format;
}
