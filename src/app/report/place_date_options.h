// The options every command that computes for a place and a date shares:
//   --place NAME[,AREA] | --lat DDMM --lon DDDMM --tz HOURS
//   or a place anywhere on Earth (world_options.h): --city, --latitude,
//   --longitude, --zone
//   --date YYYY-MM-DD   (default: today's month and day in 1994)
//   --profile FILE      (the special places --place may name; default userpro.fil here)
//   --format text|json|csv
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <string_view>

#include "astro/day_events.h"
#include "parse_arguments.h"
#include "profile/profile_file.h"

namespace report {

struct PlaceDateOptions {
  std::string place;
  std::string latitude, longitude, time_zone;
  std::string city, decimal_latitude, decimal_longitude, zone;
  std::string date;
  std::string profile = profile::PROFILE_FILE_NAME;
  std::string format = "text";
};

// Adds the options to a command; the values land in options. Commands that
// write no text (a picture, a printer job) leave --format out.
void add_place_date_options(CLI::App& command, PlaceDateOptions& options, bool with_format = true);

// A place in the program's own encoding: degrees * 100 + minutes, latitude
// north, longitude west positive, whole hours behind Greenwich.
struct PlaceCoordinates {
  std::string name;  // empty for a place given by coordinates
  bool city = false;  // a city of the world: the name is UTF-8
  int latitude = 0;
  int longitude = 0;
  int time_zone = 0;
  // A place that keeps a zone's clock: its IANA name and the clock (then
  // time_zone is not used).
  std::string zone;
  astro::LocalClock clock;
};

// Finds a --place, NAME or NAME,AREA as typed, among the table's places and
// the special places of the profile file. Returns false with a one-line
// message when there is no such place (places_command.cpp, beside the other
// uses of the places' names).
bool lookup_place(std::string_view typed, const char* profile, PlaceCoordinates& found, std::string& error);

struct PlaceDate {
  PlaceCoordinates place;
  astro::EventRequest request;  // the selected date with the place
};

// Checks the options and resolves the place. Returns false with a one-line
// message on bad input.
bool resolve_place_date(const PlaceDateOptions& options, PlaceDate& resolved, std::string& error);

// The one rule for every number option (digits, a sign where negatives are
// allowed).
using app::parse_number;

// The pieces, for commands with options of their own.
bool parse_coordinate(std::string_view text, int max_degrees, const char* what, int& value,
                      std::string& error);
bool parse_date(std::string_view text, int& year, int& month, int& day, std::string& error);
// The date of the options (month 1..12): --date, or today's month and day in
// the prediction year.
bool resolve_date(const PlaceDateOptions& options, int& year, int& month, int& day, std::string& error);

}  // namespace report
