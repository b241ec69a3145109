#include "shell/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "places/location_menus.h"
#include "places/places_db.h"
#include "platform/file_replace.h"
#include "platform/pc.h"
#include "print/output_port.h"
#include "print/printer_count.h"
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

// The file's text in pieces of any size, handed on line by line: LF, CR LF
// and CR each end a line (DOS, Unix and old Mac editors); a byte-order mark
// before the first line and a Ctrl-Z with all after it are no text. A line
// is cut at PROFILE_LINE_MAX bytes, so one huge line costs no memory and
// hides none of the lines after it.
//
// It fills the selection, the printer choice and the special places; or,
// given a list, only gathers the text's special places into it and leaves
// the program's state alone.
class ProfileReader {
 public:
  explicit ProfileReader(std::vector<places::SpecialPlace>* places_only = nullptr) : places_only_(places_only) {
    if (places_only_) return;
    selection::Selection& s = shell::selection;
    s.region = s.area = s.place = 0;
    printer_choice = selection::PrinterChoice{};
    places::special_places_clear();
  }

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
    if (places_only_) return;
    validate_location();
    places::apply_place_selection(shell::selection);
  }

  // What was taken of the text (up to where nothing more was wanted), in a
  // 64-bit FNV-1a digest: two texts that read the same give the same one.
  std::uint64_t digest() const { return digest_; }

 private:
  int place_count() const {
    return places_only_ ? static_cast<int>(places_only_->size()) : places::special_place_count;
  }
  bool wanted() const { return !ended_ && place_count() < places::MAX_SPECIAL_PLACES; }

  void finish_line() {
    std::string_view line = line_;
    if (line_number_ == 0) {
      if (line.starts_with(BYTE_ORDER_MARK)) line.remove_prefix(BYTE_ORDER_MARK.size());
      if (!places_only_) parse_settings(line);
    } else if (line_number_ > 1) {  // line 1 is the column header
      places::SpecialPlace place{};
      if (parse_place(line, place)) {
        if (places_only_) {
          places_only_->push_back(place);
        } else {
          places::special_places[places::special_place_count++] = place;
        }
      }
    }
    ++line_number_;
    line_.clear();
    pending_ = false;
  }

  static constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
  std::vector<places::SpecialPlace>* places_only_;
  std::uint64_t digest_ = 0xcbf29ce484222325ull;
  std::string line_;
  int line_number_ = 0;
  bool pending_ = false, after_cr_ = false, ended_ = false;
};

// The profile's file as the writer treats it: a link is followed to the
// file it names, which is replaced (the link stays); anything but a
// regular file is refused; a new profile is 0644 less the umask.
constexpr platform::ReplaceRules PROFILE_RULES{
    .follow_links = true, .write_special = false, .new_mode = 0644};

std::string quoted(const char* path) { return std::string("\"") + path + "\""; }

}  // namespace

void profile_parse(std::string_view text) {
  ProfileReader reader;
  reader.feed(text);
  reader.finish();
}

namespace {

enum class FileRead { Read, Missing, Failed };

// Reads the file at path into reader, without finishing it. Only a regular
// file is read: a named pipe or a device would hold the program in open()
// or read() before the screen is up. Failed, with the reason as a line
// about path, when something is there that cannot be read.
FileRead read_into(const char* path, ProfileReader& reader, std::string& reason) {
  struct stat st {};
  if (::stat(path, &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
    reason = quoted(path) + " cannot be read: " + std::strerror(errno);
    return FileRead::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    std::string target, error;
    platform::replace_check(path, PROFILE_RULES, target, error);
    reason = quoted(path) + " " + (error.empty() ? "is not a regular file" : error);
    return FileRead::Failed;
  }
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = quoted(path) + " cannot be read: " + std::strerror(fd < 0 ? errno : EINVAL);
    if (fd >= 0) ::close(fd);
    return FileRead::Failed;
  }
  FileRead result = FileRead::Read;
  char piece[4096];
  for (;;) {
    const ssize_t n = ::read(fd, piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = quoted(path) + " cannot be read: " + std::strerror(errno);
      result = FileRead::Failed;
    }
    if (n <= 0 || !reader.feed(std::string_view(piece, static_cast<std::size_t>(n)))) break;
  }
  ::close(fd);
  return result;
}

// The profile's file as this run last read or wrote it: another run that
// wrote it meanwhile is noticed at quit.
struct KnownProfile {
  std::string path;  // empty: none
  std::uint64_t digest = 0;
  std::vector<places::SpecialPlace> places;
};
KnownProfile known;

std::vector<places::SpecialPlace> current_places() {
  return {places::special_places.begin(), places::special_places.begin() + places::special_place_count};
}

bool same_place(const places::SpecialPlace& a, const places::SpecialPlace& b) {
  return std::strcmp(a.name, b.name) == 0 && a.latitude == b.latitude && a.longitude == b.longitude &&
         a.time_zone == b.time_zone;
}

bool holds(const std::vector<places::SpecialPlace>& list, const places::SpecialPlace& p) {
  return std::any_of(list.begin(), list.end(), [&](const places::SpecialPlace& q) { return same_place(p, q); });
}

}  // namespace

