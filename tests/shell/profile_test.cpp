/*
 * Tests how the user's profile text is read, checked, written and shared between runs of the
 * program. The fixture gives each test a directory of its own and a UserChoices filled with
 * non-default values; a test writes a file, or sets the choices directly, calls the profile
 * functions and compares the choices or the bytes on disk. Small helpers build settings and place
 * lines in the file's column layout, so the inputs line up as the program writes them. Later tests
 * cover links, permissions, a named pipe and a file changed by another run, and the last one feeds
 * damaged text to the parser and checks the result with a shared soundness function.
 */
#include "shell/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "places/places_db.h"
#include "platform/pc.h"
#include "print/output_port.h"
#include "print/printer_count.h"
#include "shell/user_choices.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using namespace places;  // the special places and the places table the profile fills

// The three letters are zero-based indexes for region, area and place, so "A B C" stands for 0, 1
// and 2; then come the printer number and the port. The text equals settings("A B C", 46, "LPT1")
// but is spelled out, so that tests comparing bytes do not depend on the helper.
const std::string SETTINGS = "A B C  46 LPT1        LAT    LON  TimeZone \n";
// Stands between the settings line and the place lines. Its dots and number signs span the same
// columns that place_line fills: 20 for the name, then latitude, longitude and time zone.
const std::string HEADER = "........NAME........ ##,## ###,## ##\n";

// Coordinates are whole numbers holding degrees times 100 plus minutes: 4421 is split by / 100 and
// % 100 into "44,21", and 10005 into "100,05". The name is padded to 20 characters but not cut, so
// a longer one would push the numbers out of their columns.
std::string place_line(const std::string& name, int lat, int lon, int zone) {
  char line[128];
  std::snprintf(line, sizeof line, "%-20s %2d,%02d %3d,%02d %2d\n", name.c_str(), lat / 100,
                lat % 100, lon / 100, lon % 100, zone);
  return line;
}

// Builds a settings line with any letters, printer and port, valid or not. The port is padded to
// 12 characters, and the words after it are fixed column titles.
std::string settings(const std::string& letters, int printer, const std::string& port) {
  char line[128];
  std::snprintf(line, sizeof line, "%s %3d %-12s%-7s%-5s%-9s\n", letters.c_str(), printer,
                port.c_str(), "LAT", "LON", "TimeZone");
  return line;
}

class ProfileTest : public ::testing::Test {
 protected:
  // The program's choices the profile is read into and written from.
  shell::UserChoices choices_;

 protected:
  // Also called by hand at the top of the loops over cases. The process number and test name stay
  // the same within a test, so such a call empties the same directory and puts the choices back,
  // and no case sees what the one before it left.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quillfin_profile_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "userpro.fil").string();
    // Something other than the defaults, so that a reader that forgets a
    // field shows up.
    choices_.selection = {};
    // These values differ from the defaults of region 0, printer 46 and port LPT1. Tests that
    // write without reading first rely on them too: region 3 comes out as the letter D.
    choices_.selection.region = 3;
    choices_.printer_choice.printer = 7;
    choices_.printer_choice.port = "COM3";
    choices_.special_places = {};
  }
  // Removing the tree deletes links as links, so the targets of links made by a test are not
  // followed.
  void TearDown() override { fs::remove_all(dir_); }

  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the next call reads it. Binary mode keeps the line ends exactly as the test gives
  // them.
  void write_file(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  // Returns the raw bytes, so comparisons see line ends and padding. A missing or empty file gives
  // an empty string.
  std::string read_file() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  // Kept as a string because the profile functions take a C string.
  std::string path_;
};

// The fixture leaves region 3, printer 7 and COM3 in the choices, so this passes only if the
// reader sets the defaults itself. The names and coordinates of the default place must be filled
// in as well, not just its indexes; 4332 is 43 degrees 32 minutes.
TEST_F(ProfileTest, NoFileGivesTheDefaults) {
  profile_read(path_.c_str(), choices_);
  EXPECT_EQ(choices_.selection.region, 0);
  EXPECT_EQ(choices_.selection.area, 0);
  EXPECT_EQ(choices_.selection.place, 0);
  EXPECT_EQ(choices_.selection.place_name, "Aurora Center");
  EXPECT_EQ(choices_.selection.area_name, "Aurora");
  EXPECT_EQ(choices_.selection.latitude, 4332);
  EXPECT_EQ(choices_.selection.longitude, 9835);
  EXPECT_EQ(choices_.selection.time_zone, 6);
  EXPECT_EQ(choices_.printer_choice.printer, 46);
  EXPECT_EQ(choices_.printer_choice.port, "LPT1");
  EXPECT_EQ(choices_.special_places.count, 0);
  EXPECT_FALSE(fs::exists(path_)) << "reading must not create the file";
}

