#include "places/place_dialogs/special_places_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "places/places_db.h"
#include "screen/keyboard.h"
#include "screen/menu.h"
#include "screen/numeric_entry.h"
#include "screen/text_field.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "screen/screen_colours.h"

namespace places {

namespace {

constexpr const char* UNNAMED = "....................";  // twenty dots

// While the editor runs: what it changes, and the list of special places
// shown beside its questions while there are any (-1 while it is not shown).
struct Editor {
  selection::Selection& s;
  SpecialPlaces& special;
  int locations_list = -1;
};

void list_show(Editor& e) {
  std::vector<std::string> names;
  for (int i = 0; i < e.special.count; ++i) names.emplace_back(e.special.slots[i].name);
  e.locations_list = names.empty() ? -1 : screen::menu_open(1, 20, "Locations", names, 2);
}

void list_hide(Editor& e) {
  if (e.locations_list >= 0) screen::menu_close(e.locations_list);
  e.locations_list = -1;
}

std::string format(const char* pattern, const char* a, const char* b = "") {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

bool plain_key_is(int key, char upper) {
  return !screen::key_extended && (key == upper || key == upper - 'A' + 'a');
}

// Reads keys until one of the two direction letters or Esc; +1 for the
// first letter (north, west), -1 for the second, 0 for Esc.
int read_direction(char positive, char negative) {
  for (;;) {
    int key = 0;
    screen::key_read(key, false);
    if (screen::key_extended) continue;
    if (key == 27) return 0;
    if (plain_key_is(key, positive)) return +1;
    if (plain_key_is(key, negative)) return -1;
  }
}

// A distance from the selected place: north or south for the latitude,
// then east or west for the longitude. False when cancelled.
bool distance_entry(int w, SpecialPlace& slot, const selection::Selection& s) {
  const int name_length = static_cast<int>(std::strlen(slot.name));
  int latitude = s.latitude;
  int longitude = s.longitude;
  for (int pass = 0; pass < 2; ++pass) {
    const char* directions = pass == 0 ? "N/S" : "E/W";
    screen::window_clear(w);
    // A long name and a long place name together are wider than the window:
    // the line stops short of its last column, where writing would scroll the
    // one-row window and push the fields out of their places.
    std::string line = format("%s is ___ miles     of %s", slot.name, s.place_name.c_str());
    const std::size_t room = static_cast<std::size_t>(std::max(screen::window_last_col(w) - 1, 0));
    if (line.size() > room) line.resize(room);
    screen::window_print_at(w, 1, 1, line);
    auto show_directions = [&] {
      screen::window_goto(w, 1, name_length + 15);
      screen::string_put(directions, screen::ENTRY_ATTR);
    };
    show_directions();
    int miles = 0;
    const screen::NumberField miles_field{w, 1, name_length + 5, 3, screen::ENTRY_ATTR};
    if (screen::numeric_prompt(miles_field, miles, 0, 999, 0) == 0) return false;
    show_directions();
    const int sign = pass == 0 ? read_direction('N', 'S') : read_direction('W', 'E');
    if (sign == 0) return false;
    if (pass == 0) {
      offset_coordinate(latitude, sign, miles * MINUTES_PER_MILE);
    } else {
      const double phi = ((latitude / 100) + (latitude % 100) / 60.0) * M_PI / 180;
      offset_coordinate(longitude, sign, miles * MINUTES_PER_MILE / std::cos(phi));
    }
  }
  slot.latitude = static_cast<std::int16_t>(latitude);
  slot.longitude = static_cast<std::int16_t>(longitude);
  slot.time_zone = static_cast<std::int16_t>(s.time_zone);
  return true;
}

// Time zone, then degrees and minutes of latitude and longitude, each
// within the state's box. False when cancelled.
bool direct_entry(int w, SpecialPlace& slot) {
  struct Prompt {
    const char* text;
    int width, min, max, initial;
  };
  const Prompt prompts[] = {
      {"Please input the Time Zone for this area :            ", 2, 5, 10, 5},
      {"Please input the whole number DEGREES of Latitude :   ", 2, state_info.lat_min / 100,
       state_info.lat_max / 100, (state_info.lat_min + state_info.lat_max) / 200},
      {"Please input the whole number MINUTES of Latitude :   ", 2, 0, 59, 30},
      {"Please input the whole number DEGREES of Longitude :   ", 3, state_info.lon_min / 100,
       state_info.lon_max / 100, (state_info.lon_min + state_info.lon_max) / 200},
      {"Please input the whole number MINUTES of Longitude :   ", 2, 0, 59, 30},
  };
  int v[5] = {};
  for (int i = 0; i < 5; ++i) {
    if (i == 4) screen::window_clear(w);
    screen::window_print_at(w, 1, 1, prompts[i].text);
    const screen::NumberField field{w, 1, 54, prompts[i].width, screen::ENTRY_ATTR};
    if (screen::numeric_prompt(field, v[i], prompts[i].min, prompts[i].max, prompts[i].initial) ==
        0) {
      return false;
    }
  }
  slot.time_zone = static_cast<std::int16_t>(v[0]);
  slot.latitude = static_cast<std::int16_t>(v[1] * 100 + v[2]);
  slot.longitude = static_cast<std::int16_t>(v[3] * 100 + v[4]);
  return true;
}

// Adds places while there is room and the user wants another.
void add_special_place(Editor& e) {
  const selection::Selection& s = e.s;
  while (e.special.count < MAX_SPECIAL_PLACES) {
    SpecialPlace& slot = e.special.slots[e.special.count];
    const int w = screen::window_open(11, 10, 13, 70, 2);
    screen::window_print_at(w, 0, 1, "Please give this place a name: ");
    bool accepted = screen::text_field(w, 1, 32, 20, slot.name, UNNAMED) != 27;
    if (accepted) {
      const int key =
          screen::ask_key(format("Will input be in miles from %s [Y/n]?", s.place_name.c_str()));
      accepted = plain_key_is(key, 'N') ? direct_entry(w, slot) : distance_entry(w, slot, s);
    }
    if (accepted && is_outside_state(slot.latitude, slot.longitude)) {
      screen::window_caption(w, "\xB5Sorry, That's too far out of state.\xC6", 0);
      int key = 0;
      screen::key_read(key, false);
      accepted = false;
    }
    screen::window_close(w);
    if (!accepted) {
      slot = {};
      return;
    }
    list_hide(e);
    ++e.special.count;
    list_show(e);
    if (e.special.count >= MAX_SPECIAL_PLACES) return;
    if (plain_key_is(screen::ask_key("Care to add another? Y/n:"), 'N')) return;
  }
}

void delete_special_places(Editor& e) {
  for (;;) {
    if (e.locations_list < 0) return;
    const int choice = screen::menu_select(e.locations_list, 0);
    if (choice < 0) return;
    special_place_remove(choice, e.s, e.special);
    list_hide(e);
    if (e.special.count == 0) return;
    list_show(e);
    if (!plain_key_is(screen::ask_key("Care to DELETE another? y/N:"), 'Y')) return;
  }
}

}  // namespace

bool special_places_editor(selection::Selection& s, SpecialPlaces& special) {
  const selection::Selection before = s;
  Editor e{s, special};
  screen::menu_colors(0x70, 0x3F, 0x4E);
  screen::text_colors(0x70, 0x3F);
  if (special.count > 0) {
    list_show(e);
  } else {
    const int key = screen::ask_key("Type 'A' to add a fishin hole. Anything else leaves.");
    if (!plain_key_is(key, 'A')) {
      return false;
    }
    add_special_place(e);
  }
  for (bool more = true; more;) {
    const int key = screen::ask_key("Do you wish to 'A'dd, 'D'elete or 'Q'uit?");
    if (screen::key_extended) continue;  // a scan code is no answer
    switch (key) {
      case 13: case 27: case 'q': case 'Q':
        more = false;
        break;
      case 'a': case 'A':
        if (special.count < MAX_SPECIAL_PLACES) {
          add_special_place(e);
        } else {
          screen::ask_key("Sorry, selections are limited to 21 maximum.");
        }
        break;
      case 'd': case 'D':
        // Headings ('#') and separators ('-') cannot be chosen from the list;
        // with nothing else in it there is nothing to remove either.
        if (e.locations_list >= 0) {
          delete_special_places(e);
        } else {
          screen::ask_key("Sorry, there are no places to be removed!");
        }
        break;
      default:
        break;
    }
  }
  list_hide(e);
  // A deleted place may have moved or replaced the selection.
  return s.area != before.area || s.place != before.place || s.latitude != before.latitude ||
         s.longitude != before.longitude;
}

void offset_coordinate(int& value, int sign, double minutes) {
  int m = static_cast<int>(std::floor(minutes + 0.5));
  while (m > 59) {
    value += sign * 100;
    m -= 60;
  }
  if (sign < 0 && value % 100 < m) value -= 40;  // borrow a degree as 60 minutes
  value += sign * m;
  if (value % 100 > 59) value += 40;  // carry 60 minutes into a degree
}

void special_place_remove(int index, selection::Selection& s, SpecialPlaces& special) {
  if (index < 0 || index >= special.count) return;
  auto& slots = special.slots;
  for (int i = index; i + 1 < special.count; ++i) {
    std::memcpy(slots[i].name, slots[i + 1].name, SPECIAL_NAME_SIZE);
    slots[i].latitude = slots[i + 1].latitude;
    slots[i].longitude = slots[i + 1].longitude;
    slots[i].time_zone = slots[i + 1].time_zone;
  }
  --special.count;
  slots[special.count] = {};

  if (s.area != state_regions[s.region].area_count) return;
  if (s.place == index) {
    s.area = 0;
    s.place = 0;
  } else if (s.place > index) {
    --s.place;
  }
  apply_place_selection(s, special);
}

}  // namespace places
