/*
 * Scans the table's regions, areas and places, then the user's special slots, and collects the
 * index triple of each match, so a name found in several areas gives several results.
 */
#include "places/place_lookup.h"

#include "places/places_db.h"

namespace places {

namespace {

bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only A to Z are folded; other bytes must match exactly, whatever the locale.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::vector<PlaceRef> places_named(const SpecialPlaces& special, std::string_view name,
                                   std::string_view area) {
  std::vector<PlaceRef> found;
  for (int r = 0; r < state_info.region_count; ++r) {
    const Region& region = state_regions[r];
    for (int a = 0; a < region.area_count; ++a) {
      if (!area.empty() && !same_text(area, region.areas[a].name)) continue;
      for (int p = 0; p < region.areas[a].place_count; ++p) {
        if (same_text(name, region.areas[a].places[p].name)) found.push_back({r, a, p});
      }
    }
  }
  if (area.empty() || same_text(area, SPECIAL_AREA_NAME) || same_text(area, "Special")) {
    for (int s = 0; s < special.count; ++s) {
      // The area index is one past region 0's last area, the mark by which place_info reads the
      // special slots instead of the table.
      if (same_text(name, special.slots[s].name)) found.push_back({0, state_regions[0].area_count, s});
    }
  }
  return found;
}

}  // namespace places
