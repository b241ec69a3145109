// The options that name a place anywhere on Earth, beside the design's
// --place and --lat/--lon/--tz:
//   --city NAME[,COUNTRY]                 a city of the world's gazetteer
//   --latitude DEG --longitude DEG        decimal degrees, north and east positive
//   --zone AREA/LOCATION                  the clock of an IANA time zone
#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "place_date_options.h"

namespace report {

void add_world_options(CLI::App& command, PlaceDateOptions& options);

// Resolves --city or --latitude/--longitude into place; handled tells
// whether one of them was given. False with a one-line message on bad input
// or a clash with the design's options.
bool resolve_world_place(const PlaceDateOptions& options, PlaceCoordinates& place, bool& handled,
                         std::string& error);

// The clock of the place's zone (from --zone, or the city's) for the years a
// command may ask about around year; the program's own clock when the place
// has no zone.
bool resolve_world_clock(const PlaceDateOptions& options, PlaceCoordinates& place, int year,
                         std::string& error);

}  // namespace report
