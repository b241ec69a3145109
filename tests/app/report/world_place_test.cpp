// Places anywhere on Earth: the gazetteer, decimal degrees, the zones'
// clocks, names on the chart, and the commands that take them.
#include "report/world_place.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "report_runner.h"

namespace {

using report_test::Outcome;
using report_test::report;

TEST(WorldPlace, DecimalDegreesToTheProgramsMinutes) {
  struct Case {
    const char* text;
    double limit;
    bool ok;
    int coordinate;
  };
  const Case cases[] = {
      {"44.3667", 90, true, 4422},  {"-100.35", 180, true, -10021}, {"+27.7", 90, true, 2742},
      {"0", 90, true, 0},           {"90", 90, true, 9000},         {"-180", 180, true, -18000},
      {"59.9999", 90, true, 6000},  {"90.01", 90, false, 0},        {"-180.5", 180, false, 0},
      {"1e1", 90, false, 0},        {"nan", 90, false, 0},          {"inf", 180, false, 0},
      {"4.2.1", 90, false, 0},      {"", 90, false, 0},             {"-", 90, false, 0},
      {"12,5", 90, false, 0},       {" 12", 90, false, 0},          {"--1", 90, false, 0},
  };
  for (const Case& c : cases) {
    double degrees = 0;
    std::string error;
    EXPECT_EQ(report::parse_decimal_degrees(c.text, c.limit, "the latitude", degrees, error), c.ok)
        << c.text;
    if (c.ok) EXPECT_EQ(report::coordinate_of_degrees(degrees), c.coordinate) << c.text;
    else EXPECT_NE(error.find("the latitude"), std::string::npos) << c.text;
  }
}

TEST(WorldPlace, ZoneClocksHaveTheirOwnMinutesAndRules) {
  struct Case {
    const char* zone;
    int year, month, day;  // at 12:00 UTC
    int offset_minutes;
    bool daylight;
  };
  const Case cases[] = {
      {"Asia/Kolkata", 2026, 7, 1, 330, false},      {"Asia/Kathmandu", 2026, 1, 1, 345, false},
      {"Australia/Adelaide", 2026, 1, 15, 630, true}, {"Australia/Adelaide", 2026, 7, 1, 570, false},
      {"Pacific/Chatham", 2026, 1, 15, 825, true},   {"Pacific/Chatham", 2026, 7, 1, 765, false},
      {"Europe/Berlin", 1994, 7, 1, 120, true},      {"America/Denver", 1994, 1, 2, -420, false},
      // Beyond the zone files' last listed change the zone's rule goes on.
      {"Europe/Berlin", 2090, 7, 1, 120, true},      {"America/Sao_Paulo", 2026, 1, 15, -180, false},
      {"America/New_York", 2045, 7, 1, -240, true},  {"America/New_York", 2045, 1, 15, -300, false},
      // Ireland's zone file calls its summer standard time and its winter a
      // daylight time an hour less: told here, as people say it, with the
      // summer the daylight time - past the file's last change too.
      {"Europe/Dublin", 2030, 7, 1, 60, true},       {"Europe/Dublin", 2030, 1, 15, 0, false},
      {"Europe/Dublin", 2040, 7, 1, 60, true},       {"Europe/Dublin", 2045, 1, 15, 0, false},
  };
  for (const Case& c : cases) {
    astro::LocalClock clock;
    std::string error;
    ASSERT_TRUE(report::zone_clock(c.zone, c.year - 1, c.year + 1, clock, error)) << error;
    const auto& p = astro::period_at(clock, astro::stamp_from_standard_time(c.year, c.month, c.day, 12));
    EXPECT_EQ(p.offset_minutes, c.offset_minutes) << c.zone << " " << c.year;
    EXPECT_EQ(p.daylight_minutes != 0, c.daylight) << c.zone << " " << c.year;
  }
  // From 1968 to 1971 Ireland kept its summer's hour all year as standard
  // time: those years stay standard beside the winters that follow.
  astro::LocalClock dublin;
  std::string dublin_error;
  ASSERT_TRUE(report::zone_clock("Europe/Dublin", 1968, 1972, dublin, dublin_error)) << dublin_error;
  for (const int year : {1969, 1970, 1971}) {
    const auto& p = astro::period_at(dublin, astro::stamp_from_standard_time(year, 7, 1, 12));
    EXPECT_EQ(p.offset_minutes, 60) << year;
    EXPECT_EQ(p.daylight_minutes, 0) << year;
  }
  EXPECT_EQ(astro::period_at(dublin, astro::stamp_from_standard_time(1972, 7, 1, 12)).daylight_minutes, 60);
  EXPECT_EQ(astro::period_at(dublin, astro::stamp_from_standard_time(1972, 1, 15, 12)).daylight_minutes, 0);
  // Adelaide's daylight time is the hour over its standard 9:30.
  astro::LocalClock adelaide;
  std::string error;
  ASSERT_TRUE(report::zone_clock("Australia/Adelaide", 2026, 2026, adelaide, error));
  EXPECT_EQ(astro::period_at(adelaide, astro::stamp_from_standard_time(2026, 1, 15)).daylight_minutes, 60);
  // 16:00 standard time is 16:00 on the clock in winter, 17:00 in summer.
  const std::int64_t summer = astro::stamp_from_standard_time(adelaide, 2026, 1, 15, 16);
  EXPECT_EQ(astro::local_time(adelaide, summer).tm_hour, 17);
  EXPECT_EQ(astro::local_time(adelaide, summer).tm_isdst, 1);
  const std::int64_t winter = astro::stamp_from_standard_time(adelaide, 2026, 7, 1, 16);
  EXPECT_EQ(astro::local_time(adelaide, winter).tm_hour, 16);
  EXPECT_EQ(astro::local_time(adelaide, winter).tm_min, 0);
}

TEST(WorldPlace, UnknownZonesAreRefused) {
  for (const char* zone : {"Mars/Olympus", "../../etc/passwd", "/etc/localtime", "Europe/", "+05:30",
                           "Europe//Paris", "", "Europe", "leapseconds"}) {
    astro::LocalClock clock;
    std::string error;
    EXPECT_FALSE(report::zone_clock(zone, 2025, 2027, clock, error)) << zone;
    EXPECT_NE(error.find("no time zone"), std::string::npos) << zone;
  }
}

// The zone database where TZDIR names it, for the test's length.
class ZoneFolder {
 public:
  explicit ZoneFolder(const std::string& dir) {
    if (const char* was = std::getenv("TZDIR")) was_ = was;
    ::setenv("TZDIR", dir.c_str(), 1);
  }
  ~ZoneFolder() {
    if (was_) ::setenv("TZDIR", was_->c_str(), 1);
    else ::unsetenv("TZDIR");
  }

