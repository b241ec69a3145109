#include "profile/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "print/output_port.h"
#include "print/printer_count.h"
#include "screen/text.h"

namespace profile {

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

void parse_settings(std::string_view line, Profile& profile) {
  Cursor in{line};
  selection::Selection& s = profile.location;
  selection::PrinterChoice& printer_choice = profile.printer;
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
bool parse_place(std::string_view line, places::SpecialPlace& slot) {
  if (line.size() < NAME_COLUMN) return false;
  Cursor in{line, NAME_COLUMN};
  int lat_deg = 0, lat_min = 0, lon_deg = 0, lon_min = 0, zone = 0;
  if (!in.take_int(lat_deg) || !in.take_literal(',') || !in.take_int(lat_min) ||
      !in.take_int(lon_deg) || !in.take_literal(',') || !in.take_int(lon_min) ||
      !in.take_int(zone)) {
    return false;
  }
  if (lat_min < 0 || lat_min > 59 || lon_min < 0 || lon_min > 59) return false;
  if (lat_deg < 0 || lat_deg > 99 || lon_deg < 0 || lon_deg > 999) return false;
  int latitude = lat_deg * 100 + lat_min;
  int longitude = lon_deg * 100 + lon_min;
  if (places::is_outside_state(latitude, longitude) || zone <= 4 || zone >= 11) return false;

  std::memset(slot.name, 0, sizeof slot.name);
  std::memcpy(slot.name, line.data(), NAME_COLUMN);
  screen::text_trim(slot.name);
  slot.latitude = static_cast<std::int16_t>(latitude);
  slot.longitude = static_cast<std::int16_t>(longitude);
  slot.time_zone = static_cast<std::int16_t>(zone);
  return true;
}

bool selectable(const char* name) { return name[0] != '#' && name[0] != '-'; }

// Brings region, area and place into range and onto a name that can be
// chosen in the menus (names starting with '#' or '-' cannot).
void validate_location(selection::Selection& s, const places::SpecialPlaces& special_places) {
  if (s.region < 0 || s.region >= places::state_info.region_count) s.region = 0;
  const places::Region& region = places::state_regions[s.region];
  if (s.area < 0 || s.area > region.area_count) s.area = 0;

  bool special = s.area == region.area_count;
  int count = special ? special_places.count : region.areas[s.area].place_count;
  auto name_at = [&](int p) {
    return special ? special_places.slots[p].name : region.areas[s.area].places[p].name;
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

// The file's text in pieces of any size, handed on line by line: LF, CR LF
// and CR each end a line (DOS, Unix and old Mac editors); a byte-order mark
// before the first line and a Ctrl-Z with all after it are no text. A line
// is cut at PROFILE_LINE_MAX bytes, so one huge line costs no memory and
// hides none of the lines after it.
class ProfileReader {
 public:
  explicit ProfileReader(Profile& profile) : profile_(profile) { profile_ = Profile{}; }

  // False once nothing more is wanted: the text ended, or every slot is taken.
  bool feed(std::string_view piece) {
    for (char c : piece) {
      if (!wanted()) return false;
      digest_ = (digest_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
      if (c == '\x1a') {
        if (pending_) finish_line();
        ended_ = true;
      } else if (c == '\n' && after_cr_) {
        after_cr_ = false;  // the LF of a CR LF
      } else if (c == '\n' || c == '\r') {
        finish_line();
        after_cr_ = c == '\r';
      } else {
        after_cr_ = false;
        pending_ = true;
        if (line_.size() < PROFILE_LINE_MAX) line_.push_back(c);
      }
    }
    return wanted();
  }

  // The end of the text: a last line without its line end counts too, then
  // the location is brought into range and the selection derived from it.
  void finish() {
    if (pending_ && wanted()) finish_line();
    validate_location(profile_.location, profile_.special_places);
    places::apply_place_selection(profile_.location, profile_.special_places);
    profile_.digest = digest_;
  }

 private:
  bool wanted() const { return !ended_ && profile_.special_places.count < places::MAX_SPECIAL_PLACES; }

  void finish_line() {
    std::string_view line = line_;
    if (line_number_ == 0) {
      if (line.starts_with(BYTE_ORDER_MARK)) line.remove_prefix(BYTE_ORDER_MARK.size());
      parse_settings(line, profile_);
    } else if (line_number_ > 1) {  // line 1 is the column header
      places::SpecialPlace place{};
      places::SpecialPlaces& special = profile_.special_places;
      if (parse_place(line, place)) special.slots[special.count++] = place;
    }
    ++line_number_;
    line_.clear();
    pending_ = false;
  }

  static constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
  Profile& profile_;
  std::uint64_t digest_ = 0xcbf29ce484222325ull;
  std::string line_;
  int line_number_ = 0;
  bool pending_ = false, after_cr_ = false, ended_ = false;
};

std::string quoted(const char* path) { return std::string("\"") + path + "\""; }

// Reads the file at path into reader, without finishing it. Only a regular
// file is read: a named pipe or a device would hold the program in open()
// or read() before the screen is up. Failed, with the reason as a line
// about path, when something is there that cannot be read.
ProfileRead read_into(const char* path, ProfileReader& reader, std::string& reason) {
  struct stat st {};
  if (::stat(path, &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ProfileRead::Missing;
    reason = quoted(path) + " cannot be read: " + std::strerror(errno);
    return ProfileRead::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    std::string target, error;
    platform::replace_check(path, PROFILE_RULES, target, error);
    reason = quoted(path) + " " + (error.empty() ? "is not a regular file" : error);
    return ProfileRead::Failed;
  }
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = quoted(path) + " cannot be read: " + std::strerror(fd < 0 ? errno : EINVAL);
    if (fd >= 0) ::close(fd);
    return ProfileRead::Failed;
  }
  ProfileRead result = ProfileRead::Read;
  char piece[4096];
  for (;;) {
    const ssize_t n = ::read(fd, piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = quoted(path) + " cannot be read: " + std::strerror(errno);
      result = ProfileRead::Failed;
    }
    if (n <= 0 || !reader.feed(std::string_view(piece, static_cast<std::size_t>(n)))) break;
  }
  ::close(fd);
  return result;
}

}  // namespace

Profile profile_parse(std::string_view text) {
  Profile profile;
  ProfileReader reader(profile);
  reader.feed(text);
  reader.finish();
  return profile;
}

ProfileRead profile_read(const char* path, Profile& profile, std::string& reason) {
  ProfileReader reader(profile);
  const ProfileRead read = read_into(path, reader, reason);
  reader.finish();
  return read;
}

std::size_t profile_format(const Profile& profile, std::span<char> buffer) {
  std::size_t used = 0;
  auto append = [&](int n) {
    if (n > 0) used += static_cast<std::size_t>(n);
    if (used > buffer.size()) used = buffer.size();
  };
  auto rest = [&] { return buffer.size() - used; };
  const selection::Selection& s = profile.location;
  const selection::PrinterChoice& printer_choice = profile.printer;
  const places::SpecialPlaces& special_places = profile.special_places;
  append(std::snprintf(buffer.data() + used, rest(), "%c %c %c %3d %-12s%-7s%-5s%-9s\n",
                       'A' + s.region, 'A' + s.area, 'A' + s.place, printer_choice.printer,
                       printer_choice.port.c_str(), "LAT", "LON", "TimeZone"));
  append(std::snprintf(buffer.data() + used, rest(), "%s\n", PROFILE_HEADER_LINE));
  for (int i = 0; i < special_places.count && i < places::MAX_SPECIAL_PLACES; ++i) {
    const places::SpecialPlace& p = special_places.slots[i];
    append(std::snprintf(buffer.data() + used, rest(), "%-20.20s %2d,%02d %3d,%02d %2d\n", p.name,
                         p.latitude / 100, p.latitude % 100, p.longitude / 100,
                         p.longitude % 100, p.time_zone));
  }
  // snprintf counts what it would have written; a cut text ends at the buffer.
  if (used == buffer.size() && used > 0) return used - 1;
  return used;
}

}  // namespace profile
