/*
 * Turns rated days and their periods into the text of one iCalendar file. Every line goes through
 * one helper that joins name and value, folds the line and ends it with CRLF, while free text is
 * escaped before it gets there. Event times are written in UTC, and the readings in the
 * description come from each period's clock fields. Nothing is written to disk here: the caller
 * receives the finished string.
 */
#include "best_calendar.h"

#include <cmath>
#include <cstdio>

#include "astro/calendar.h"
#include "parse_arguments.h"
#include "report_texts.h"

namespace report {

namespace {

constexpr std::size_t FOLD_OCTETS = 75;

// 19940110T044800Z
std::string utc_text(std::int64_t utc) {
  const std::tm tm = astro::utc_time(utc);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// "moonrise, sunset and moon overhead"
std::string causes_text(const chart::BestPeriod& p) { return app::word_list(chart::cause_names(p), " and "); }

// Folding comes after the join, so the name and colon count towards the first line's 75 octets.
// The value is taken as it stands: free text must be escaped already.
std::string property(std::string_view name, std::string_view value) {
  return ics_folded(std::string(name) + ":" + std::string(value));
}

// Decimal degrees, north and east positive, for GEO.
std::string degrees(int value, bool west_positive) {
  // The encoding is degrees times 100 plus minutes, so 4310 gives 43 + 10/60 = 43.1667. The split
  // is done on the absolute value and the sign put back afterwards; with west positive, 9700
  // becomes -97.0000.
  const int v = value < 0 ? -value : value;
  double d = v / 100 + (v % 100) / 60.0;
  if (value < 0) d = -d;
  if (west_positive) d = -d;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", d);
  return buf;
}

}  // namespace

// A single pass, so the backslashes it adds are not escaped again. Dropping the carriage return
// makes a CRLF in the text a single \n.
std::string ics_escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ';': out += "\\;"; break;
      case ',': out += "\\,"; break;
      case '\n': out += "\\n"; break;
      case '\r': break;
      default: out += c;
    }
  }
  return out;
}

// A line of 200 ASCII octets comes out as 75, then a blank and 74, then a blank and the last 51.
std::string ics_folded(std::string_view line) {
  std::string out;
  std::size_t width = FOLD_OCTETS;  // the first line's room; later ones lose the leading blank
  while (line.size() > width) {
    std::size_t cut = width;
    // Never inside a UTF-8 character: back off its continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    width = FOLD_OCTETS - 1;
  }
  out.append(line);
  out += "\r\n";
  return out;
}

// Built from the peak's instant and the encoded coordinates, not the place's name, so renaming a
// place keeps its events' UIDs.
std::string period_uid(const CalendarPlace& place, const chart::BestPeriod& period) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s-%d-%d@best.quillfin", utc_text(period.peak.utc).c_str(), place.latitude,
                place.longitude);
  return buf;
}

std::string best_calendar(const CalendarPlace& place, const std::vector<chart::BestDay>& days,
                          double min_value, std::int64_t now) {
  const std::string name = place.name.empty()
                               ? std::to_string(place.latitude) + " N " + std::to_string(place.longitude) + " W"
                               : place.name;
  std::string out;
  out += property("BEGIN", "VCALENDAR");
  out += property("VERSION", "2.0");
  out += property("PRODID", "-//Quillfin//quillfin-report best//EN");
  out += property("CALSCALE", "GREGORIAN");
  out += property("METHOD", "PUBLISH");
  out += property("X-WR-CALNAME", ics_escaped("Quillfin best hours: " + name));
  const std::string stamp = utc_text(now);
  for (const chart::BestDay& d : days) {
    const SunMoonTimes t = sun_moon_times(d.events, d.search_flags);
    const std::string day_text = "Sunrise " + clock_text(t.sunrise) + ", sunset " + clock_text(t.sunset) +
                                 ", moonrise " + clock_text(t.moonrise) + ", moonset " +
                                 clock_text(t.moonset) + " (" + (d.daylight_time ? "daylight" : "standard") +
                                 " time); the day rated " + std::to_string(d.rating) + " of " +
                                 std::to_string(chart::BEST_RATING) + ".";
    for (const chart::BestPeriod& p : d.periods) {
      // A peak equal to min_value is kept: with 70, a period peaking at 70.0 gets an event and one
      // at 69.9 does not.
      if (p.peak_value < min_value) continue;
      const std::string value = value_text(p.peak_value);
      out += property("BEGIN", "VEVENT");
      out += property("UID", period_uid(place, p));
      out += property("DTSTAMP", stamp);
      out += property("DTSTART", utc_text(p.start.utc));
      out += property("DTEND", utc_text(p.end.utc));
      out += property("SUMMARY", ics_escaped("Best hours " + value + ": " + causes_text(p)));
      // Escaped once as a whole, so the commas and the newline before the day's text are covered
      // too.
      out += property("DESCRIPTION",
                      ics_escaped("Peak " + value + " at " + clock_reading(p.peak.clock) + " (Best = 100), from " +
                                  clock_reading(p.start.clock) + " to " + clock_reading(p.end.clock) + ", made by " +
                                  causes_text(p) + ".\n" + day_text));
      out += property("LOCATION", ics_escaped(name));
      // Not escaped: this semicolon separates latitude from longitude and must stay bare.
      out += property("GEO", degrees(place.latitude, false) + ";" + degrees(place.longitude, true));
      out += property("TRANSP", "TRANSPARENT");
      out += property("END", "VEVENT");
    }
  }
  out += property("END", "VCALENDAR");
  return out;
}

}  // namespace report