 private:
  std::optional<std::string> was_;
};

// TZDIR relative to the working directory reads the same zones as the
// folder itself, not UTC.
TEST(WorldPlace, AZoneFolderGivenRelativeReadsItsZones) {
  namespace fs = std::filesystem;
  const fs::path relative = fs::relative("/usr/share/zoneinfo", fs::current_path());
  ASSERT_TRUE(relative.is_relative()) << relative;
  const ZoneFolder folder(relative.string());
  astro::LocalClock clock;
  std::string error;
  ASSERT_TRUE(report::zone_clock("Europe/Berlin", 2025, 2027, clock, error)) << error;
  const auto& summer = astro::period_at(clock, astro::stamp_from_standard_time(2026, 7, 1, 12));
  EXPECT_EQ(summer.offset_minutes, 120);
  EXPECT_NE(summer.daylight_minutes, 0);
}

// A zone file the C library cannot read (cut short, say) would give UTC's
// readings as the zone's: it is refused.
TEST(WorldPlace, ADamagedZoneFileIsRefused) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/quillfin-zones-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  std::ifstream in("/usr/share/zoneinfo/Europe/Berlin", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 200u);
  fs::create_directory(dir / "Cut");
  const struct {
    const char* name;
    std::size_t keep;
  } cuts[] = {{"Header", 30}, {"FirstPart", 100}, {"SecondPart", whole.size() - 60}};
  for (const auto& cut : cuts) std::ofstream(dir / "Cut" / cut.name, std::ios::binary) << whole.substr(0, cut.keep);
  std::ofstream(dir / "Cut" / "Whole", std::ios::binary) << whole;
  {
    const ZoneFolder folder(dir.string());
    astro::LocalClock clock;
    std::string error;
    EXPECT_TRUE(report::zone_clock("Cut/Whole", 2025, 2027, clock, error)) << error;
    for (const auto& cut : cuts) {
      const std::string zone = std::string("Cut/") + cut.name;
      EXPECT_FALSE(report::zone_clock(zone, 2025, 2027, clock, error)) << zone;
      EXPECT_NE(error.find("no time zone"), std::string::npos) << zone;
    }
  }
  fs::remove_all(dir);
}

