// quillfin-report best, run as a script would run it, against the curve of
// quillfin-report curve for the chart each day is read from.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/day_events.h"
#include "chart/best_hours.h"
#include "report_runner.h"

namespace {

using report_test::Outcome;
using report_test::report;

const std::vector<std::string> PIERRE = {"--lat", "4422", "--lon", "10021", "--tz", "6"};

std::vector<std::string> with_place(std::vector<std::string> args) {
  args.insert(args.begin() + 1, PIERRE.begin(), PIERRE.end());
  return args;
}

nlohmann::json best_json(const std::string& from, int days) {
  const Outcome r = report(with_place({"best", "--from", from, "--days", std::to_string(days), "--format", "json"}));
  EXPECT_EQ(r.status, 0) << r.err;
  return nlohmann::json::parse(r.out);
}

// The curve quillfin-report curve draws for a date, on the chart's value
// scale (VGA: 3.66 pixels a unit).
std::vector<double> chart_values(const std::string& date) {
  const Outcome r = report(with_place({"curve", "--date", date, "--format", "json"}));
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<double> v = nlohmann::json::parse(r.out)["curve"].get<std::vector<double>>();
  for (double& x : v) x /= 3.66;
  return v;
}

date::CivilDate civil(const std::string& iso) {
  return {std::stoi(iso.substr(0, 4)), std::stoi(iso.substr(5, 2)), std::stoi(iso.substr(8, 2))};
}

// The local clock of a column of the chart of a date, as YYYY-MM-DDTHH:MM.
std::string column_time(const std::string& chart_date, int x) {
  const date::CivilDate d = civil(chart_date);
  astro::EventRequest r;
  r.year = d.year;
  r.month = d.month - 1;
  r.day = d.day;
  const std::tm tm = astro::local_time(astro::first_day_stamp_of(r) + 360 * (x - 1));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min);
  return buf;
}

struct HighRun {
  int start, peak, end;  // end: the last column at or above the value
};

// Every run of columns at or above the high value whose peak is on the day.
std::vector<HighRun> runs_on_day(const std::vector<double>& v, const std::string& chart_date, const std::string& day) {
  std::vector<HighRun> runs;
  for (int x = 1; x < 640; ++x) {
    if (v[x] < chart::HIGH_VALUE) continue;
    HighRun r{x, x, x};
    while (x + 1 < 640 && v[x + 1] >= chart::HIGH_VALUE) {
      ++x;
      if (v[x] > v[r.peak]) r.peak = x;
    }
    r.end = x;
    if (column_time(chart_date, r.peak).substr(0, 10) == day) runs.push_back(r);
  }
  return runs;
}

// A day's periods are the runs of the curve of the chart of the day
// before, with their times, peak and rating; on ordinary days, the days US
// daylight time starts and ends (23 and 25 hours), a day without moonrise
// (3 January 1994) and one without moonset (17 January).
TEST(BestCommand, PeriodsAreTheRunsOfTheChartsCurve) {
  struct Case {
    const char* day;
    const char* chart_date;
  };
  const Case cases[] = {{"1994-01-03", "1994-01-02"}, {"1994-01-17", "1994-01-16"},
                        {"1994-04-03", "1994-04-02"}, {"1994-06-21", "1994-06-20"},
                        {"1994-10-30", "1994-10-29"}, {"1994-12-31", "1994-12-30"},
                        {"2000-02-29", "2000-02-28"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    const nlohmann::json doc = best_json(c.day, 1);
    ASSERT_EQ(doc["days"].size(), 1u);
    const nlohmann::json& day = doc["days"][0];
    EXPECT_EQ(day["date"], c.day);
    EXPECT_EQ(day["chart_date"], c.chart_date);
    const std::vector<double> v = chart_values(c.chart_date);
    const std::vector<HighRun> runs = runs_on_day(v, c.chart_date, c.day);
    ASSERT_EQ(day["periods"].size(), runs.size());
    ASSERT_FALSE(runs.empty());
    double best = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const nlohmann::json& p = day["periods"][i];
      const HighRun& r = runs[i];
      EXPECT_EQ(p["start_column"], r.start);
      EXPECT_EQ(p["peak_column"], r.peak);
      EXPECT_EQ(p["end_column"], r.end);
      EXPECT_EQ(p["start"], column_time(c.chart_date, r.start));
      EXPECT_EQ(p["peak"], column_time(c.chart_date, r.peak));
      EXPECT_EQ(p["end"], column_time(c.chart_date, r.end + 1));
      EXPECT_NEAR(p["value"].get<double>(), v[r.peak], 0.05 + 1e-9);
      EXPECT_FALSE(p["causes"].empty());
      best = std::max(best, v[r.peak]);
    }
    EXPECT_EQ(day["rating"], chart::day_rating(best));
  }
  // The days without moonrise and moonset say so.
  EXPECT_TRUE(best_json("1994-01-03", 1)["days"][0]["moonrise"].is_null());
  EXPECT_TRUE(best_json("1994-01-17", 1)["days"][0]["moonset"].is_null());
}