bool profile_read(const char* path, std::string* reason) {
  ProfileReader reader;
  std::string why;
  const FileRead read = read_into(path, reader, why);
  reader.finish();
  if (read == FileRead::Failed) {
    // Not written over at quit, where it could not be read.
    known = {};
    if (reason) *reason = why;
    return false;
  }
  known = {path, reader.digest(), current_places()};
  return true;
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
std::string shutdown_path;

void write_on_shutdown() { profile_write(shutdown_path.c_str()); }

}  // namespace

bool profile_open_for_write(const char* path, std::string* reason) {
  std::string target, error;
  if (!platform::replace_check(path, PROFILE_RULES, target, error)) {
    if (reason) *reason = quoted(path) + " " + error;
    return false;
  }
  // A missing profile is made now, empty, so that a quit can be sure to
  // write it; an existing one is only tried for writing, never emptied.
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST)
    fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
    errno = EINVAL;
  }
  if (fd < 0) {
    if (reason) *reason = quoted(path) + " cannot be written: " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  // A closed terminal or a kill writes the profile too, as a quit does.
  shutdown_path = path;
  platform::on_shutdown(write_on_shutdown);
  return true;
}

namespace {

// Another run wrote the file since this one read it: the special places it
// added are kept along with this run's, where they fit. False when they do
// not all fit; note tells the user what happened either way.
bool take_in_other_runs_places(const char* path, std::string& note) {
  if (known.path != path) return true;
  std::vector<places::SpecialPlace> on_disk;
  ProfileReader disk(&on_disk);
  std::string ignored;
  if (read_into(path, disk, ignored) != FileRead::Read) return true;
  disk.finish();
  if (disk.digest() == known.digest) return true;
  const std::vector<places::SpecialPlace> ours = current_places();
  std::vector<places::SpecialPlace> added;
  for (const places::SpecialPlace& p : on_disk)
    if (!holds(known.places, p) && !holds(ours, p) && !holds(added, p)) added.push_back(p);
  note = quoted(path) + " was changed by another run of the program meanwhile";
  if (ours.size() + added.size() > static_cast<std::size_t>(places::MAX_SPECIAL_PLACES)) return false;
  std::string names;
  for (const places::SpecialPlace& p : added) {
    places::special_places[places::special_place_count++] = p;
    names += (names.empty() ? "\"" : ", \"") + std::string(p.name) + "\"";
  }
  note += added.empty() ? ": this run's choices are written over it."
                        : ": the special places it added (" + names + ") are kept along with this run's.";
  return true;
}

}  // namespace

bool profile_write(const char* path, std::string* reason, platform::OldFile* left, std::string* note) {
  std::string told;
  std::string target = path;
  if (!take_in_other_runs_places(path, told)) {
    // Both runs' places do not fit in one file: the other run's file stays,
    // and this run's goes beside it.
    target += ".new";
    told += ", and the special places of both runs do not fit in one file: it is left as that run wrote "
            "it, and this run's profile is written to " + quoted(target.c_str()) + ".";
  }
  if (note) *note = told;
  char text[PROFILE_TEXT_MAX];
  const std::size_t size = profile_format(text);
  std::string error;
  if (platform::replace_file(target, std::string_view(text, size), PROFILE_RULES, error, left)) {
    if (target == path) {
      std::vector<places::SpecialPlace> places_written;
      ProfileReader written(&places_written);
      written.feed(std::string_view(text, size));
      written.finish();
      known = {path, written.digest(), current_places()};
    }
    return true;
  }
  if (reason) *reason = quoted(target.c_str()) + " " + error;
  return false;
}

}  // namespace shell