TEST(WorldPlace, CitiesByNameRegionAndCountry) {
  const auto paris = report::find_cities("paris", {"FR"});
  ASSERT_EQ(paris.size(), 1u);
  EXPECT_EQ(paris[0].zone, "Europe/Paris");
  EXPECT_NEAR(paris[0].latitude, 48.85, 0.05);
  // Accents need not be typed; names are whole names, not beginnings.
  const auto sao = report::find_cities("Sao Paulo", {});
  ASSERT_FALSE(sao.empty());
  EXPECT_EQ(sao[0].name, "S\xC3\xA3o Paulo");
  EXPECT_TRUE(report::find_cities("Lond", {}).empty());
  // The largest first.
  const auto springfield = report::find_cities("Springfield", {"United States of America"});
  ASSERT_GT(springfield.size(), 2u);
  EXPECT_GE(springfield[0].population, springfield[1].population);
  EXPECT_EQ(report::find_cities("Springfield", {"Illinois"}).size(), 1u);
}

TEST(WorldPlace, NamesInTheScreensCodePage) {
  // Letters the code page has stay (e with acute is 0x82); others lose
  // their accents, and what has none becomes '?'.
  EXPECT_EQ(report::screen_name("Montr\xC3\xA9" "al", 20), "Montr\x82" "al");
  EXPECT_EQ(report::screen_name("S\xC3\xA3o Paulo", 20), "Sao Paulo");
  EXPECT_EQ(report::screen_name("\xE6\x9D\xB1\xE4\xBA\xAC", 20), "??");
  // A long name is cut to one character less and a point, between
  // characters, never inside one.
  const std::string shortened = report::screen_name("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4);
  EXPECT_EQ(shortened, "\x82\x82\x82.");
  EXPECT_EQ(report::screen_name("Thiruvananthapuram District", 20).size(), 20u);
  // Bytes that are not UTF-8 are not passed on.
  EXPECT_EQ(report::screen_name("a\xFF" "b", 20), "a?b");
}

TEST(WorldCommands, EventsForACityOfAnyZone) {
  const Outcome r = report({"events", "--city", "Kathmandu", "--date", "2026-03-15", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["place"], "Kathmandu");
  EXPECT_EQ(doc["zone"], "Asia/Kathmandu");
  EXPECT_EQ(doc["latitude"], 2742);
  EXPECT_EQ(doc["longitude"], -8519);  // east of Greenwich
  // Sunrise a little after 6:10 on the clock 5:45 ahead of Greenwich.
  EXPECT_NEAR(doc["days"][1]["sunrise"].get<double>(), 6.2, 0.1);
  EXPECT_FALSE(doc["days"][1]["dst"].get<bool>());

  // The same place by degrees, and by the design's DDMM with the zone.
  const Outcome by_degrees = report({"events", "--latitude", "27.7", "--longitude", "85.32", "--zone",
                                     "Asia/Kathmandu", "--date", "2026-03-15", "--format", "csv"});
  const Outcome by_ddmm = report({"events", "--lat", "2742", "--lon", "-8519", "--zone", "Asia/Kathmandu",
                                  "--date", "2026-03-15", "--format", "csv"});
  ASSERT_EQ(by_degrees.status, 0) << by_degrees.err;
  ASSERT_EQ(by_ddmm.status, 0) << by_ddmm.err;
  EXPECT_EQ(by_degrees.out, by_ddmm.out);
}

TEST(WorldCommands, AStatePlaceOnItsZonesClockAsOnTheProgramsOwn) {
  // Where Chicago's clock kept the nation's rule, Pierre on it is Pierre as
  // the program computes it: the same events and the same curve, on the days
  // the clock changes too. In 1946 Chicago kept daylight time of its own,
  // which the nation did not.
  for (const char* date : {"1994-04-03", "1994-10-30", "1994-06-21", "2026-03-08", "2026-11-01",
                           "1975-02-23", "2100-03-14", "1918-03-31"}) {
    for (const char* command : {"events", "curve"}) {
      const Outcome own = report({command, "--place", "Pierre", "--date", date, "--format", "csv"});
      const Outcome zoned = report(
          {command, "--place", "Pierre", "--zone", "America/Chicago", "--date", date, "--format", "csv"});
      ASSERT_EQ(own.status, 0) << own.err;
      ASSERT_EQ(zoned.status, 0) << zoned.err;
      EXPECT_EQ(own.out, zoned.out) << command << " " << date;
    }
  }
  const Outcome own = report({"events", "--place", "Pierre", "--date", "1946-06-01", "--format", "json"});
  const Outcome zoned =
      report({"events", "--place", "Pierre", "--zone", "America/Chicago", "--date", "1946-06-01", "--format", "json"});
  EXPECT_FALSE(nlohmann::json::parse(own.out)["days"][1]["dst"].get<bool>());
  EXPECT_TRUE(nlohmann::json::parse(zoned.out)["days"][1]["dst"].get<bool>());
}

TEST(WorldCommands, TheClockChangesOnTheZonesOwnDays) {
  // Adelaide leaves daylight time on Sunday 5 April 2026, Berlin starts it on
  // Sunday 29 March: the day's times move by an hour.
  const Outcome adelaide = report({"events", "--city", "Adelaide", "--date", "2026-04-05", "--format", "json"});
  ASSERT_EQ(adelaide.status, 0) << adelaide.err;
  const auto a = nlohmann::json::parse(adelaide.out)["days"];
  EXPECT_TRUE(a[0]["dst"].get<bool>());
  EXPECT_FALSE(a[1]["dst"].get<bool>());
  EXPECT_NEAR(a[0]["sunrise"].get<double>() - a[1]["sunrise"].get<double>(), 1.0, 0.05);

  const Outcome berlin = report({"events", "--city", "Berlin", "--date", "2026-03-29", "--format", "json"});
  ASSERT_EQ(berlin.status, 0) << berlin.err;
  const auto b = nlohmann::json::parse(berlin.out)["days"];
  EXPECT_FALSE(b[0]["dst"].get<bool>());
  EXPECT_TRUE(b[1]["dst"].get<bool>());
  EXPECT_NEAR(b[1]["sunrise"].get<double>() - b[0]["sunrise"].get<double>(), 1.0 - 0.06, 0.05);
}

TEST(WorldCommands, ClocksFarAheadOfGreenwichComputeTheirOwnDays) {
  // 14 hours ahead of Greenwich and 10 behind are a day apart: a date's sky
  // at 14 ahead is the day before's at 10 behind, at the same clock hours.
  // A clock far ahead that computed a neighbouring day would show another
  // Moon.
  auto days = [](const char* zone) {
    const Outcome r = report({"events", "--latitude", "-43.95", "--longitude", "-176.55", "--zone", zone,
                              "--date", "2026-06-21", "--format", "json"});
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out)["days"];
  };
  const auto ahead = days("Etc/GMT-14");
  const auto behind = days("Etc/GMT+10");
  for (int i = 1; i < 4; ++i) {
    for (const char* key : {"sunrise", "sunset", "moonrise", "moonset"})
      EXPECT_EQ(ahead[i][key], behind[i - 1][key]) << key << " " << i;
  }
}

TEST(WorldCommands, EveryCommandTakesAWorldPlace) {
  const auto dir = std::filesystem::temp_directory_path() / ("quillfin-world-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string png = (dir / "chart.png").string();
  EXPECT_EQ(report({"chart", "--city", "Ushuaia", "--date", "2026-03-29", "--png", png}).status, 0);
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  const Outcome curve = report({"curve", "--city", "Troms\xC3\xB8", "--date", "2026-06-21", "--format", "csv"});
  EXPECT_EQ(curve.status, 0) << curve.err;
  EXPECT_NE(curve.out.find("639,"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(WorldCommands, BadInputGetsOneLineAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--city", "Nowhereville"}, "no city named \"Nowhereville\""},
      {{"--city", "London"}, "\"London\" names 2 cities"},
      {{"--city", "London,Mars"}, "no city named \"London,Mars\""},
      {{"--latitude", "40", "--longitude", "10", "--zone", "Mars/Olympus"}, "no time zone \"Mars/Olympus\""},
      {{"--city", "Paris,FR", "--zone", "Nowhere/Land"}, "no time zone"},
      {{"--latitude", "90.5", "--longitude", "10", "--zone", "UTC"}, "the latitude 90.5 is beyond 90"},
      {{"--latitude", "40", "--longitude", "-180.01", "--zone", "UTC"}, "the longitude -180.01 is beyond 180"},
      {{"--latitude", "40", "--longitude", "10"}, "--latitude DEGREES --longitude DEGREES with --zone"},
      {{"--latitude", "40", "--zone", "UTC"}, "--latitude DEGREES --longitude DEGREES"},
      {{"--city", "Paris,FR", "--latitude", "40"}, "give one place"},
      {{"--place", "Pierre", "--city", "Paris,FR"}, "give one place"},
      {{"--lat", "4422", "--lon", "10021", "--tz", "6", "--zone", "America/Chicago"}, "give --tz or --zone, not both"},
      {{"--city", "Paris,FR", "--tz", "6", "--zone", "Europe/Paris"}, "give --tz or --zone, not both"},
      {{"--city", "Paris,FR", "--latitude", "40", "--tz", "6", "--zone", "UTC"}, "give one place"},
      {{"--city", "Paris,FR", "--date", "1899-12-31"}, "a real day from 1900 to 2100"},
      {{"--city", "Paris,FR", "--date", "2101-01-01"}, "a real day from 1900 to 2100"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"events"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = report(args);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

}  // namespace
