/*
 * Registers the options for a place anywhere on Earth and turns them into the program's
 * coordinates and clock. resolve_world_place has to run before resolve_world_clock, because it
 * leaves a city's zone in place.zone for the clock step to load. Values stay text until then, and
 * an empty string means the option was not given.
 */
#include "world_options.h"

#include "world_place.h"

namespace report {

void add_world_options(CLI::App& command, PlaceDateOptions& options) {
  command.add_option("--city", options.city, "a city of the world, by name (and region or country)")
      ->check(app::takes_not_empty("a city's NAME[,COUNTRY]"))
      ->type_name("NAME[,COUNTRY]");
  command.add_option("--latitude", options.decimal_latitude, "latitude, decimal degrees, north positive")
      ->check(app::takes_not_empty("a latitude in decimal DEGREES"))
      ->type_name("DEGREES");
  command.add_option("--longitude", options.decimal_longitude, "longitude, decimal degrees, east positive")
      ->check(app::takes_not_empty("a longitude in decimal DEGREES"))
      ->type_name("DEGREES");
  command.add_option("--zone", options.zone, "time zone of the system's database, with its own daylight time")
      ->check(app::takes_not_empty("a time zone as AREA/LOCATION"))
      ->type_name("AREA/LOCATION");
}

bool resolve_world_place(const PlaceDateOptions& options, PlaceCoordinates& place, bool& handled,
                         std::string& error) {
  const bool by_city = !options.city.empty();
  // One half is enough to count, so a lone --latitude gets the message below instead of being
  // ignored.
  const bool by_degrees = !options.decimal_latitude.empty() || !options.decimal_longitude.empty();
  handled = by_city || by_degrees;
  // --tz is left out here, since it may accompany a city or decimal degrees.
  const bool by_design = !options.place.empty() || !options.latitude.empty() ||
                         !options.longitude.empty();
  if (handled && ((by_city && by_degrees) || by_design)) {
    error = "give one place: --place, --city, --lat and --lon, or --latitude and --longitude";
    return false;
  }
  // Whoever names the place, one clock.
  if (!options.zone.empty() && !options.time_zone.empty()) {
    error = "give --tz or --zone, not both";
    return false;
  }
  // Success with handled false leaves place untouched, for the caller to resolve from the other
  // options.
  if (!handled) return true;
  if (by_city) {
    WorldCity city;
    if (!find_one_city(options.city, city, error)) return false;
    place.name = city.name;
    place.city = true;
    place.latitude = coordinate_of_degrees(city.latitude);
    // The city's longitude is east positive, hence the minus: 2.35 east is 141 minutes, stored as
    // -221.
    place.longitude = coordinate_of_degrees(-city.longitude);
    // A --tz of the design's clock or a --zone of the user's own wins.
    if (options.time_zone.empty()) place.zone = city.zone;
    return true;
  }
  if (options.decimal_latitude.empty() || options.decimal_longitude.empty() ||
      (options.zone.empty() && options.time_zone.empty())) {
    error = "give the place by degrees as --latitude DEGREES --longitude DEGREES with --zone AREA/LOCATION or --tz HOURS";
    return false;
  }
  // Both numbers are parsed before place is written, so bad input leaves it unchanged.
  double latitude = 0, longitude = 0;
  if (!parse_decimal_degrees(options.decimal_latitude, 90, "the latitude", latitude, error)) return false;
  if (!parse_decimal_degrees(options.decimal_longitude, 180, "the longitude", longitude, error))
    return false;
  // 44.3667 degrees rounds to 2662 minutes, which is 44 * 100 + 22 = 4422.
  place.latitude = coordinate_of_degrees(latitude);
  place.longitude = coordinate_of_degrees(-longitude);  // the program counts west positive
  return true;
}

bool resolve_world_clock(const PlaceDateOptions& options, PlaceCoordinates& place, int year,
                         std::string& error) {
  if (!options.zone.empty()) place.zone = options.zone;
  // With no zone place.clock is not filled, and place.time_zone applies.
  if (place.zone.empty()) return true;
  // The chart's days reach a day into the years beside the date's.
  return zone_clock(place.zone, year - 1, year + 1, place.clock, error);
}

}  // namespace report