// A period is named after the blocks that make its peak: the sunrise of
// 10 January 1994 (8:16) makes the period peaking at 8:12.
TEST(BestCommand, CausesNameTheBlocksAtThePeak) {
  const nlohmann::json day = best_json("1994-01-10", 1)["days"][0];
  bool found = false;
  for (const nlohmann::json& p : day["periods"]) {
    if (p["peak"] != "1994-01-10T08:12") continue;
    found = true;
    EXPECT_EQ(p["causes"][0]["cause"], "sunrise");
    double sum = 0;
    for (const nlohmann::json& c : p["causes"]) sum += c["value"].get<double>();
    EXPECT_LE(sum, p["value"].get<double>());
  }
  EXPECT_TRUE(found);
}

// Days run on across months and years; text, CSV and JSON tell the same.
TEST(BestCommand, FormatsAgree) {
  const nlohmann::json doc = best_json("1994-12-30", 4);
  ASSERT_EQ(doc["days"].size(), 4u);
  EXPECT_EQ(doc["days"][3]["date"], "1995-01-02");
  std::size_t periods = 0;
  for (const nlohmann::json& d : doc["days"]) periods += std::max<std::size_t>(1, d["periods"].size());
  const Outcome csv = report(with_place({"best", "--from", "1994-12-30", "--days", "4", "--format", "csv"}));
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(static_cast<std::size_t>(std::count(csv.out.begin(), csv.out.end(), '\n')), periods + 1);
  // A period's causes in the CSV: the JSON's, the largest first, joined by "; ".
  for (const nlohmann::json& d : doc["days"])
    for (const nlohmann::json& p : d["periods"]) {
      std::string causes;
      for (const nlohmann::json& c : p["causes"]) causes += (causes.empty() ? "" : "; ") + c["cause"].get<std::string>();
      const std::size_t at = csv.out.find("," + p["start"].get<std::string>() + "," + p["peak"].get<std::string>());
      ASSERT_NE(at, std::string::npos);
      const std::size_t end = csv.out.find('\n', at);
      EXPECT_TRUE(csv.out.substr(0, end).ends_with("," + causes)) << csv.out.substr(at, end - at);
    }
  const Outcome text = report(with_place({"best", "--from", "1994-12-30", "--days", "4"}));
  ASSERT_EQ(text.status, 0) << text.err;
  std::istringstream lines(text.out);
  std::string line;
  while (std::getline(lines, line)) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_NE(text.out.find("1995-01-02"), std::string::npos);
}

// Every place of the state at once gives what each place alone gives.
TEST(BestCommand, AllPlacesAreEachPlace) {
  const Outcome all = report({"best", "--all-places", "--from", "1994-06-01", "--days", "2", "--format", "json"});
  ASSERT_EQ(all.status, 0) << all.err;
  const nlohmann::json places = nlohmann::json::parse(all.out)["places"];
  EXPECT_EQ(places.size(), 827u);
  for (std::size_t i : {std::size_t{0}, std::size_t{400}, places.size() - 1}) {
    const nlohmann::json& p = places[i];
    const Outcome one = report({"best", "--lat", std::to_string(p["latitude"].get<int>()), "--lon",
                                std::to_string(p["longitude"].get<int>()), "--tz",
                                std::to_string(p["time_zone"].get<int>()), "--from", "1994-06-01", "--days",
                                "2", "--format", "json"});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(nlohmann::json::parse(one.out)["days"], p["days"]) << p["place"];
  }
}

TEST(BestCommand, BadInputIsOneLineAndStatus2) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::vector<std::vector<std::string>> cases = {
      with_place({"best", "--days", "0"}),
      with_place({"best", "--days", "367"}),
      with_place({"best", "--days", "seven"}),
      with_place({"best", "--from", "1899-12-31"}),
      with_place({"best", "--from", "2101-01-01"}),
      with_place({"best", "--from", "2100-12-31", "--days", "2"}),
      with_place({"best", "--ics", dir.string()}),
      with_place({"best", "--min-value", "60"}),
      with_place({"best", "--ics", (dir / "x.ics").string(), "--min-value", "300"}),
      with_place({"best", "--all-places"}),
      {"best", "--all-places", "--ics", (dir / "x.ics").string()},
      {"best"},
  };
  for (const std::vector<std::string>& args : cases) {
    const Outcome r = report(args);
    SCOPED_TRACE(args.back());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "x.ics"));
}

}  // namespace
