#include "shell/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "places/location_menus.h"
#include "places/places_db.h"
#include "platform/pc.h"
#include "print/printer_choice.h"
#include "screen/text.h"
#include "shell/selection.h"

namespace shell {

namespace {

constexpr std::size_t PORT_COLUMN = 9;  // the port's width as the reader takes it
constexpr std::size_t NAME_COLUMN = 20;
static_assert(NAME_COLUMN < places::SPECIAL_NAME_SIZE, "a name and its NUL fit the slot");

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Walks one line the way the file's fields are laid out: single characters,
// white space, decimal numbers (optional sign; huge values saturate, they
// are out of every range anyway).
struct Cursor {
  std::string_view line;
  std::size_t i = 0;

  bool done() const { return i >= line.size(); }
  void skip_space() {
    while (!done() && is_space(line[i])) ++i;
  }
  bool take_char(int& out) {
    if (done()) return false;
    out = static_cast<unsigned char>(line[i++]);
    return true;
  }
  bool take_literal(char c) {
    if (done() || line[i] != c) return false;
    ++i;
    return true;
  }
  bool take_int(int& out) {
    skip_space();
    std::size_t j = i;
    bool negative = false;
    if (j < line.size() && (line[j] == '+' || line[j] == '-')) negative = line[j++] == '-';
    if (j >= line.size() || line[j] < '0' || line[j] > '9') return false;
    long value = 0;
    for (; j < line.size() && line[j] >= '0' && line[j] <= '9'; ++j) {
      if (value < 1000000) value = value * 10 + (line[j] - '0');
    }
    i = j;
    out = static_cast<int>(negative ? -value : value);
    return true;
  }
};

void parse_settings(std::string_view line) {
  Cursor in{line};
  selection::Selection& s = shell::selection;
  int c = 0;
  if (!in.take_char(c)) return;
  s.region = c - 'A';
  in.skip_space();
  if (!in.take_char(c)) return;
  s.area = c - 'A';
  in.skip_space();
  if (!in.take_char(c)) return;
  s.place = c - 'A';
  int printer = 0;
  if (!in.take_int(printer)) return;
  printer_choice.printer =
      printer < 0 || printer >= print::PRINTER_COUNT ? selection::DEFAULT_PRINTER : printer;
  in.skip_space();
  char port[PORT_COLUMN + 1] = {};
  std::string_view column = line.substr(in.i, PORT_COLUMN);
  std::memcpy(port, column.data(), column.size());
  screen::text_trim(port);
  if (print::output_port_valid(port)) printer_choice.port = port;
}

// One place line: 20 characters of name, then "dd,mm ddd,mm tz". Taken
// only when every field is there, the minutes are minutes, the place lies
// in the state and the time zone is one of the state's (5..10).
void parse_place(std::string_view line) {
  if (places::special_place_count >= places::MAX_SPECIAL_PLACES || line.size() < NAME_COLUMN) {
    return;
  }
  Cursor in{line, NAME_COLUMN};
  int lat_deg = 0, lat_min = 0, lon_deg = 0, lon_min = 0, zone = 0;
  if (!in.take_int(lat_deg) || !in.take_literal(',') || !in.take_int(lat_min) ||
      !in.take_int(lon_deg) || !in.take_literal(',') || !in.take_int(lon_min) ||
      !in.take_int(zone)) {
    return;
  }
  if (lat_min < 0 || lat_min > 59 || lon_min < 0 || lon_min > 59) return;
  if (lat_deg < 0 || lat_deg > 99 || lon_deg < 0 || lon_deg > 999) return;
  int latitude = lat_deg * 100 + lat_min;
  int longitude = lon_deg * 100 + lon_min;
  if (places::is_outside_state(latitude, longitude) || zone <= 4 || zone >= 11) return;

  places::SpecialPlace& slot = places::special_places[places::special_place_count];
  std::memset(slot.name, 0, sizeof slot.name);
  std::memcpy(slot.name, line.data(), NAME_COLUMN);
  screen::text_trim(slot.name);
  slot.latitude = static_cast<std::int16_t>(latitude);
  slot.longitude = static_cast<std::int16_t>(longitude);
  slot.time_zone = static_cast<std::int16_t>(zone);
  ++places::special_place_count;
}

bool selectable(const char* name) { return name[0] != '#' && name[0] != '-'; }

// Brings region, area and place into range and onto a name that can be
// chosen in the menus (names starting with '#' or '-' cannot).
void validate_location() {
  selection::Selection& s = shell::selection;
  if (s.region < 0 || s.region >= places::state_info.region_count) s.region = 0;
  const places::Region& region = places::state_regions[s.region];
  if (s.area < 0 || s.area > region.area_count) s.area = 0;

  bool special = s.area == region.area_count;
  int count = special ? places::special_place_count : region.areas[s.area].place_count;
  auto name_at = [&](int p) {
    return special ? places::special_places[p].name : region.areas[s.area].places[p].name;
  };
  if (count == 0) {
    s.area = 0;
    s.place = 0;
    return;
  }
  if (s.place < 0 || s.place >= count) s.place = 0;
  int wraps = 0;
  while (!selectable(name_at(s.place))) {
    if (++s.place >= count) {
      s.place = 0;
      if (++wraps == 3) {
        s.area = 0;
        s.place = 0;
        return;
      }
    }
  }
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void profile_parse(std::string_view text) {
  selection::Selection& s = shell::selection;
  s.region = s.area = s.place = 0;
  printer_choice = selection::PrinterChoice{};
  places::special_places_clear();

  // A DOS text file may end with Ctrl-Z.
  text = text.substr(0, text.find('\x1a'));
  int line_number = 0;
  while (!text.empty() && places::special_place_count < places::MAX_SPECIAL_PLACES) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line_number == 0) {
      parse_settings(line);
    } else if (line_number > 1) {  // line 1 is the column header
      parse_place(line);
    }
    ++line_number;
  }
  validate_location();
  places::apply_place_selection(s);
}

void profile_read(const char* path) {
  std::string text;
  std::ifstream in(path, std::ios::binary);
  if (in) {
    text.resize(PROFILE_READ_LIMIT);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
  }
  profile_parse(text);
}

std::size_t profile_format(std::span<char> buffer) {
  std::size_t used = 0;
  auto append = [&](int n) {
    if (n > 0) used += static_cast<std::size_t>(n);
    if (used > buffer.size()) used = buffer.size();
  };
  auto rest = [&] { return buffer.size() - used; };
  const selection::Selection& s = shell::selection;
  append(std::snprintf(buffer.data() + used, rest(), "%c %c %c %3d %-12s%-7s%-5s%-9s\n",
                       'A' + s.region, 'A' + s.area, 'A' + s.place, printer_choice.printer,
                       printer_choice.port.c_str(), "LAT", "LON", "TimeZone"));
  append(std::snprintf(buffer.data() + used, rest(), "%s\n", PROFILE_HEADER_LINE));
  for (int i = 0; i < places::special_place_count && i < places::MAX_SPECIAL_PLACES; ++i) {
    const places::SpecialPlace& p = places::special_places[i];
    append(std::snprintf(buffer.data() + used, rest(), "%-20.20s %2d,%02d %3d,%02d %2d\n", p.name,
                         p.latitude / 100, p.latitude % 100, p.longitude / 100,
                         p.longitude % 100, p.time_zone));
  }
  // snprintf counts what it would have written; a cut text ends at the buffer.
  if (used == buffer.size() && used > 0) return used - 1;
  return used;
}

namespace {

// Where the profile goes when the program is ended from outside.
char shutdown_path[PATH_MAX] = {};

void write_on_shutdown() { profile_write(shutdown_path); }

}  // namespace

bool profile_open_for_write(const char* path) {
  int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  // A closed terminal or a kill writes the profile too, as a quit does.
  if (std::strlen(path) < sizeof shutdown_path) {
    std::strcpy(shutdown_path, path);
    platform::on_shutdown(write_on_shutdown);
  }
  return true;
}

bool profile_write(const char* path) {
  char text[PROFILE_TEXT_MAX];
  std::size_t size = profile_format(text);

  // The new text goes into a temporary file beside the old one and replaces
  // it in one rename, so the old profile stays whole until the new one is.
  char temp[PATH_MAX];
  int n = std::snprintf(temp, sizeof temp, "%s.%ld.tmp", path, static_cast<long>(::getpid()));
  int fd = n > 0 && static_cast<std::size_t>(n) < sizeof temp
               ? ::open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
               : -1;
  if (fd >= 0) {
    struct stat old {};
    if (::stat(path, &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    bool ok = write_all(fd, text, size) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp, path) == 0) return true;
    ::unlink(temp);
    return false;
  }
  // No temporary file possible (a directory we may not write to): write the
  // file in place, which is what we can still do.
  fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write_all(fd, text, size);
  return ::close(fd) == 0 && ok;
}

}  // namespace shell
