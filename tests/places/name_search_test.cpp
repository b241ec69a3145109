#include "places/name_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "places/places_db.h"

namespace places {
namespace {

std::string code_of(std::string_view text) {
  char code[5] = "----";
  int r = name_code(text, code);
  return r < 0 ? "untouched:" + std::string(code) : std::string(code);
}

TEST(NameSearch, SoundCodes) {
  struct Case {
    std::string text;
    const char* code;
  } cases[] = {
      {"Pierre", "P600"},
      {"Rapid", "R130"},
      {"Huron", "H650"},
      {"S", "S000"},
      {"Sa", "S000"},
      {"pierre", "P600"},    // the letter is upper-cased
      {"Pfister", "P236"},   // the first letter's own digit is not repeated
      {"Lloyd", "L300"},     // equal neighbours count once
      {"Tutt", "T300"},      // the vowel lets the second T count, the third is a neighbour
      {"Ashcraft", "A226"},  // H is a vowel here
      {"Jackson", "J250"},
      {" Pierre", " 160"},   // a leading blank becomes the letter
      {"1abc", "1120"},
      {"", "?000"},
      {"....................", ".000"},
      {std::string(30, 'b'), "B000"},
  };
  for (const Case& c : cases) EXPECT_EQ(code_of(c.text), c.code) << '"' << c.text << '"';
  EXPECT_EQ(code_of(std::string(31, 'b')), "untouched:----");
}

std::vector<std::string> items(const SearchResult& r) {
  std::vector<std::string> out;
  for (const SearchMatch& m : r.matches) out.push_back(search_match_item(m));
  return out;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(NameSearch, ListedResults) {
  SearchResult pierre = search_places("Pierre");
  EXPECT_STREQ(pierre.code, "P600");
  EXPECT_EQ(pierre.matches.size(), 17u);
  EXPECT_FALSE(pierre.cut);
  for (const char* item : {"Pierre, Hughes", "Pierpont, Day", "Presho, Lyman", "Porcupine, Shannon"}) {
    EXPECT_TRUE(contains(items(pierre), item)) << item;
  }

  SearchResult rapid = search_places("Rapid");
  EXPECT_STREQ(rapid.code, "R130");
  EXPECT_EQ(items(rapid), (std::vector<std::string>{"Rapid City, Pennington K-R",
                                                    "Rapid Valley, Pennington K-R"}));

  SearchResult huron = search_places("Huron");
  EXPECT_STREQ(huron.code, "H650");
  EXPECT_EQ(items(huron),
            (std::vector<std::string>{"Huron, Beadle", "Huron Colony, Beadle", "Harrington, Bennett",
                                      "Huron Colony, Clark", "Hermosa, Custer",
                                      "Harney, Pennington A-J"}));

  for (const char* nothing : {" Pierre", "....................", ""}) {
    EXPECT_TRUE(search_places(nothing).matches.empty()) << '"' << nothing << '"';
  }
}

// Every place named name code S000, in table order.
std::vector<const char*> all_s000() {
  std::vector<const char*> names;
  for (const Region& r : state_regions)
    for (int a = 0; a < r.area_count; ++a)
      for (int p = 0; p < r.areas[a].place_count; ++p)
        if (name_is_similar(r.areas[a].places[p].name, "S000")) names.push_back(r.areas[a].places[p].name);
  return names;
}

TEST(NameSearch, TooManyMatchesAreNarrowedThenCut) {
  const std::vector<const char*> s = all_s000();
  ASSERT_EQ(s.size(), 69u);

  // One letter cannot narrow: the last 23 in table order, cut.
  SearchResult one = search_places("S");
  ASSERT_EQ(one.matches.size(), 23u);
  EXPECT_TRUE(one.cut);
  for (std::size_t i = 0; i < 23; ++i) EXPECT_STREQ(one.matches[i].name, s[46 + i]);

  // "Sa": the walk drops names without 'a' second until 23 remain: every
  // kept name before the stop has "Sa", the rest were never compared.
  SearchResult sa = search_places("Sa");
  ASSERT_EQ(sa.matches.size(), 23u);
  EXPECT_FALSE(sa.cut);
  std::size_t with_sa = 0;
  while (with_sa < 23 && std::strncmp(sa.matches[with_sa].name, "Sa", 2) == 0) ++with_sa;
  ASSERT_GT(with_sa, 0u);
  ASSERT_LT(with_sa, 23u) << "the data must leave some names uncompared";
  // The tail is exactly the last 23 - with_sa names of the full list.
  for (std::size_t i = with_sa; i < 23; ++i) EXPECT_STREQ(sa.matches[i].name, s[69 - 23 + i]);
  // The names that begin with "Sa" are the first ones of the full list.
  std::vector<const char*> sa_names;
  for (const char* n : s) if (std::strncmp(n, "Sa", 2) == 0) sa_names.push_back(n);
  ASSERT_GE(sa_names.size(), with_sa);
  for (std::size_t i = 0; i < with_sa; ++i) EXPECT_STREQ(sa.matches[i].name, sa_names[i]);
}

TEST(NameSearch, SameNameIsListedOncePerArea) {
  SearchResult midway = search_places("Midway");
  int count = 0;
  std::vector<int> areas;
  for (const SearchMatch& m : midway.matches) {
    if (std::strcmp(m.name, "Midway") == 0) {
      ++count;
      areas.push_back(m.region * 100 + m.area);
    }
  }
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(std::is_sorted(areas.begin(), areas.end()));
  EXPECT_EQ(std::adjacent_find(areas.begin(), areas.end()), areas.end());
}

TEST(NameSearch, SimilarityStopsAtTheFirstZero) {
  struct Case {
    const char* name;
    const char* code;
    bool similar;
  } cases[] = {
      {"Rapid City", "R130", true}, {"Rapid City", "R100", true}, {"Rosholt", "R100", false},
      {"Rosholt", "R243", true},    {"rosholt", "R243", true},    {"Rosholt", "R244", false},
      {"Rosholt", "S000", false},   {"  Rosholt", "R000", true},  {"123", "R000", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(name_is_similar(c.name, c.code), c.similar) << c.name << " " << c.code;
  }
}

}  // namespace
}  // namespace places