// One profile text and the state expected after reading it. The numbers are zero-based indexes as
// the program holds them, not the letters of the file.
struct SettingsCase {
  const char* what;
  std::string text;
  int region, area, place, printer;
  const char* port;
  // The number of place lines expected to survive the checks, not the number in the text.
  int specials;
};

// A bad field falls back to its own default while the others are kept: "B M H" with printer 124
// still gives region 1, area 12, place 7 and LPT2, and only the printer becomes 46. A bad place
// line is dropped without stopping the lines after it.
TEST_F(ProfileTest, SettingsAndPlaceLinesAreCheckedAsTheyAreRead) {
  const std::string pond = place_line("North Pond", 4421, 10005, 7);
  // The limits come in pairs, one value just inside and one just outside. Printer 123 is taken and
  // 124 is not; zones 5 and 10 stay while 4 and 11 go; latitude runs from 4200 to 4600 and
  // longitude from 9600 to 10400. Since the last two digits are minutes, one minute below 4200 is
  // 4159 and one below 9600 is 9559. The area letter U is index 20, one past region A's ordinary
  // areas, and selects the special places only when there are some. F0615.DAT passes as a print
  // file, F1340.DAT does not, as there is no month 13.
  const std::vector<SettingsCase> cases = {
      {"the written example", SETTINGS, 0, 1, 2, 46, "LPT1", 0},
      {"printer one past the last model", settings("B M H", 124, "LPT2"), 1, 12, 7, 46, "LPT2", 0},
      {"last printer model", settings("A A A", 123, "COM4"), 0, 0, 0, 123, "COM4", 0},
      {"negative printer", settings("A A A", -1, "LPT3"), 0, 0, 0, 46, "LPT3", 0},
      {"a print file name fills the port column", settings("A A A", 12, "F0615.DAT"), 0, 0, 0, 12,
       "F0615.DAT", 0},
      {"a separator port", settings("A A A", 12, "-"), 0, 0, 0, 12, "LPT1", 0},
      {"a port naming another directory", settings("A A A", 12, "F../../x"), 0, 0, 0, 12, "LPT1",
       0},
      {"a port the program has no menu entry for", settings("A A A", 12, "LPT9"), 0, 0, 0, 12, "LPT1",
       0},
      {"a file name not of a print file", settings("A A A", 12, "Fstuff"), 0, 0, 0, 12, "LPT1", 0},
      {"a print file of no date", settings("A A A", 12, "F1340.DAT"), 0, 0, 0, 12, "LPT1", 0},
      {"special area with no special places", settings("A U A", 46, "LPT1"), 0, 0, 0, 46, "LPT1",
       0},
      {"special area with one", settings("A U A", 46, "LPT1") + HEADER + pond, 0, 20, 0, 46,
       "LPT1", 1},
      {"one past the special area", settings("A V A", 46, "LPT1") + HEADER + pond, 0, 0, 0, 46,
       "LPT1", 1},
      {"region out of range", settings("E B C", 46, "LPT1"), 0, 1, 2, 46, "LPT1", 0},
      {"lower-case letters", settings("a b c", 46, "LPT1"), 0, 0, 0, 46, "LPT1", 0},
      {"place beyond the area's places", settings("A A F", 46, "LPT1"), 0, 0, 0, 46, "LPT1", 0},
      {"last place of the biggest area", settings("D E V", 46, "LPT1"), 3, 4, 21, 46, "LPT1", 0},
      {"time zones 4 and 11 dropped, 5 and 10 kept",
       SETTINGS + HEADER + place_line("Four", 4421, 10005, 4) + place_line("Five", 4421, 10005, 5) +
           place_line("Ten", 4421, 10005, 10) + place_line("Eleven", 4421, 10005, 11),
       0, 1, 2, 46, "LPT1", 2},
      {"box edges kept, one minute beyond dropped",
       SETTINGS + HEADER + place_line("N", 4600, 10000, 6) + place_line("S", 4200, 10000, 6) +
           place_line("W", 4400, 10400, 6) + place_line("E", 4400, 9600, 6) +
           place_line("N+", 4601, 10000, 6) + place_line("S-", 4159, 10000, 6) +
           place_line("W+", 4400, 10401, 6) + place_line("E-", 4400, 9559, 6),
       0, 1, 2, 46, "LPT1", 4},
      {"minutes that are not minutes", SETTINGS + HEADER + "Sixty                44,60 100,05  7\n",
       0, 1, 2, 46, "LPT1", 0},
      {"an empty file", "", 0, 0, 0, 46, "LPT1", 0},
      {"settings line cut after the letters", "B B B\n", 1, 1, 1, 46, "LPT1", 0},
      {"settings line cut after the printer", "A A A 12\n", 0, 0, 0, 12, "LPT1", 0},
      {"no number where the printer goes", "A A A x LPT2\n", 0, 0, 0, 46, "LPT1", 0},
  };
  // The checks in the loop are EXPECTs, so one failing case does not hide the rest; the trace adds
  // the case's description to a failure message.
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a field the reader failed to set would keep the value of the previous case and
    // could match by chance.
    SetUp();
    write_file(c.text);
    profile_read(path_.c_str(), choices_);
    EXPECT_EQ(choices_.selection.region, c.region);
    EXPECT_EQ(choices_.selection.area, c.area);
    EXPECT_EQ(choices_.selection.place, c.place);
    EXPECT_EQ(choices_.printer_choice.printer, c.printer);
    EXPECT_EQ(choices_.printer_choice.port, c.port);
    EXPECT_EQ(choices_.special_places.count, c.specials);
  }
}

