// quillfin-report places: the state's places in table order, or what the
// interactive name search lists for a typed name. Also resolves --place
// NAME[,AREA] for the other commands.
#include <iconv.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cstdio>
#include <memory>
#include <string>

#include "command_line.h"
#include "place_date_options.h"
#include "places/name_search.h"
#include "places/place_lookup.h"
#include "places/places_db.h"
#include "profile/profile_file.h"
#include "platform/cp437.h"
#include "screen/text.h"

namespace report {
namespace {

constexpr std::size_t TYPED_NAME_MAX = 20;  // the search dialog's field

// The command line speaks UTF-8, the places and the dialogs code page 437.
// A text becomes the bytes the dialog would hold; false when it is not
// valid UTF-8 or has a character code page 437 cannot show.
bool cp437_from_utf8(std::string_view utf8, std::string& cp437) {
  // Cleared first because the loop below appends. A conversion that fails part way leaves the
  // characters done so far in cp437, so a caller may use the text only after true. An empty input
  // gives an empty text and true.
  cp437.clear();
  // char32_t in this machine's byte order, without a byte-order mark.
  constexpr const char* UTF32 =
      std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
  iconv_t to_utf32 = iconv_open(UTF32, "UTF-8");
  if (to_utf32 == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in(utf8);
  // One slot per input byte is always enough, since a UTF-8 character takes at least one byte and
  // becomes a single char32_t. The output therefore can't run out of room, and one iconv call does
  // the whole text.
  std::u32string wide(in.size(), U'\0');
  char* src = in.data();
  std::size_t src_left = in.size();
  char* dst = reinterpret_cast<char*>(wide.data());
  std::size_t dst_left = wide.size() * sizeof(char32_t);
  const std::size_t done = iconv(to_utf32, &src, &src_left, &dst, &dst_left);
  iconv_close(to_utf32);
  // iconv returns -1 for an invalid sequence and also for one that breaks off at the end of the
  // input, so half a character is refused, not dropped.
  if (done == static_cast<std::size_t>(-1) || src_left != 0) return false;
  // dst_left counts the bytes not written. "é" is two bytes, so two slots are made and one is
  // filled; 4 bytes remain, and 2 - 4 / 4 leaves one character.
  wide.resize(wide.size() - dst_left / sizeof(char32_t));
  for (char32_t u : wide) {
    const int code = platform::unicode_to_cp437(u);
    if (code < 0) return false;
    cp437 += static_cast<char>(code);
  }
  return true;
}

std::string utf8_of(std::string_view cp437) {
  std::string out;
  platform::append_cp437_as_utf8(cp437, out);
  return out;
}

struct PlacesOptions {
  std::string search;
  // Tells an absent --search from one with an empty value, which the empty string in search can't
  // do. The command's callback sets it.
  bool searching = false;
  std::string format = "text";
};

// The widths 5, 6 and 2 match the lat, lon and tz columns of the heading in list_places, so change
// both together. 4405, 10314 and 7 give " 4405  10314  7".
std::string coordinates_text(int latitude, int longitude, int time_zone) {
  char text[64];
  std::snprintf(text, sizeof text, "%5d %6d %2d", latitude, longitude, time_zone);
  return text;
}

// Walks regions, areas and places in stored order for both formats, without sorting or filtering.
// The time zone comes from the area, so all places of an area show the same one.
Result list_places(const PlacesOptions& options) {
  using places::state_regions;
  Result result;
  if (options.format == "json") {
    // ordered_json keeps the keys in the order they are inserted; the plain json type would sort
    // them by name.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const places::Region& region : state_regions) {
      for (int a = 0; a < region.area_count; ++a) {
        const places::Area& area = region.areas[a];
        for (int p = 0; p < area.place_count; ++p) {
          rows.push_back({{"region", region.name},
                          {"area", area.name},
                          {"place", area.places[p].name},
                          {"latitude", area.places[p].latitude},
                          {"longitude", area.places[p].longitude},
                          {"time_zone", area.time_zone}});
        }
      }
    }
    result.output = nlohmann::ordered_json{{"places", rows}}.dump() + "\n";
    return result;
  }
  // A row with all names within their columns takes 72 characters. The widths are minimums, so a
  // longer name shifts the columns to its right, and snprintf cuts a row that would overflow the
  // buffer.
  char line[160];
  std::snprintf(line, sizeof line, "%-19s %-15s %-19s %5s %6s %2s\n", "region", "area", "place",
                "lat", "lon", "tz");
  result.output = line;
  for (const places::Region& region : state_regions) {
    for (int a = 0; a < region.area_count; ++a) {
      const places::Area& area = region.areas[a];
      for (int p = 0; p < area.place_count; ++p) {
        std::snprintf(line, sizeof line, "%-19s %-15s %-19s %s\n", region.name, area.name,
                      area.places[p].name,
                      coordinates_text(area.places[p].latitude, area.places[p].longitude,
                                       area.time_zone)
                          .c_str());
        result.output += line;
      }
    }
  }
  return result;
}

// Checks the name as the dialog's field would limit it, then writes what search_places returns.
// The checks work on the converted text, so they must follow the conversion.
Result search(const PlacesOptions& options) {
  std::string typed;
  bool typable = cp437_from_utf8(options.search, typed);
  // The cast matters where char is signed: bytes from 0x80 up, such as accented letters, would be
  // negative there and be refused as control characters. A failed conversion stays refused,
  // because typable can only turn from true to false here.
  for (char c : typed) typable = typable && static_cast<unsigned char>(c) >= ' ' && c != '\x7f';
  if (!typable) {
    return bad_input("a search name is text that can be typed into the search dialog: "
                     "no control characters, only characters of code page 437");
  }
  // Code page 437 has one byte per character, so this counts characters. Twenty accented letters
  // pass, though they take forty bytes in UTF-8.
  if (typed.size() > TYPED_NAME_MAX) {
    return bad_input("a search name has at most " + std::to_string(TYPED_NAME_MAX) +
                     " characters, as in the search dialog");
  }
  const places::SearchResult found = places::search_places(typed);
  Result result;
  if (options.format == "json") {
    nlohmann::ordered_json matches = nlohmann::ordered_json::array();
    for (const places::SearchMatch& m : found.matches) {
      matches.push_back({{"place", m.name},
                         {"area", places::state_regions[m.region].areas[m.area].name},
                         {"region", places::state_regions[m.region].name}});
    }
    result.output = nlohmann::ordered_json{
                        {"code", utf8_of(found.code)}, {"cut", found.cut}, {"matches", matches}}
                        .dump() +
                    "\n";
    return result;
  }
  // The code is written even when nothing matches, so the text output always has a first line to
  // show how the name was encoded.
  result.output = "code " + utf8_of(found.code) + "\n";
  for (const places::SearchMatch& m : found.matches) {
    result.output += utf8_of(places::search_match_item(m)) + "\n";
  }
  if (found.matches.empty()) result.output += "no similar names\n";
  if (found.cut) result.output += " More! \n";
  return result;
}

}  // namespace

// The places of a name in an area (any area when empty), both trimmed: no
// name has outer blanks, so "Rapid City, Pennington K-R" as the search lists
// it works as well.
static std::vector<places::PlaceRef> places_named_as_typed(const places::SpecialPlaces& special, std::string_view typed_name,
                                                    std::string_view typed_area, std::string& name, std::string& area) {
  screen::text_trim(typed_name, name);
  screen::text_trim(typed_area, area);
  // Special places keep the code page 437 text typed into the editor.
  std::string cp437_name, cp437_area;
  if (!cp437_from_utf8(name, cp437_name) || !cp437_from_utf8(area, cp437_area)) return {};
  return places::places_named(special, cp437_name, cp437_area);
}

// --place NAME[,AREA] of the other commands: the table's places and the
// special places of the profile file. The whole text is a name first, since
// the editor takes commas in a special place's name; then what follows its
// last comma is the area (no area's name has a comma).
bool lookup_place(std::string_view typed, const char* profile_path, PlaceCoordinates& found, std::string& error) {
  std::string not_read;
  profile::Profile read;
  if (profile::profile_read(profile_path, read, not_read) == profile::ProfileRead::Failed) {
    error = "the profile was not read: " + not_read;
    return false;
  }
  const places::SpecialPlaces& special = read.special_places;
  std::string name, area;
  std::vector<places::PlaceRef> refs = places_named_as_typed(special, typed, {}, name, area);
  const std::size_t comma = typed.rfind(',');
  if (refs.empty() && comma != std::string_view::npos)
    refs = places_named_as_typed(special, typed.substr(0, comma), typed.substr(comma + 1), name, area);
  if (refs.empty()) {
    error = "no place named \"" + name + "\"" +
            (area.empty() ? std::string() : " in area \"" + area + "\"") +
            " (quillfin-report places lists them)";
    return false;
  }
  if (refs.size() > 1) {
    error = "\"" + name + "\" is in several areas, give one of:";
    for (const places::PlaceRef& ref : refs) {
      const places::PlaceInfo info = places::place_info(special, ref.region, ref.area, ref.place);
      error += " --place \"" + utf8_of(info.place_name) + "," + info.area_name + "\"";
    }
    return false;
  }
  const places::PlaceInfo info = places::place_info(special, refs[0].region, refs[0].area, refs[0].place);
  found.name = utf8_of(info.place_name);
  found.latitude = info.latitude;
  found.longitude = info.longitude;
  found.time_zone = info.time_zone;
  return true;
}

void register_places_command(CLI::App& app, Result& result) {
  CLI::App* command =
      app.add_subcommand("places", "the state's places in table order, or a sound-alike name search");
  auto options = std::make_shared<PlacesOptions>();
  command->add_option("--search", options->search, "the name as typed into the search dialog")
      ->check(app::takes_not_empty("the NAME to search for"))
      ->type_name("NAME");
  command->add_option("--format", options->format, "output format")
      ->check(app::takes_one_of({"text", "json"}))
      ->type_name("text|json");
  command->callback([command, options, &result] {
    options->searching = command->count("--search") > 0;
    result = options->searching ? search(*options) : list_places(*options);
  });
}

}  // namespace report
