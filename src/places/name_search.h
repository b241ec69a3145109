// The search of the places table by how a name sounds: a four-character
// sound code (a letter and three digits) of the typed name, every place whose
// name sounds alike as far as that code goes, narrowed by the typed letters
// when there are more than a menu can show.
#pragma once

#include <string>
#include <string_view>
#include <vector>


namespace places {

constexpr int MAX_SEARCH_RESULTS = 23;  // menu rows 1 to 23
constexpr int MAX_CODED_NAME = 30;      // longer texts get no code

struct SearchMatch {
  const char* name;
  int region, area, place;
};

struct SearchResult {
  char code[5] = "?000";
  std::vector<SearchMatch> matches;  // in table order
  bool cut = false;                  // more matches than shown (" More! ")
};

// The sound code of text into code (4 characters and a NUL): its first
// character upper-cased, then the digits of the following consonant sounds.
// Returns 1, or -1 (code untouched) when text is longer than 30 characters.
int name_code(std::string_view text, char code[5]);

// Whether a table name sounds like the search code as far as the code's
// digits go (a '0' digit ends the comparison).
bool name_is_similar(const char* name, const char code[5]);

// Everything the interactive search lists for typed, narrowed and cut the
// same way.
SearchResult search_places(std::string_view typed);

// "Pierre, Hughes": a match as its menu item.
std::string search_match_item(const SearchMatch& match);

}  // namespace places