// When the area index equals the region's number of areas, the selection must take its name,
// coordinates and time zone from the special place's slot. T is 19 and B is 1, so the second place
// line is chosen. Its name has spaces on both sides in the file, and they must be gone from both
// the slot and the selection.
TEST_F(ProfileTest, SpecialPlaceSelectionTakesTheSlotsValues) {
  write_file(settings("C T B", 46, "LPT1") + HEADER + place_line("North Pond", 4421, 10005, 7) +
             place_line("  Deep Hole   ", 4310, 9700, 6));
  profile_read(path_.c_str(), choices_);
  // An ASSERT, because the lines below use slot 1.
  ASSERT_EQ(choices_.special_places.count, 2);
  EXPECT_EQ(choices_.selection.area, 19);  // region C has 19 areas
  EXPECT_EQ(choices_.selection.place, 1);
  EXPECT_EQ(choices_.selection.area_name, "'Special' Places");
  EXPECT_EQ(choices_.selection.place_name, choices_.special_places.slots[1].name);
  EXPECT_STREQ(choices_.special_places.slots[1].name, "Deep Hole");
  EXPECT_EQ(choices_.selection.latitude, 4310);
  EXPECT_EQ(choices_.selection.longitude, 9700);
  EXPECT_EQ(choices_.selection.time_zone, 6);
}

// Lines whose names begin with # or - are kept as slots but cannot be selected. A letter pointing
// at one moves on to the next selectable slot: with "#Heading" and "Pond", A starts at 0 and ends
// at 1.
TEST_F(ProfileTest, HeadingAndSeparatorNamesAreSkipped) {
  struct Case {
    std::vector<std::string> names;
    char place_letter;
    int area, place;
  };
  // In the second case B starts at slot 1, passes slots 1 and 2 and comes round to "Pond" at 0. In
  // the last case the search finds nothing, so the area itself falls back to 0 instead of staying
  // at 20.
  const std::vector<Case> cases = {
      {{"#Heading", "Pond"}, 'A', 20, 1},
      {{"Pond", "-", "#x"}, 'B', 20, 0},  // runs past the end and wraps to 0
      {{"-", "#"}, 'A', 0, 0},             // nothing selectable at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names[0] + " at " + c.place_letter);
    SetUp();
    std::string text = settings(std::string("A U ") + c.place_letter, 46, "LPT1") + HEADER;
    for (const std::string& n : c.names) text += place_line(n, 4421, 10005, 7);
    write_file(text);
    profile_read(path_.c_str(), choices_);
    EXPECT_EQ(choices_.selection.area, c.area);
    EXPECT_EQ(choices_.selection.place, c.place);
  }
}

// Slots are numbered from 0, so the last one kept is "Spot 20" with latitude 4400 + 20. The four
// lines after it are ignored and must not overwrite it or run past the table.
TEST_F(ProfileTest, OnlyTheFirst21PlaceLinesAreTaken) {
  std::string text = SETTINGS + HEADER;
  for (int i = 0; i < 25; ++i) text += place_line("Spot " + std::to_string(i), 4400 + i, 10000, 6);
  write_file(text);
  profile_read(path_.c_str(), choices_);
  ASSERT_EQ(choices_.special_places.count, MAX_SPECIAL_PLACES);
  EXPECT_STREQ(choices_.special_places.slots[20].name, "Spot 20");
  EXPECT_EQ(choices_.special_places.slots[20].latitude, 4420);
}

