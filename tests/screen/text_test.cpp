/*
 * Checks trimming, padding and centring of strings, including calls where source and destination
 * are the same string.
 */
#include "screen/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using screen::text_center;
using screen::text_pad;
using screen::text_trim;

TEST(Text, Trim) {
  struct Case {
    const char* src;
    const char* out;
  };
  const Case cases[] = {
      {"  Lake  ", "Lake"}, {"\t\n\v\f\r x y \r\n", "x y"}, {"", ""}, {" \t \n ", ""}, {"ab", "ab"},
  };
  for (const Case& c : cases) {
    // The old value shows that the result replaces the destination, even when the trimmed text is
    // empty.
    std::string dst = "old";
    EXPECT_EQ(text_trim(c.src, dst), static_cast<int>(std::strlen(c.out))) << c.src;
    EXPECT_EQ(dst, c.out);
    char buf[64];
    std::strcpy(buf, c.src);
    EXPECT_EQ(text_trim(buf), static_cast<int>(std::strlen(c.out)));
    EXPECT_STREQ(buf, c.out) << "in place";
  }
  std::string same = "  self  ";
  EXPECT_EQ(text_trim(same, same), 4) << "source and destination the same string";
  EXPECT_EQ(same, "self");
}

TEST(Text, PadAndCenter) {
  std::string dst;
  // The text is trimmed before it is padded: "Fish" is 4 characters, so 4 blanks follow.
  text_pad("  Fish ", dst, 8);
  EXPECT_EQ(dst, "Fish    ");
  text_pad("Walleye", dst, 4);
  EXPECT_EQ(dst, "Walleye") << "longer than the width: nothing added";

  struct Case {
    const char* src;
    int width;
    const char* out;
  };
  // An odd blank goes to the right: May in 22 leaves 19, split 9 and 10. Text as wide as the field
  // or wider comes back uncut.
  const Case cases[] = {
      {"May", 22, "         May          "},
      {"ab", 6, "  ab  "},
      {"abcdef", 4, "abcdef"},
      {"abcd", 4, "abcd"},
      {"", 3, "   "},
  };
  for (const Case& c : cases) {
    text_center(c.src, dst, c.width);
    EXPECT_EQ(dst, c.out) << c.src << " in " << c.width;
  }
  std::string same = "ab";
  text_center(same, same, 5);
  EXPECT_EQ(same, " ab  ");
}

}  // namespace
