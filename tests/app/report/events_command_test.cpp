// quillfin-report events, run as the program a script would run.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "report_runner.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using report_test::Outcome;
using report_test::report;

// Coordinates are packed as degrees times 100 plus minutes, so 4422 is 44 deg 22 min N. West
// longitudes and zones behind Greenwich are positive. There is no --date here, so a test that
// depends on the day must add one.
const std::vector<std::string> PIERRE = {"events", "--lat", "4422", "--lon", "10021", "--tz", "6"};

// Works on a copy, so the options one test appends never reach the next test's command line.
std::vector<std::string> pierre(std::vector<std::string> more) {
  std::vector<std::string> args = PIERRE;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(EventsCommand, TextShowsTheFourDays) {
  // The selected date is the second of the four rows: 2 January gives 1 to 4 January.
  const Outcome r = report(pierre({"--date", "1994-01-02"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The day before the selected date comes first; 3 January has no moonrise.
  EXPECT_NE(r.out.find("44 deg 22 min N, 100 deg 21 min W"), std::string::npos) << r.out;
  // Text rounds to minutes what the CSV gives in decimal hours: the 8.2950 expected there for this
  // sunrise is 8 hours and 0.2950 * 60 = 17.7 minutes, shown as 8:18.
  EXPECT_NE(r.out.find("1994-01-01     8:18   17:13     21:52    10:19         74.5%      0.62  no"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("1994-01-03     8:18   17:14      none    11:17"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1994-01-04"), std::string::npos);
}

TEST(EventsCommand, JsonCarriesFullPrecisionAndTheDaylightTime) {
  const Outcome r = report(pierre({"--date", "1994-04-02", "--format", "json"}));
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["latitude"], 4422);
  EXPECT_EQ(doc["longitude"], 10021);
  EXPECT_EQ(doc["time_zone"], 6);
  // This must stop the test on a wrong count, because the loop below indexes four days.
  ASSERT_EQ(doc["days"].size(), 4u);
  // Decimal hours by the local clock. Sunrise comes about 0.03 earlier each day, so 6.3484 would
  // be followed by 6.3181; the expected 7.3181 is that plus the hour of daylight time.
  const double sunrise[] = {6.3788, 6.3484, 7.3181, 7.2880};
  // The rows run from 1 to 4 April, so the change falls on index 2, 3 April.
  const bool dst[] = {false, false, true, true};
  for (int i = 0; i < 4; ++i) {
    const auto& day = doc["days"][i];
    // The tolerance is half a unit in the fourth decimal, so a value rounded to whole minutes
    // would fail.
    EXPECT_NEAR(day["sunrise"].get<double>(), sunrise[i], 0.00005) << i;
    EXPECT_EQ(day["dst"].get<bool>(), dst[i]) << i;
    for (const char* key : {"sunset", "moonrise", "moonset", "illumination", "nearness"})
      EXPECT_TRUE(day[key].is_number()) << key;
  }
  EXPECT_EQ(doc["days"][0]["date"], "1994-04-01");
}

TEST(EventsCommand, CsvLeavesAMissingEventEmpty) {
  const Outcome r = report(pierre({"--date", "1994-01-02", "--format", "csv"}));
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string header, day0, day1, day2;
  std::getline(lines, header);
  std::getline(lines, day0);
  std::getline(lines, day1);
  std::getline(lines, day2);
  EXPECT_EQ(header, "date,sunrise,sunset,moonrise,moonset,illumination,nearness,dst");
  // With start position 0, rfind can match only at the beginning, which makes this a prefix test.
  EXPECT_EQ(day0.rfind("1994-01-01,8.2950", 0), 0u) << day0;
  // Two commas in a row are the empty moonrise of 3 January. The field stays in place, so moonset
  // 11.2906 keeps its column.
  EXPECT_NE(day2.find(",,11.2906"), std::string::npos) << day2;
}

// Far north the Sun stays up all day in June and the Moon down: no times
// for them, and each format says so.
TEST(EventsCommand, ABodyUpOrDownAllDayIsShownAsSuch) {
  // Negative values point east: -1500 is 15 deg E, and zone -1 is one hour ahead of Greenwich.
  const std::vector<std::string> far_north = {"events", "--lat", "7800", "--lon", "-1500", "--tz", "-1",
                                              "--date", "1994-06-21"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = far_north;
    args.insert(args.end(), more.begin(), more.end());
    return report(args);
  };
  const Outcome text = with({});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("78 deg 00 min N, 15 deg 00 min E"), std::string::npos) << text.out;
  // In text one phrase covers both the rise and the set column of a body, while the CSV below
  // repeats the word in each.
  EXPECT_NE(text.out.find("1994-06-21       up all day       down all day         85.7%"), std::string::npos)
      << text.out;
  const nlohmann::json doc = nlohmann::json::parse(with({"--format", "json"}).out);
  for (const auto& day : doc["days"]) {
    EXPECT_EQ(day["sun_all_day"], "up");
    EXPECT_EQ(day["moon_all_day"], "down");
    for (const char* key : {"sunrise", "sunset", "moonrise", "moonset"}) EXPECT_TRUE(day[key].is_null()) << key;
  }
  std::istringstream lines(with({"--format", "csv"}).out);
  std::string header, day0;
  std::getline(lines, header);
  std::getline(lines, day0);
  // The 28 characters end with the first digit of the illumination, so the four words are checked
  // along with the columns they stand in.
  EXPECT_EQ(day0.substr(0, 28), "1994-06-20,up,up,down,down,7") << day0;
  // An ordinary day has neither word.
  const nlohmann::json pierre_doc = nlohmann::json::parse(report(pierre({"--format", "json"})).out);
  EXPECT_TRUE(pierre_doc["days"][1]["sun_all_day"].is_null());
}

TEST(EventsCommand, DefaultDateIsTodayIn1994) {
  const Outcome r = report(pierre({"--format", "json"}));
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  // Index 1 is the selected day, index 0 the day before it. Only the year is compared, since month
  // and day depend on when the test runs.
  const std::string selected = doc["days"][1]["date"];
  EXPECT_EQ(selected.substr(0, 4), "1994");
}

// Bad input: one line on stderr, exit status 2, nothing on stdout.
TEST(EventsCommand, BadInputIsRefused) {
  // Several cases sit just past a limit. Minutes end at 59, so 4460 and 10075 fail, and 1994 has
  // no 29 February. Zone -9 fails in July because daylight time would put it 10 hours ahead, while
  // -8, which becomes 9, is accepted by the test of the range's ends.
  const std::vector<std::vector<std::string>> cases = {
      pierre({"--bogus"}),
      {"events", "--lat", "4460", "--lon", "10021", "--tz", "6"},
      {"events", "--lat", "4422", "--lon", "10075", "--tz", "6"},
      {"events", "--lat", "44.22", "--lon", "10021", "--tz", "6"},
      {"events", "--lat", "4422", "--lon", "10021"},
      {"events", "--lat", "4422", "--lon", "10021", "--tz", "6.5"},
      {"events", "--lat", "3541", "--lon", "-13946", "--tz", "-9", "--date", "1994-07-02"},
      {"events", "--lat", "4422", "--lon", "10021", "--tz", "15"},
      {"events", "--lat", "9100", "--lon", "10021", "--tz", "6"},
      // Every number option takes decimal digits and a sign only, and an
      // empty value is no value.
      {"events", "--lat", " 4422", "--lon", "10021", "--tz", "6"},
      {"events", "--lat", "4422", "--lon", "10021 ", "--tz", "6"},
      {"events", "--lat", "4422", "--lon", "10021", "--tz", " 6"},
      {"events", "--lat", "4422", "--lon", "10021", "--tz", "0x6"},
      {"events", "--lat", "+-4422", "--lon", "10021", "--tz", "6"},
      {"events", "--lat", "", "--lon", "10021", "--tz", "6"},
      {"events", "--lat", "4422", "--lon", "10021", "--tz", ""},
      pierre({"--date", ""}),
      {"events", "--place", "", "--lat", "4422", "--lon", "10021", "--tz", "6"},
      pierre({"--date", "1994-02-29"}),
      pierre({"--date", "1994-13-01"}),
      pierre({"--date", "1899-12-31"}),
      pierre({"--date", "1994-1-2"}),
      pierre({"--format", "xml"}),
      pierre({"--place", "Pierre"}),
      {"events", "--place", "No Such Town,No Such County"},
      {"events"},
      {},
  };
  for (const auto& args : cases) report_test::expect_refused(args);
}

// Splits on bare commas, with no quoting. An empty field between two commas stays as an empty
// string, so indexes follow the header: 0 is the date, 2 sunset, 4 moonset.
std::vector<std::vector<std::string>> csv_rows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) fields.push_back(cell);
    rows.push_back(fields);
  }
  return rows;
}

// The zones at the ends of the accepted range, in the season that moves the
// clock furthest, still compute the days their rows name: the same sunsets
// and moonsets as a neighbouring zone, one hour off. A row holding its
// neighbour day's events would be out by the Moon's daily delay.
TEST(EventsCommand, ZonesAtTheEndsOfTheRangeComputeTheNamedDays) {
  struct Case {
    const char *lat, *lon, *date;
    // The neighbour lies one hour inside the range and serves as the reference for the zone at the
    // end.
    int zone, neighbour;
  };
  const Case cases[] = {
      {"3541", "-13946", "1994-07-02", -8, -7},  // daylight time: 9 hours ahead
      {"2118", "15750", "1994-01-10", 14, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    auto run = [&](int zone) {
      const Outcome r = report({"events", "--lat", c.lat, "--lon", c.lon, "--tz",
                                std::to_string(zone), "--date", c.date, "--format", "csv"});
      // An ASSERT cannot be used here, because it returns without a value and this lambda returns
      // rows. The size checks below stop the test instead.
      EXPECT_EQ(r.status, 0) << r.err;
      return csv_rows(r.out);
    };
    const auto rows = run(c.zone);
    const auto other = run(c.neighbour);
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_EQ(other.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(rows[i][0]);
      EXPECT_EQ(rows[i][0], other[i][0]);
      for (int column : {2, 4}) {  // sunset, moonset
        // A smaller zone number means a later clock: for -8 against -7 the difference is -7 - (-8)
        // = +1 hour, for 14 against 13 it is -1. stod throws on an empty field, so the chosen
        // dates need a sunset and a moonset in every row.
        EXPECT_NEAR(std::stod(rows[i][column]) - std::stod(other[i][column]),
                    c.neighbour - c.zone, 0.01);
      }
    }
  }
}

TEST(EventsCommand, LeapDayOfALeapYear) {
  const Outcome r = report(pierre({"--date", "2000-02-29", "--format", "csv"}));
  ASSERT_EQ(r.status, 0) << r.err;
  // The leading newline ties the date to the start of a row. Four days from 28 February reach 2
  // March only if the 29th is counted.
  EXPECT_NE(r.out.find("\n2000-02-28,"), std::string::npos);
  EXPECT_NE(r.out.find("\n2000-03-02,"), std::string::npos);
}

}  // namespace