// The expected place lines are written out by hand instead of through place_line, so that a
// mistake shared by writer and helper would not go unseen.
TEST_F(ProfileTest, WrittenTextHasTheFileLayout) {
  choices_.selection.region = 0;
  choices_.selection.area = 1;
  choices_.selection.place = 2;
  choices_.printer_choice.printer = 46;
  choices_.printer_choice.port = "LPT1";
  std::strcpy(choices_.special_places.slots[0].name, "North Pond");
  choices_.special_places.slots[0].latitude = 4421;
  choices_.special_places.slots[0].longitude = 10005;
  choices_.special_places.slots[0].time_zone = 7;
  // Exactly 20 characters, which fills the name column without padding; the one space before the
  // latitude must still be there.
  std::strcpy(choices_.special_places.slots[1].name, "Twenty characters!!!");
  choices_.special_places.slots[1].latitude = 4305;
  // A longitude below 100 degrees is padded to three places, so 9630 becomes " 96,30" and the
  // columns stay aligned.
  choices_.special_places.slots[1].longitude = 9630;
  choices_.special_places.slots[1].time_zone = 10;
  choices_.special_places.count = 2;
  ASSERT_TRUE(profile_write(path_.c_str(), choices_));
  EXPECT_EQ(read_file(), "A B C  46 LPT1        LAT    LON  TimeZone \n" + HEADER +
                             "North Pond           44,21 100,05  7\n"
                             "Twenty characters!!! 43,05  96,30 10\n");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Uses values at or next to the limits: latitude 4200, longitudes 10400 and 9601, zones 5 and 10,
// printer 0, and names of 1 and 20 characters. A writer and reader that disagree about a limit or
// a column width would lose a place here.
TEST_F(ProfileTest, WriteThenReadGivesBackTheSameState) {
  choices_.selection.region = 2;
  choices_.selection.area = 19;  // the special places of region C
  choices_.selection.place = 1;
  choices_.printer_choice.printer = 0;
  choices_.printer_choice.port = "F1231.DAT";
  const char* names[] = {"a", "Middle of the lake", "Twenty characters!!!"};
  const int coordinates[][3] = {{4200, 10400, 5}, {4559, 9601, 6}, {4305, 10059, 10}};
  for (int i = 0; i < 3; ++i) {
    std::strcpy(choices_.special_places.slots[i].name, names[i]);
    choices_.special_places.slots[i].latitude = static_cast<std::int16_t>(coordinates[i][0]);
    choices_.special_places.slots[i].longitude = static_cast<std::int16_t>(coordinates[i][1]);
    choices_.special_places.slots[i].time_zone = static_cast<std::int16_t>(coordinates[i][2]);
  }
  choices_.special_places.count = 3;
  ASSERT_TRUE(profile_write(path_.c_str(), choices_));
  // A copy, needed because the table is cleared next. Without the clearing, a reader that did
  // nothing would still pass.
  const auto saved = choices_.special_places;
  choices_.special_places = {};
  choices_.selection = {};
  choices_.printer_choice.printer = 46;
  choices_.printer_choice.port = "LPT1";

  profile_read(path_.c_str(), choices_);
  EXPECT_EQ(choices_.selection.region, 2);
  EXPECT_EQ(choices_.selection.area, 19);
  EXPECT_EQ(choices_.selection.place, 1);
  EXPECT_EQ(choices_.selection.place_name, "Middle of the lake");
  EXPECT_EQ(choices_.printer_choice.printer, 0);
  EXPECT_EQ(choices_.printer_choice.port, "F1231.DAT");
  ASSERT_EQ(choices_.special_places.count, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(choices_.special_places.slots[i].name, saved.slots[i].name);
    EXPECT_EQ(choices_.special_places.slots[i].latitude, saved.slots[i].latitude);
    EXPECT_EQ(choices_.special_places.slots[i].longitude, saved.slots[i].longitude);
    EXPECT_EQ(choices_.special_places.slots[i].time_zone, saved.slots[i].time_zone);
  }
}

// The same profile is parsed directly with LF ends and then read from a file with CR LF ends, and
// the results are compared.
TEST_F(ProfileTest, DosLineEndsReadTheSame) {
  const std::string unix_text = settings("A U B", 60, "COM2") + HEADER +
                                place_line("North Pond", 4421, 10005, 7) +
                                place_line("Deep Hole", 4310, 9700, 6);
  std::string dos_text;
  // Each LF becomes CR LF and other characters are copied as they are. A CR left on a line by the
  // reader would show up in the parsed fields.
  for (char c : unix_text) dos_text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  dos_text += '\x1a';  // the end-of-file mark some DOS editors leave

  profile_parse(unix_text, choices_);
  // The second read fills the same choices_, so the first result has to be copied out before it.
  const auto unix_places = choices_.special_places;
  const int unix_count = choices_.special_places.count;
  const selection::Selection unix_selection = choices_.selection;

  write_file(dos_text);
  profile_read(path_.c_str(), choices_);
  EXPECT_EQ(choices_.special_places.count, unix_count);
  // The lone end-of-file mark comes after the last line end and so forms a line of its own; it
  // must not count as a third place.
  ASSERT_EQ(choices_.special_places.count, 2);
  EXPECT_EQ(choices_.selection.place, unix_selection.place);
  EXPECT_EQ(choices_.selection.area, 20);
  EXPECT_EQ(choices_.printer_choice.port, "COM2");
  EXPECT_EQ(choices_.printer_choice.printer, 60);
  for (int i = 0; i < 2; ++i) EXPECT_STREQ(choices_.special_places.slots[i].name, unix_places.slots[i].name);
}

// Opening checks early that the profile can be written, before there is anything to save. It must
// therefore leave an existing file's text alone, and it must fail, as writing does, when the
// directory does not exist.
TEST_F(ProfileTest, OpeningForWriteCreatesButNeverEmpties) {
  EXPECT_TRUE(profile_open_for_write(path_.c_str(), choices_));
  EXPECT_TRUE(fs::exists(path_));
  write_file(SETTINGS);
  EXPECT_TRUE(profile_open_for_write(path_.c_str(), choices_));
  EXPECT_EQ(read_file(), SETTINGS);
  EXPECT_FALSE(profile_open_for_write((dir_ / "no such dir" / "userpro.fil").c_str(), choices_));
  EXPECT_FALSE(profile_write((dir_ / "no such dir" / "userpro.fil").c_str(), choices_));
}

// A successful open registers a shutdown hook that writes the profile. The place is added after
// the open and still reaches the file, so the hook reads choices_ when it runs; the choices must
// still exist at that moment.
TEST_F(ProfileTest, EndingFromOutsideWritesTheProfile) {
  write_file(SETTINGS);
  ASSERT_TRUE(profile_open_for_write(path_.c_str(), choices_));
  std::strcpy(choices_.special_places.slots[0].name, "North Pond");
  choices_.special_places.slots[0].latitude = 4421;
  choices_.special_places.slots[0].longitude = 10005;
  choices_.special_places.slots[0].time_zone = 7;
  choices_.special_places.count = 1;
  platform::run_shutdown_hooks();
  EXPECT_NE(read_file().find("North Pond           44,21 100,05  7\n"), std::string::npos)
      << read_file();
  // A failed check registers nothing.
  fs::remove(path_);
  EXPECT_FALSE(profile_open_for_write((dir_ / "missing" / "userpro.fil").c_str(), choices_));
  // The file was just removed, so its absence afterwards also shows that the hook from the first
  // open does not write a second time.
  platform::run_shutdown_hooks();
  EXPECT_FALSE(fs::exists(path_));
}

// The old text is longer than a fresh profile without places, so writing over it without cutting
// would leave its tail behind. Mode 0600 is narrower than the usual mode for a new file, which
// makes lost permissions visible.
TEST_F(ProfileTest, WriteReplacesTheFileAndKeepsItsPermissions) {
  write_file("old text that is much longer than the new one will be, so leftovers would show\n");
  ::chmod(path_.c_str(), 0600);
  ASSERT_TRUE(profile_write(path_.c_str(), choices_));
  EXPECT_EQ(read_file().substr(0, 7), "D A A  ");  // region 3 from the fixture
  EXPECT_EQ(read_file().find("leftovers"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// What an editor or another system may make of the file: every line end,
// a byte-order mark, a line far longer than any the program writes; the
// places after such a line are still read.
TEST_F(ProfileTest, LinesEndInLfCrLfOrCrAndAreCutNotLost) {
  const std::string unix_text = settings("A U B", 60, "COM2") + HEADER +
                                place_line("North Pond", 4421, 10005, 7) +
                                place_line("Deep Hole", 4310, 9700, 6);
  // Replaces each LF with the given line end. It takes the text as an argument so that the huge
  // line can be converted as well.
  auto ends = [](const std::string& text, const std::string& end) {
    std::string out;
    for (char c : text) out += c == '\n' ? end : std::string(1, c);
    return out;
  };
  auto with_ends = [&](const std::string& end) { return ends(unix_text, end); };
  const std::string bom = "\xEF\xBB\xBF";
  // 100 KB without a line end. The reader must discard the rest of such a line instead of taking
  // the remainder for further lines, and the line itself must not count as a place.
  const std::string huge(100 * 1024, 'x');
  const std::string places = place_line("North Pond", 4421, 10005, 7) + place_line("Deep Hole", 4310, 9700, 6);
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"CR only", with_ends("\r")},
      {"CR LF", with_ends("\r\n")},
      {"a byte-order mark", bom + unix_text},
      {"a byte-order mark and CR LF", bom + with_ends("\r\n")},
      {"no line end after the last place", unix_text.substr(0, unix_text.size() - 1)},
      {"a huge line before the places", settings("A U B", 60, "COM2") + HEADER + huge + "\n" + places},
      {"a huge line with CR ends", ends(settings("A U B", 60, "COM2") + HEADER + huge + "\n" + places, "\r")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    write_file(c.text);
    profile_read(path_.c_str(), choices_);
    EXPECT_EQ(choices_.selection.area, 20);
    EXPECT_EQ(choices_.selection.place, 1);
    EXPECT_EQ(choices_.printer_choice.printer, 60);
    EXPECT_EQ(choices_.printer_choice.port, "COM2");
    // An ASSERT, so the slots are compared only when both places were read.
    ASSERT_EQ(choices_.special_places.count, 2);
    EXPECT_STREQ(choices_.special_places.slots[0].name, "North Pond");
    EXPECT_STREQ(choices_.special_places.slots[1].name, "Deep Hole");
    EXPECT_EQ(choices_.special_places.slots[1].latitude, 4310);
  }
}

// The temporary file is the program's own: one planted at a name it could
// guess (its process number) is neither written through nor renamed.
TEST_F(ProfileTest, APlantedLinkAtATemporaryNameIsNotFollowed) {
  const std::string victim = (dir_ / "victim").string();
  std::ofstream(victim) << "someone else's file";
  // The link is in place before the write. A writer that opened this name would change the
  // victim's text, and one that then renamed it over the profile would leave the profile a link;
  // the checks at the end cover both.
  fs::create_symlink(victim, path_ + "." + std::to_string(::getpid()) + ".tmp");
  write_file(SETTINGS);
  ASSERT_TRUE(profile_write(path_.c_str(), choices_));
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's file");
  EXPECT_FALSE(fs::is_symlink(path_));
  EXPECT_EQ(read_file().substr(0, 7), "D A A  ");
}

// A profile that is a link (kept elsewhere and shared, say) is read and
// replaced through it: the link stays and its file gets the new text. The
// permissions stay, but never a set-id bit; a new profile is 0644 less the
// umask. A link to nothing is refused and creates nothing.
TEST_F(ProfileTest, ALinkedProfileIsReplacedThroughItsLink) {
  fs::create_directory(dir_ / "shared");
  const std::string shared = (dir_ / "shared" / "profile").string();
  std::ofstream(shared) << settings("B M H", 60, "LPT2");
  ::chmod(shared.c_str(), 04640);
  // A relative target is resolved from the directory holding the link, not from the current
  // directory, so this points into dir_.
  fs::create_symlink("shared/profile", path_);
  profile_read(path_.c_str(), choices_);
  EXPECT_EQ(choices_.printer_choice.printer, 60);
  ASSERT_TRUE(profile_open_for_write(path_.c_str(), choices_));
  choices_.printer_choice.printer = 12;
  std::string reason;
  ASSERT_TRUE(profile_write(path_.c_str(), choices_, &reason)) << reason;
  EXPECT_TRUE(fs::is_symlink(path_));
  std::ifstream in(shared);
  // Ten characters cover the letters, the printer padded to three places and the space after it:
  // "B M H", a space, " 12" and a space.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 10), "B M H  12 ");
  struct stat st {};
  ASSERT_EQ(::stat(shared.c_str(), &st), 0);
  // The file began as 04640. The mask 07777 keeps the set-id bits in the comparison, which 0777
  // would hide.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // The temporary file must not stay behind in the target's directory either.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "shared"), fs::directory_iterator()), 1);

  fs::remove(path_);
  fs::create_symlink("shared/missing", path_);
  EXPECT_FALSE(profile_open_for_write(path_.c_str(), choices_, &reason));
  // The message gives the target as a full path, though the link itself holds only the relative
  // "shared/missing".
  EXPECT_EQ(reason, "\"" + path_ + "\" is a symbolic link to \"" + (dir_ / "shared/missing").string() +
                        "\", which does not exist");
  EXPECT_FALSE(profile_write(path_.c_str(), choices_));
  EXPECT_FALSE(fs::exists(dir_ / "shared" / "missing"));

  fs::remove(path_);
  // 0644 without the bits of 027 is 0640. The umask belongs to the whole process, so it is put
  // back right after; the two calls between are EXPECTs, because a failed ASSERT would leave the
  // test with the umask still changed.
  const mode_t old_umask = ::umask(027);
  EXPECT_TRUE(profile_open_for_write(path_.c_str(), choices_));
  EXPECT_TRUE(profile_write(path_.c_str(), choices_));
  ::umask(old_umask);
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Another run wrote the profile since this one read it. Its new places are
// kept along with ours; a file it left unchanged, or one this run wrote
// itself, is simply written; where both runs' places do not fit in one
// file, the other's stays and ours goes beside it.
TEST_F(ProfileTest, AnotherRunsPlacesAreKeptOrOursGoesBeside) {
  std::string ours = SETTINGS + HEADER;
  for (int i = 0; i < 15; ++i) ours += place_line("Ours " + std::to_string(i), 4400 + i, 10000, 6);
  write_file(ours);
  profile_read(path_.c_str(), choices_);
  std::string note;
  ASSERT_TRUE(profile_write(path_.c_str(), choices_, nullptr, nullptr, &note));
  EXPECT_EQ(note, "") << "unchanged since it was read";
  // The file now holds what the previous call wrote, so the program must remember its own writes
  // as well as what it first read.
  ASSERT_TRUE(profile_write(path_.c_str(), choices_, nullptr, nullptr, &note));
  EXPECT_EQ(note, "") << "as this run wrote it";

  std::string theirs = SETTINGS + HEADER;
  for (int i = 0; i < 7; ++i) theirs += place_line("Theirs " + std::to_string(i), 4300 + i, 9900, 6);
  // Plays the part of the other run by replacing the file behind the program's back.
  write_file(theirs);
  ASSERT_TRUE(profile_write(path_.c_str(), choices_, nullptr, nullptr, &note));
  EXPECT_EQ(note, "\"" + path_ + "\" was changed by another run of the program meanwhile, and the special places "
                  "of both runs do not fit in one file: it is left as that run wrote it, and this run's profile is "
                  "written to \"" + path_ + ".new\".");
  EXPECT_EQ(read_file(), theirs);
  std::ifstream beside(path_ + ".new");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(beside), {}), ours);
  // The other run's places must not slip into this run's choices when they could not be joined.
  EXPECT_EQ(choices_.special_places.count, 15);

  // The name contains a comma, the character that also separates degrees from minutes, and must
  // still be read as one name and quoted whole in the note.
  theirs = SETTINGS + HEADER + place_line("Theirs, too", 4300, 9900, 6);
  write_file(theirs);
  ASSERT_TRUE(profile_write(path_.c_str(), choices_, nullptr, nullptr, &note));
  EXPECT_EQ(note, "\"" + path_ + "\" was changed by another run of the program meanwhile: the special places it "
                  "added (\"Theirs, too\") are kept along with this run's.");
  // Our places keep their order and the added one comes last.
  EXPECT_EQ(read_file(), ours + place_line("Theirs, too", 4300, 9900, 6));
}

// This run's profile cannot go beside the other run's (here its name would
// be too long): the quit says so, and that the profile itself stays as the
// other run wrote it, not that it is gone.
TEST_F(ProfileTest, AProfileThatCannotGoBesideTellsTheOtherRunsFileKept) {
  // 252 characters fit in a file name, but with ".new" the name has 256, one more than the 255
  // that common file systems allow. The profile itself can thus be written while the file beside
  // it cannot.
  const std::string path = (dir_ / std::string(252, 'p')).string();
  std::string ours = SETTINGS + HEADER;
  for (int i = 0; i < 15; ++i) ours += place_line("Ours " + std::to_string(i), 4400 + i, 10000, 6);
  std::ofstream(path, std::ios::binary) << ours;
  ASSERT_TRUE(profile_read(path.c_str(), choices_));
  ASSERT_TRUE(profile_open_for_write(path.c_str(), choices_));
  std::string theirs = SETTINGS + HEADER;
  // Seven places on top of our fifteen are one too many for the table, which forces the attempt to
  // write beside.
  for (int i = 0; i < 7; ++i) theirs += place_line("Theirs " + std::to_string(i), 4300 + i, 9900, 6);
  std::ofstream(path, std::ios::binary) << theirs;
  const platform::ShutdownReport told = profile_quit(path.c_str(), choices_);
  // The quit reports the failure through a status and a message, and the other run's file must
  // still be whole afterwards.
  EXPECT_EQ(told.status, 1);
  EXPECT_EQ(told.message, "\"" + path + ".new\" cannot be looked at: File name too long. What was chosen in this "
                          "run is not saved; the file keeps what it held before.\n");
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), theirs);
}

