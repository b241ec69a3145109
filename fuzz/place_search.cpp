// The sound-alike place search on any typed text: the code is a letter or
// the typed first character and three digits, the matches are places of the
// table whose names sound alike, never more than a menu shows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "places/name_search.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  const places::SearchResult r = places::search_places(typed);
  if (r.matches.size() > places::MAX_SEARCH_RESULTS) std::abort();
  for (const places::SearchMatch& m : r.matches) {
    if (!places::name_is_similar(m.name, r.code)) std::abort();
    places::search_match_item(m);
  }
  char code[5] = "?000";
  const int coded = places::name_code(typed, code);
  if ((coded == -1) != (typed.size() > places::MAX_CODED_NAME)) std::abort();
  return 0;
}
