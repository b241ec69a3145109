// The iCalendar file's content lines: folding and escaping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/best_calendar.h"

namespace {

std::string unfolded(const std::string& folded) {
  std::string out;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (folded.compare(i, 3, "\r\n ") == 0) {
      i += 2;
      continue;
    }
    out += folded[i];
  }
  return out;
}

// Folded at 75 octets, never inside a UTF-8 character, and unfolded back
// to the line; a line of 75 octets stays whole.
TEST(BestCalendar, LinesFoldAt75OctetsBetweenCharacters) {
  const std::string cases[] = {
      std::string(75, 'a'),
      std::string(76, 'a'),
      "SUMMARY:" + std::string(200, 'x'),
      "LOCATION:" + [] {
        std::string s;
        for (int i = 0; i < 60; ++i) s += "\xc3\xa9\xe2\x82\xac";  // e acute, euro sign
        return s;
      }(),
  };
  for (const std::string& line : cases) {
    const std::string folded = report::ics_folded(line);
    ASSERT_EQ(folded.substr(folded.size() - 2), "\r\n");
    EXPECT_EQ(unfolded(folded.substr(0, folded.size() - 2)), line);
    std::size_t from = 0;
    while (from < folded.size()) {
      const std::size_t end = folded.find("\r\n", from);
      ASSERT_NE(end, std::string::npos);
      EXPECT_LE(end - from, 75u);
      // The next piece does not start inside a character.
      if (end + 3 < folded.size()) {
        EXPECT_EQ(folded[end + 2], ' ');
        EXPECT_NE(static_cast<unsigned char>(folded[end + 3]) & 0xC0, 0x80);
      }
      from = end + 2;
    }
  }
  EXPECT_EQ(report::ics_folded(std::string(75, 'a')), std::string(75, 'a') + "\r\n");
}

TEST(BestCalendar, TextIsEscaped) {
  EXPECT_EQ(report::ics_escaped("a,b;c\\d\ne"), "a\\,b\\;c\\\\d\\ne");
  EXPECT_EQ(report::ics_escaped("plain: text"), "plain: text");
}

// An event's summary names its causes in words, its times are UTC.
TEST(BestCalendar, EventsNameTheirCausesAndTellUtc) {
  using chart::BlockCause;
  struct Case {
    std::vector<BlockCause> causes;
    const char* summary;
  };
  const Case cases[] = {
      {{BlockCause::Sunrise}, "SUMMARY:Best hours 64: sunrise\r\n"},
      {{BlockCause::Moonrise, BlockCause::Sunset}, "SUMMARY:Best hours 64: moonrise and sunset\r\n"},
      {{BlockCause::Moonrise, BlockCause::Sunset, BlockCause::MoonOverhead},
       "SUMMARY:Best hours 64: moonrise\\, sunset and moon overhead\r\n"},
  };
  for (const Case& c : cases) {
    chart::BestPeriod p;
    p.peak_value = 63.6;
    p.start.utc = 758177280;  // 1994-01-10 04:48 UTC
    p.end.utc = 758177280 + 2 * 3600;
    for (BlockCause cause : c.causes) p.causes.push_back({cause, 10.0});
    chart::BestDay day;
    day.periods = {p};
    const std::string ics = report::best_calendar({"Pierre", 4422, 10021}, {day}, 50.0, -1);
    EXPECT_NE(ics.find(c.summary), std::string::npos) << ics;
    EXPECT_NE(ics.find("DTSTART:19940110T044800Z\r\n"), std::string::npos);
    EXPECT_NE(ics.find("DTEND:19940110T064800Z\r\n"), std::string::npos);
    EXPECT_NE(ics.find("DTSTAMP:19691231T235959Z\r\n"), std::string::npos);  // a second before 1970
  }
}

}  // namespace
