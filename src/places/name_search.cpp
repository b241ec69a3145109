/*
 * Finds places by sound: the typed text and each table name are reduced to a letter and three
 * digits, and the two codes are compared. The search walks regions, areas and places in table
 * order, then thins the list if it is too long for the menu. Matches hold indices and a pointer to
 * the table's own text, so they rely on the table staying in place.
 */
#include "places/name_search.h"

#include <cstring>

#include "places/places_db.h"

namespace places {

namespace {

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char sound_digit(char c) {
  switch (ascii_upper(c)) {
    case 'B': case 'F': case 'P': case 'V':
      return '1';
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z':
      return '2';
    case 'D': case 'T':
      return '3';
    case 'L':
      return '4';
    case 'M': case 'N':
      return '5';
    case 'R':
      return '6';
    default:  // vowels, H, W, Y and everything that is not a letter
      return '0';
  }
}

}  // namespace

// "Pierre" gives P600: the second r repeats the digit 6 and is skipped, and the vowels add
// nothing. "Pfister" gives P236, since the f has the same digit as the P before it. An empty text
// keeps "?000", which no name can match because a name is compared from its first letter.
int name_code(std::string_view text, char code[5]) {
  if (text.size() > static_cast<std::size_t>(MAX_CODED_NAME)) return -1;
  std::memcpy(code, "?000", 5);
  if (text.empty()) return 1;
  code[0] = ascii_upper(text[0]);
  char prev = sound_digit(text[0]);
  int i = 1;
  for (std::size_t k = 1; k < text.size() && i < 4; ++k) {
    char d = sound_digit(text[k]);
    if (d == prev) continue;  // equal neighbours count once
    if (d != '0') code[i++] = d;
    prev = d;  // a '0' between equal digits lets the second count again
  }
  return 1;
}

// The test is one-sided. A search for P600 accepts "Parker" (P626), because the comparison ends at
// the search code's first 0, while a search for P626 rejects "Pierre" (P600).
bool name_is_similar(const char* name, const char code[5]) {
  while (*name != '\0' && !is_letter(*name)) ++name;
  if (*name == '\0' || ascii_upper(*name) != code[0]) return false;
  char own[5];
  if (name_code(name, own) < 0) return false;
  for (int i = 1; i < 4; ++i) {
    if (code[i] == '0') return true;
    if (own[i] != code[i]) return false;
  }
  return true;
}

SearchResult search_places(std::string_view typed) {
  SearchResult result;
  if (name_code(typed, result.code) < 0) return result;
  for (int r = 0; r < state_info.region_count; ++r) {
    const Region& region = state_regions[r];
    for (int a = 0; a < region.area_count; ++a) {
      const Area& area = region.areas[a];
      for (int p = 0; p < area.place_count; ++p) {
        if (name_is_similar(area.places[p].name, result.code)) {
          result.matches.push_back({area.places[p].name, r, a, p});
        }
      }
    }
  }
  // Too many for the menu: keep the names that agree with the typed letters,
  // one position after the other, until few enough remain.
  std::vector<SearchMatch>& m = result.matches;
  // Position 0 is skipped because the sound code has already matched the first letter. Letters are
  // compared exactly, including case, and a name too short to have position k counts as
  // disagreeing.
  for (std::size_t k = 1; k < typed.size() && m.size() > MAX_SEARCH_RESULTS; ++k) {
    // The size is tested here too, so removal stops in mid-pass once 23 remain: of 25 matches only
    // the first two that disagree go, and later ones stay unchecked.
    for (std::size_t i = 0; i < m.size() && m.size() > MAX_SEARCH_RESULTS;) {
      bool agrees = k < std::strlen(m[i].name) && m[i].name[k] == typed[k];
      if (agrees) {
        ++i;
      } else {
        m.erase(m.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  if (m.size() > MAX_SEARCH_RESULTS) {
    // The end of the list is kept: with 30 left, the first 7 are dropped. Only this step sets cut;
    // names removed by the narrowing above do not.
    m.erase(m.begin(), m.end() - MAX_SEARCH_RESULTS);
    result.cut = true;
  }
  return result;
}

std::string search_match_item(const SearchMatch& match) {
  return std::string(match.name) + ", " + state_regions[match.region].areas[match.area].name;
}

}  // namespace places
