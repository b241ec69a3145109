// Places anywhere on Earth for the report commands: cities of a world
// gazetteer, coordinates in decimal degrees, and the clocks of the system's
// time zone database.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "astro/calendar.h"

namespace report {

// A city of the gazetteer.
struct WorldCity {
  std::string name;     // UTF-8
  std::string region;   // state, province, ...
  std::string country;
  std::string country_code;
  std::string zone;     // IANA name
  double latitude = 0;  // degrees, north positive
  double longitude = 0;  // degrees, east positive
  unsigned population = 0;
};

// The cities called name (letters compared without case and accents) whose
// country, country code or region matches each qualifier, largest first.
std::vector<WorldCity> find_cities(std::string_view name, const std::vector<std::string>& qualifiers);

// Finds --city NAME[,REGION][,COUNTRY]. False with a message when there is
// no such city, or when there are several: then the message lists them.
bool find_one_city(std::string_view text, WorldCity& found, std::string& error);

// A decimal number of degrees within -limit .. limit ("44.3667", "-100.35").
bool parse_decimal_degrees(std::string_view text, double limit, const char* what, double& degrees,
                           std::string& error);

// Degrees as the program's degrees * 100 + minutes, to the nearest minute.
int coordinate_of_degrees(double degrees);

// The clock of an IANA zone of the system's database (AREA/LOCATION) over
// the years first_year .. last_year. False with a message for an unknown zone.
// The zone is read through the C library's local time, with the process's
// TZ set to it meanwhile (and put back before it returns): no other thread
// may read or set the local time or TZ while it runs.
bool zone_clock(std::string_view zone, int first_year, int last_year, astro::LocalClock& clock,
                std::string& error);

// A UTF-8 name in the screen's code page 437, at most max_characters long:
// a character the code page lacks is written as its letters without accents
// where there are such, otherwise as '?'; a longer name is cut to one
// character less and ends in '.'.
std::string screen_name(std::string_view utf8, std::size_t max_characters);

}  // namespace report