// A named pipe as the profile gives the defaults at once: the reader never
// opens what is not a regular file (an open would wait for a writer).
TEST_F(ProfileTest, ANamedPipeIsNotRead) {
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(5);
    profile_read(path_.c_str(), choices_);
    // The child reports only through its exit status: 0 when the defaults were set and opening for
    // writing was refused. It leaves with _exit so that it does not run the test program's own
    // exit handlers.
    const bool defaults = choices_.printer_choice.printer == 46 && choices_.special_places.count == 0;
    ::_exit(defaults && !profile_open_for_write(path_.c_str(), choices_) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? "still waiting in open() after 5 s" : "read or taken for writing");
  EXPECT_TRUE(fs::is_fifo(path_));
}

// Whatever the file holds, the reader stays inside its tables and leaves a
// state the rest of the program can use.
void expect_sound_state(const shell::UserChoices& choices_) {
  ASSERT_GE(choices_.special_places.count, 0);
  ASSERT_LE(choices_.special_places.count, MAX_SPECIAL_PLACES);
  for (int i = 0; i < choices_.special_places.count; ++i) {
    const SpecialPlace& p = choices_.special_places.slots[i];
    // The terminator has to lie inside the array, or later string calls would read past it.
    ASSERT_NE(std::memchr(p.name, '\0', sizeof p.name), nullptr);
    ASSERT_FALSE(is_outside_state(p.latitude, p.longitude));
    ASSERT_LE(p.latitude % 100, 59);
    ASSERT_LE(p.longitude % 100, 59);
    ASSERT_GE(p.time_zone, 5);
    ASSERT_LE(p.time_zone, 10);
  }
  ASSERT_TRUE(print::output_port_valid(choices_.printer_choice.port)) << choices_.printer_choice.port;
  ASSERT_GE(choices_.printer_choice.printer, 0);
  ASSERT_LT(choices_.printer_choice.printer, print::PRINTER_COUNT);
  const selection::Selection& s = choices_.selection;
  ASSERT_GE(s.region, 0);
  ASSERT_LT(s.region, REGION_COUNT);
  const Region& r = state_regions[s.region];
  ASSERT_GE(s.area, 0);
  // Equal is allowed here, since the index one past the ordinary areas means the special places.
  ASSERT_LE(s.area, r.area_count);
  ASSERT_GE(s.place, 0);
  // The limit depends on the area: the number of special places for the special area, else that
  // area's own number. With no special places nothing is below 0, so the special area cannot be
  // selected then.
  ASSERT_LT(s.place, s.area == r.area_count ? choices_.special_places.count : r.areas[s.area].place_count);
  ASSERT_FALSE(s.place_name.empty());
  // The selected place may not be a heading or a separator.
  ASSERT_NE(s.place_name[0], '#');
  ASSERT_NE(s.place_name[0], '-');
}

