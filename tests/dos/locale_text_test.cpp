#include "dos/locale_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// LC_ALL set for one test and put back afterwards.
class UserLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* value = std::getenv("LC_ALL");
    if (value) saved_ = value;
  }
  void TearDown() override {
    if (saved_)
      ::setenv("LC_ALL", saved_->c_str(), 1);
    else
      ::unsetenv("LC_ALL");
  }
  std::optional<std::string> saved_;
};

std::string EveryByte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

}  // namespace

TEST_F(UserLocale, EveryCp437TextComesBackByteForByte) {
  // The C locale holds no umlauts at all and counts as UTF-8.
  for (const char* locale : {"C.UTF-8", "C"}) {
    ::setenv("LC_ALL", locale, 1);
    ConvertedText out = Cp437ToLocale(EveryByte());
    ASSERT_TRUE(out.text) << locale;
    EXPECT_EQ(Cp437ToLocale("Gr\x94\xe1"
                            "e\r\n\t\x01")
                  .text,
              "Gr\xc3\xb6\xc3\x9f"
              "e\r\n\t\x01")
        << locale;
    ConvertedText back = LocaleToCp437(*out.text);
    ASSERT_TRUE(back.text) << locale;
    EXPECT_EQ(*back.text, EveryByte()) << locale;
  }
}

TEST_F(UserLocale, TheFirstCharacterCp437LacksIsNamed) {
  ::setenv("LC_ALL", "C.UTF-8", 1);
  struct Case {
    std::string text;
    char32_t missing;
  } cases[] = {
      {"5 \xe2\x82\xac und \xc5\x93", 0x20AC},  // the euro sign before an oe ligature
      {"kaputt \xff\xfe", 0xFFFD},              // bytes that are no UTF-8 character
  };
  for (const Case& c : cases) {
    ConvertedText back = LocaleToCp437(c.text);
    EXPECT_FALSE(back.text) << c.text;
    EXPECT_EQ(back.missing, c.missing) << c.text;
  }
}
