#include "world_place.h"

#include <geonames/geonames.h>
#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/cp437.h"

namespace report {
namespace {

template <typename T>
struct GFree {
  void operator()(T* p) const { g_free(p); }
};
template <typename T>
using GOwned = std::unique_ptr<T, GFree<T>>;

// Lower case without accents, for comparing names as a user types them.
std::string folded(std::string_view text) {
  const std::string s(text);
  GOwned<char> ascii(g_str_to_ascii(s.c_str(), "C"));
  GOwned<char> lower(g_ascii_strdown(ascii.get(), -1));
  return lower.get();
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

WorldCity city_at(int index) {
  GeonamesCity* c = geonames_get_city(index);
  auto text = [](const char* s) { return std::string(s ? s : ""); };
  WorldCity city{text(geonames_city_get_name(c)),      text(geonames_city_get_state(c)),
                 text(geonames_city_get_country(c)),   text(geonames_city_get_country_code(c)),
                 text(geonames_city_get_timezone(c)),  geonames_city_get_latitude(c),
                 geonames_city_get_longitude(c),       geonames_city_get_population(c)};
  geonames_city_free(c);
  return city;
}

std::string population_text(unsigned n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The zone database's folder, as the C library reads it.
std::filesystem::path zone_folder() {
  const char* dir = std::getenv("TZDIR");
  return dir && *dir ? dir : "/usr/share/zoneinfo";
}

// An IANA name: letters, digits and "_+-" in parts joined by '/', none
// starting with '.' (so never a path out of the database).
bool is_zone_name(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/') return false;
  char previous = '/';
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '+' || c == '-' || c == '/';
    if (!ok || (c == '/' && previous == '/')) return false;
    if (previous == '/' && (c == '.' || c == '-')) return false;
    previous = c;
  }
  return true;
}

// A file of the zone database: "TZif", then counts of what follows, which
// the file holds whole (from version 2 a second part with 64-bit times
// follows the first). The folder holds other files too (leapseconds, say),
// and a file may be cut short; the C library takes either as UTC.
bool is_zone_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  constexpr std::uintmax_t HEADER = 44;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return false;
  std::uintmax_t at = 0;
  for (int part = 0; part < 2; ++part) {
    unsigned char h[HEADER];
    if (size < at + HEADER || !in.seekg(static_cast<std::streamoff>(at)) ||
        !in.read(reinterpret_cast<char*>(h), HEADER) || std::string_view(reinterpret_cast<char*>(h), 4) != "TZif")
      return false;
    const auto count = [&](int i) {
      const unsigned char* c = h + 20 + 4 * i;
      return std::uintmax_t{c[0]} << 24 | std::uintmax_t{c[1]} << 16 | std::uintmax_t{c[2]} << 8 | c[3];
    };
    const std::uintmax_t time_size = part == 0 ? 4 : 8;
    const std::uintmax_t isut = count(0), isstd = count(1), leap = count(2), times = count(3), types = count(4),
                         chars = count(5);
    if (types == 0 && (part == 1 || h[4] < '2')) return false;  // the part the library reads
    at += HEADER + times * (time_size + 1) + types * 6 + chars + leap * (time_size + 4) + isstd + isut;
    if (size < at) return false;
    if (h[4] < '2') break;  // version 1: the first part is all
  }
  return true;
}

struct Reading {
  int offset_minutes = 0;
  bool daylight = false;
  bool operator==(const Reading&) const = default;
};

// The zone's readings, as the C library's local time gives them: past the
// last change its file lists (2037 in most) it follows the rule at the
// file's end, as the system's own tools do - negative daylight time (Ireland's
// winter) included. The process's TZ is the zone's while the readings are
// taken, and as it was afterwards: nothing else runs meanwhile.
class ZoneReadings {
 public:
  explicit ZoneReadings(const std::filesystem::path& file) {
    if (const char* tz = std::getenv("TZ")) old_tz_ = tz;
    ::setenv("TZ", (":" + file.string()).c_str(), 1);
    ::tzset();
  }
  ~ZoneReadings() {
    if (old_tz_) ::setenv("TZ", old_tz_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  ZoneReadings(const ZoneReadings&) = delete;
  ZoneReadings& operator=(const ZoneReadings&) = delete;

  Reading at(std::int64_t utc) const {
    const std::time_t t = static_cast<std::time_t>(utc);
    std::tm local{};
    if (!::localtime_r(&t, &local)) return {};
    return {static_cast<int>(local.tm_gmtoff / 60), local.tm_isdst > 0};
  }

 private:
  std::optional<std::string> old_tz_;
};

}  // namespace

std::vector<WorldCity> find_cities(std::string_view name, const std::vector<std::string>& qualifiers) {
  const std::string query = trimmed(name);
  std::vector<WorldCity> cities;
  if (query.empty()) return cities;
  guint count = 0;
  GOwned<gint> indices(
      geonames_query_cities_sync(query.c_str(), GEONAMES_QUERY_DEFAULT, &count, nullptr, nullptr));
  const std::string wanted = folded(query);
  for (guint i = 0; i < count; ++i) {
    WorldCity city = city_at(indices.get()[i]);
    if (folded(city.name) != wanted) continue;
    const bool qualified = std::all_of(qualifiers.begin(), qualifiers.end(), [&](const std::string& q) {
      const std::string f = folded(trimmed(q));
      return f == folded(city.country) || f == folded(city.country_code) || f == folded(city.region);
    });
    if (qualified) cities.push_back(std::move(city));
  }
  std::stable_sort(cities.begin(), cities.end(),
                   [](const WorldCity& a, const WorldCity& b) { return a.population > b.population; });
  return cities;
}

bool find_one_city(std::string_view text, WorldCity& found, std::string& error) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    parts.emplace_back(text.substr(from, comma == std::string_view::npos ? comma : comma - from));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  const std::string name = parts.front();
  parts.erase(parts.begin());
  const std::vector<WorldCity> cities = find_cities(name, parts);
  if (cities.empty()) {
    error = "no city named \"" + std::string(text) + "\" in the world's cities";
    return false;
  }
  if (cities.size() > 1) {
    error = "\"" + std::string(text) + "\" names " + std::to_string(cities.size()) +
            " cities, add the region or country (--city NAME,COUNTRY)";
    for (const WorldCity& c : cities) {
      error += "; " + c.name + ", " + c.region + ", " + c.country + " (" + c.country_code +
               "), population " + population_text(c.population);
    }
    return false;
  }
  found = cities.front();
  return true;
}

bool parse_decimal_degrees(std::string_view text, double limit, const char* what, double& degrees,
                           std::string& error) {
  const std::string shown(text);
  // Digits with at most one point and a sign in front: no exponents, no
  // "nan" or "inf".
  bool digit = false;
  int points = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') digit = true;
    else if (c == '.') ++points;
    else if (!((c == '-' || c == '+') && i == 0)) digit = false, points = 2;
  }
  double v = 0;
  const char* first = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
  if (!digit || points > 1 || ec != std::errc{} || end != text.data() + text.size()) {
    error = std::string(what) + " must be decimal degrees such as 44.3667, not \"" + shown + "\"";
    return false;
  }
  if (v > limit || v < -limit) {
    error = std::string(what) + " " + shown + " is beyond " + std::to_string(static_cast<int>(limit)) +
            " degrees";
    return false;
  }
  degrees = v;
  return true;
}

int coordinate_of_degrees(double degrees) {
  const long minutes = std::lround(std::fabs(degrees) * 60);
  const int value = static_cast<int>(minutes / 60 * 100 + minutes % 60);
  return degrees < 0 ? -value : value;
}

bool zone_clock(std::string_view name, int first_year, int last_year, astro::LocalClock& clock,
                std::string& error) {
  const std::string zone_name(name);
  std::error_code ec;
  // Absolute: the C library would look for a relative one within TZDIR.
  const auto path = std::filesystem::absolute(zone_folder() / zone_name, ec);
  if (ec || !is_zone_name(name) || !std::filesystem::is_regular_file(path, ec) || !is_zone_file(path)) {
    error = "no time zone \"" + zone_name + "\" in the system's zone database (" +
            zone_folder().string() + "); give one as AREA/LOCATION, such as Europe/Paris";
    return false;
  }
  // The zone's readings over the years, sampled every 6 hours; a change
  // between two samples is found to the second. Clocks change far less often.
  const std::int64_t from = astro::stamp_from_standard_time(first_year, 1, 1) - 86400;
  const std::int64_t to = astro::stamp_from_standard_time(last_year + 1, 1, 1) + 86400;
  constexpr std::int64_t STEP = 6 * 3600;
  const ZoneReadings zone(path);
  std::vector<std::pair<std::int64_t, Reading>> changes{{from, zone.at(from)}};
  for (std::int64_t t = from + STEP; t < to + STEP; t += STEP) {
    const Reading r = zone.at(t);
    if (r == changes.back().second) continue;
    std::int64_t lo = t - STEP, hi = t;  // lo reads the old, hi the new
    while (hi - lo > 1) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (zone.at(mid) == r) hi = mid;
      else lo = mid;
    }
    changes.emplace_back(hi, r);
  }