// The choices are not reset between rounds, so each parse starts from whatever the last one left.
// Each sound state is then formatted and parsed again, which must reproduce it.
TEST_F(ProfileTest, RandomAndCutFilesNeverLeaveTheTables) {
  // Holds 23 place lines, more than the table takes, with a heading at every fifth, so cut and
  // altered copies still reach the table limit and the skipping of headings.
  std::string good = settings("A U B", 60, "F0615.DAT") + HEADER;
  for (int i = 0; i < 23; ++i) good += place_line(i % 5 ? "Spot" : "#Head", 4400 + i, 10000, 6);
  // The fixed seed gives the same sequence of numbers on each run, so a failing round can be
  // repeated.
  std::mt19937 rng(12345);
  const std::string alphabet = "AZaz09 ,.-#\r\n\t\x1a\x7f\x80\xff";
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    switch (round % 4) {
      case 0:  // good text cut anywhere
        // The + 1 lets the cut fall after the last character too, so both the empty and the whole
        // text can occur.
        text = good.substr(0, rng() % (good.size() + 1));
        break;
      case 1:  // random bytes
        // Only the low byte of each number is kept, so zero bytes and bytes above 127 occur as
        // well.
        for (std::size_t n = rng() % 300; n > 0; --n) text += static_cast<char>(rng());
        break;
      case 2:  // good text with bytes changed
        text = good;
        for (int n = 1 + rng() % 8; n > 0; --n) text[rng() % text.size()] = alphabet[rng() % alphabet.size()];
        break;
      case 3:  // long lines and numbers too large for anything
        // 99999999999 does not fit in 32 bits, and -2147483649 is one below the smallest 32-bit
        // integer, so reading them must not overflow into values that look valid.
        text = std::string(rng() % 5000, alphabet[rng() % alphabet.size()]) + "\n" + HEADER +
               std::string(20, 'x') + " 99999999999,99999 -2147483649,1 " +
               std::to_string(rng()) + "\n" + good;
        break;
    }
    profile_parse(text, choices_);
    SCOPED_TRACE(round);
    expect_sound_state(choices_);
    // Needed because a failed ASSERT inside expect_sound_state only leaves that function; going on
    // would use a state already known to be bad.
    if (HasFatalFailure()) return;
    char out[PROFILE_TEXT_MAX];
    std::size_t size = profile_format(choices_, out);
    // Strictly less, so the formatted text never fills the whole buffer.
    ASSERT_LT(size, sizeof out);
    // What was read is written and read back unchanged.
    const auto places_before = choices_.special_places;
    const int count_before = choices_.special_places.count;
    const selection::Selection selection_before = choices_.selection;
    // The length is passed along, so the parser sees exactly the formatted bytes and not the unset
    // rest of the buffer.
    profile_parse(std::string_view(out, size), choices_);
    ASSERT_EQ(choices_.special_places.count, count_before);
    ASSERT_EQ(choices_.selection.region, selection_before.region);
    ASSERT_EQ(choices_.selection.area, selection_before.area);
    ASSERT_EQ(choices_.selection.place, selection_before.place);
    for (int i = 0; i < count_before; ++i) {
      ASSERT_STREQ(choices_.special_places.slots[i].name, places_before.slots[i].name);
    }
  }
}

}  // namespace
}  // namespace shell
