/*
 * Formats clock times, day labels and the moon phase line for the chart. The phase line joins the
 * remarks for chart days 1 and 2, each found by comparing a day with the days before and after it.
 */
#include "chart/chart_texts.h"

#include <cstdio>

#include "astro/calendar.h"

namespace chart {

std::string clock_text(double hours) {
  int h = static_cast<int>(hours);
  float m = static_cast<float>((hours - h) * 60);
  // Minutes that would round to 60 carry into the hour: 9.995 is 9 h 59.7 min and gives "10:00",
  // not " 9:60".
  if (m >= 59.5f) {
    h = h + 1 == 24 ? 0 : h + 1;
    m = 0;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d:%02d", h, static_cast<int>(m + 0.5f));
  return buf;
}

std::string column_time_label(int hour, int minute) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%2.2d", hour, minute);
  return buf;
}

std::array<std::string, CHART_DAYS> day_labels(int year, int month, int day,
                                               const astro::LocalClock& clock) {
  static constexpr const char* WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, CHART_DAYS> labels;
  // Counting from midday keeps the second label on the next date even where the clock shifts by an
  // hour in between.
  const std::int64_t noon =
      astro::stamp_from_standard_time(clock, year, month + 1, day, 12);
  for (int k = 1; k <= 2; ++k) {
    const std::tm tm = astro::local_time(clock, noon + 86400LL * (k - 1));
    char date[16], label[24];
    std::snprintf(date, sizeof date, "%s %s %02d", WEEKDAYS[tm.tm_wday], MONTHS[tm.tm_mon],
                  tm.tm_mday);
    std::snprintf(label, sizeof label, "am %10.10s pm", date);
    labels[k] = label;
  }
  return labels;
}

std::string moon_remark(const ChartDays& days, int d) {
  std::string remark;
  // A tie with a neighbour gives no remark: 97, 99, 98 is FULL, but 99, 99, 98 is not. Both d - 1
  // and d + 1 must be chart days.
  const float i = days[d].illumination, before = days[d - 1].illumination,
              after = days[d + 1].illumination;
  if (i > before && i > after) {
    remark = "FULL and ";
  } else if (i < before && i < after) {
    remark = "NEW and ";
  }
  const float n = days[d].nearness, n_before = days[d - 1].nearness, n_after = days[d + 1].nearness;
  if (n > n_before && n > n_after) {
    remark += "nearest and ";
  } else if (n < n_before && n < n_after) {
    remark += "farthest and ";
  }
  return remark;
}

std::string moon_phase_text(const ChartDays& days) {
  char buf[128];
  // The casts cut the fraction off, so 99.8 prints as 99.
  std::snprintf(buf, sizeof buf, "Moon is %s%2d%% illuminated   \xB3   Moon is %s%2d%% illuminated",
                moon_remark(days, 1).c_str(), static_cast<int>(days[1].illumination),
                moon_remark(days, 2).c_str(), static_cast<int>(days[2].illumination));
  return buf;
}

}  // namespace chart