  // The database tells whether a period is daylight time, not by how much:
  // it is the difference to the standard time before it (after it, for a
  // first period in daylight time; an hour when the zone never has any).
  clock.periods.clear();
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const Reading& r = changes[i].second;
    int daylight = 0;
    if (r.daylight) {
      std::optional<int> standard;
      for (std::size_t j = i; j-- > 0 && !standard;)
        if (!changes[j].second.daylight) standard = changes[j].second.offset_minutes;
      for (std::size_t j = i + 1; j < changes.size() && !standard; ++j)
        if (!changes[j].second.daylight) standard = changes[j].second.offset_minutes;
      daylight = standard ? r.offset_minutes - *standard : 60;
    }
    clock.periods.push_back({changes[i].first, r.offset_minutes, daylight});
  }
  // A daylight time behind its standard time (Ireland's winter, as its zone
  // file tells it) is told the usual way round: the winter's offset is
  // standard time, and the summers beside it, shorter than a year, are
  // daylight time by the difference (not the first period: it began before
  // the readings, so its length is not known).
  constexpr std::int64_t YEAR = 365 * 86400LL;
  for (std::size_t i = 0; i < clock.periods.size(); ++i) {
    astro::ClockPeriod& p = clock.periods[i];
    if (p.daylight_minutes >= 0) continue;
    p.daylight_minutes = 0;
    for (const std::size_t j : {i - 1, i + 1}) {
      if (j == 0 || j >= clock.periods.size() || changes[j].second.daylight) continue;
      astro::ClockPeriod& summer = clock.periods[j];
      const std::int64_t end = j + 1 < changes.size() ? changes[j + 1].first : to;
      if (end - changes[j].first < YEAR && summer.offset_minutes > p.offset_minutes)
        summer.daylight_minutes = summer.offset_minutes - p.offset_minutes;
    }
  }
  return true;
}

std::string screen_name(std::string_view utf8, std::size_t max_characters) {
  std::string out;
  const std::string s(utf8);
  const char* p = s.c_str();
  const char* end = p + s.size();
  if (!g_utf8_validate(p, static_cast<gssize>(s.size()), nullptr)) {
    for (char c : s) out += (static_cast<unsigned char>(c) < 0x80 && c >= ' ') ? c : '?';
  } else {
    for (; p < end; p = g_utf8_next_char(p)) {
      const gunichar u = g_utf8_get_char(p);
      const int code = u < 0x20 ? -1 : platform::unicode_to_cp437(u);
      if (code >= 0) {
        out += static_cast<char>(code);
        continue;
      }
      const std::string one(p, static_cast<const char*>(g_utf8_next_char(p)));
      GOwned<char> ascii(g_str_to_ascii(one.c_str(), "C"));
      out += ascii && *ascii ? ascii.get() : "?";
    }
  }
  if (out.size() > max_characters && max_characters > 0) {
    out.resize(max_characters - 1);
    out += '.';
  }
  return out;
}

}  // namespace report
