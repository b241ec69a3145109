// quillfin-report places, and --place for the other commands.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A status of -1 means the command could not be started or did not exit normally, so it never
// equals a real exit status.
struct ReportRun {
  int status = -1;
  std::string out;  // stdout, or stderr with errors_only
};

// Runs quillfin-report in dir with the arguments (already quoted for the shell).
ReportRun run_in(const fs::path& dir, const std::string& args, bool errors_only = false) {
  // Redirections apply from left to right: stderr is first pointed at the pipe, then stdout is
  // discarded. In the other order both would be discarded. The directory change makes relative
  // names in args resolve inside the test's own directory.
  const std::string command = "cd '" + dir.string() + "' && '" + QUILLFIN_REPORT + "' " + args +
                              (errors_only ? " 2>&1 >/dev/null" : " 2>/dev/null");
  ReportRun run;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    // The pipe is read to its end before pclose waits, so a program with much output cannot block
    // on a full pipe.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) run.out.append(buf, n);
    const int st = ::pclose(p);
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  return run;
}

// Gives each test an empty directory of its own and runs the program there, so the only
// userpro.fil it can find in its working directory is one the test wrote.
class PlacesCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // directories.
    dir_ = fs::temp_directory_path() / ("quillfin_places_cmd_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a directory left by an interrupted run could still be here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  ReportRun run(const std::string& args, bool errors_only = false) { return run_in(dir_, args, errors_only); }
  // A profile holding one special place line.
  void write_profile(const std::string& place_line) {
    // The second row shows the columns: 20 characters of name, a blank, then latitude, longitude
    // and zone. A place line must be padded with blanks to match, so its latitude starts at the
    // 22nd character.
    std::ofstream(dir_ / "userpro.fil") << "A A A  46 LPT1        LAT    LON  TimeZone \n"
                                           "........NAME........ ##,## ###,## ##\n"
                                        << place_line << "\n";
  }
  fs::path dir_;
};

TEST_F(PlacesCommand, ListsEveryPlaceInTableOrder) {
  const ReportRun json = run("places --format json");
  ASSERT_EQ(json.status, 0);
  const auto places = nlohmann::json::parse(json.out).at("places");
  ASSERT_EQ(places.size(), 827u);
  EXPECT_EQ(places[0], nlohmann::json::parse(R"({"region":"Aurora - Deuel","area":"Aurora",
      "place":"Aurora Center","latitude":4332,"longitude":9835,"time_zone":6})"));
  EXPECT_EQ(places[826]["area"], "Ziebach");
  int pierre = 0;
  for (const auto& p : places) {
    if (p["place"] == "Pierre") {
      ++pierre;
      EXPECT_EQ(p["area"], "Hughes");
      EXPECT_EQ(p["latitude"], 4422);
      EXPECT_EQ(p["longitude"], 10021);
    }
  }
  // Exactly one Pierre in the table lets the other tests name it without an area.
  EXPECT_EQ(pierre, 1);

  const ReportRun text = run("places");
  ASSERT_EQ(text.status, 0);
  EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 828);  // a heading and the places
  EXPECT_NE(text.out.find("Dewey - Lake        Hughes          Pierre               4422  10021  6\n"),
            std::string::npos);
}

// An output that cannot be written is a failed job, whatever its size: a
// long list is written past the output's buffer, where a flush sees no error.
// A file past the file size limit (ulimit -f, in blocks of at least 512
// bytes) is one too, written anew or appended to, and the program is not
// ended by the signal for it.
TEST_F(PlacesCommand, AnOutputThatCannotBeWrittenIsAFailedJob) {
  struct Output {
    const char* limit;
    std::string redirection;
  };
  const std::string file = "'" + (dir_ / "out.txt").string() + "'";
  std::vector<Output> outputs = {{"", ">&-"}, {"ulimit -f 0", ">" + file}, {"ulimit -f 1", ">>" + file}};
  if (fs::exists("/dev/full")) outputs.push_back({"", ">/dev/full"});
  for (const char* command : {"places", "places --format json", "events --place Pierre"}) {
    for (const Output& output : outputs) {
      SCOPED_TRACE(std::string(command) + " " + output.limit + " " + output.redirection);
      std::ofstream(dir_ / "out.txt") << std::string(900, 'o');
      std::string err;
      const std::string line = "(" + std::string(output.limit) + (output.limit[0] ? "; " : "") +
                               "exec '" + QUILLFIN_REPORT + "' " + command + " 2>&1 " + output.redirection + ")";
      FILE* p = ::popen(line.c_str(), "r");
      ASSERT_NE(p, nullptr);
      char buf[256];
      for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) err.append(buf, n);
      const int st = ::pclose(p);
      EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << st;
      EXPECT_EQ(err, "quillfin-report: cannot write the output\n");
    }
  }
}

TEST_F(PlacesCommand, SearchGivesWhatTheDialogLists) {
  struct Case {
    const char* typed;
    const char* code;
    std::size_t count;
    bool cut;
    const char* first_place;
  } cases[] = {
      {"Pierre", "P600", 17, false, "Pearl Creek Colony"},
      {"Rapid", "R130", 2, false, "Rapid City"},
      {"S", "S000", 23, true, nullptr},
      {"Sa", "S000", 23, false, nullptr},
      {" Pierre", " 160", 0, false, nullptr},
      {"....................", ".000", 0, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const ReportRun r = run(std::string("places --format json --search '") + c.typed + "'");
    ASSERT_EQ(r.status, 0);
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["code"], c.code);
    EXPECT_EQ(j["cut"], c.cut);
    EXPECT_EQ(j["matches"].size(), c.count);
    if (c.first_place != nullptr) {
      EXPECT_EQ(j["matches"][0]["place"], c.first_place);
    }
  }
  const ReportRun huron = run("places --search Huron");
  ASSERT_EQ(huron.status, 0);
  EXPECT_EQ(huron.out,
            "code H650\nHuron, Beadle\nHuron Colony, Beadle\nHarrington, Bennett\n"
            "Huron Colony, Clark\nHermosa, Custer\nHarney, Pennington A-J\n");
  const ReportRun s = run("places --search S");
  EXPECT_EQ(s.out.substr(s.out.size() - 8), " More! \n");

  const ReportRun too_long = run("places --search 123456789012345678901", true);
  EXPECT_EQ(too_long.status, 2);
  EXPECT_NE(too_long.out.find("at most 20 characters"), std::string::npos) << too_long.out;
  const ReportRun empty = run("places --search ''", true);
  EXPECT_EQ(empty.status, 2);
  EXPECT_NE(empty.out.find("--search"), std::string::npos) << empty.out;
}

TEST_F(PlacesCommand, PlaceOptionFindsTheTableAndTheSpecialPlaces) {
  write_profile("North Pond           44,21 100,05  7");
  // The rows cover a name alone, a name with its area after a comma, and lower case. "Special"
  // serves as the area of places from the profile, whose 44,21 and 100,05 come back as 4421 and
  // 10005.
  struct Case {
    const char* place;
    int latitude, longitude, time_zone;
  } found[] = {
      {"Pierre", 4422, 10021, 6},
      {"pierre,hughes", 4422, 10021, 6},
      {"Rapid City, Pennington K-R", 4405, 10314, 7},  // as the search lists it
      {"Midway,Union", 4252, 9647, 6},
      {"North Pond", 4421, 10005, 7},
      {"North Pond,Special", 4421, 10005, 7},
  };
  for (const Case& c : found) {
    SCOPED_TRACE(c.place);
    // The place goes between single quotes for the shell, so a name with an apostrophe would need
    // other quoting.
    const ReportRun r = run(std::string("events --format json --date 1994-06-15 --place '") + c.place + "'");
    ASSERT_EQ(r.status, 0);
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["latitude"], c.latitude);
    EXPECT_EQ(j["longitude"], c.longitude);
    EXPECT_EQ(j["time_zone"], c.time_zone);
  }
  // An ambiguous name must list every area in a form that can be pasted back as an option, and an
  // unknown area must be told apart from an unknown name.
  struct Bad {
    const char* place;
    const char* message;
  } bad[] = {
      {"Midway", "\"Midway\" is in several areas, give one of: --place \"Midway,Minnehaha L-V\" "
                 "--place \"Midway,Union\" --place \"Midway,Yankton\""},
      {"Nowhere", "no place named \"Nowhere\""},
      {"Pierre,Union", "no place named \"Pierre\" in area \"Union\""},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.place);
    const ReportRun r = run(std::string("events --place '") + b.place + "'", true);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(b.message), std::string::npos) << r.out;
  }
}

TEST_F(PlacesCommand, CommandLineTextIsTheDialogsCharacters) {
  // The dialogs and the profile hold code page 437; the command line and the
  // output are UTF-8. 0x82 is the editor's 'é'.
  write_profile("Et\x82 Pond             44,21 100,05  7");
  // Length is counted in characters, not bytes: twenty é take 40 bytes in UTF-8 and pass, while
  // one more is refused. An é gives no digit, so "Pierré" has the code and the matches of
  // "Pierre"; as a first letter it is kept, giving "é300" for "été".
  struct Search {
    const char* typed;
    int status;
    const char* code;  // when status is 0
    std::size_t count;
  } searches[] = {
      {"été", 0, "é300", 0},
      {"Pierré", 0, "P600", 17},
      {"éééééééééééééééééééé", 0, "é000", 0},  // 20 characters, as many as the field takes
      {"ééééééééééééééééééééé", 2, nullptr, 0},
      {"\xe9t\xe9", 2, nullptr, 0},  // not UTF-8
      {"P\x01", 2, nullptr, 0},      // the field takes no control characters
      {"P\u4e2d", 2, nullptr, 0},    // no such character on the PC
  };
  for (const Search& c : searches) {
    SCOPED_TRACE(c.typed);
    const ReportRun r = run(std::string("places --format json --search '") + c.typed + "'");
    EXPECT_EQ(r.status, c.status);
    if (c.status == 0 && r.status == 0) {
      const auto j = nlohmann::json::parse(r.out);
      EXPECT_EQ(j["code"], c.code);
      EXPECT_EQ(j["matches"].size(), c.count);
    }
  }
  const ReportRun spot = run("events --format json --date 1994-06-15 --place 'Eté Pond'");
  ASSERT_EQ(spot.status, 0);
  // The output must turn the profile's single byte 0x82 back into UTF-8 for this comparison to
  // hold.
  EXPECT_EQ(nlohmann::json::parse(spot.out)["place"], "Eté Pond");
  const ReportRun text = run("events --date 1994-06-15 --place 'eté pond,Special'");
  ASSERT_EQ(text.status, 0);
  // Typed in lower case, the place is still printed with the profile's own spelling.
  EXPECT_EQ(text.out.rfind("Eté Pond: ", 0), 0u) << text.out;
}

// The editor takes commas in a special place's name: --place names it by
// the whole text, with or without its area after the last comma.
TEST_F(PlacesCommand, APlaceWithACommaInItsNameCanBeNamed) {
  write_profile("Pond, North          44,21 100,05  7");
  for (const char* typed : {"Pond, North", "Pond, North,Special", " pond, north , Special "}) {
    SCOPED_TRACE(typed);
    const ReportRun r = run(std::string("events --format json --date 1994-06-15 --place '") + typed + "'");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(nlohmann::json::parse(r.out)["place"], "Pond, North");
  }
  const ReportRun other = run("events --place 'Pond, South'", true);
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.out.find("no place named \"Pond\" in area \"South\""), std::string::npos) << other.out;
}

// A profile kept elsewhere, as quillfin --profile keeps it, is read with
// --profile; a named one that is missing is refused.
TEST_F(PlacesCommand, ProfileOptionNamesTheFileOfTheSpecialPlaces) {
  // The file has another name and sits in a subdirectory, so it can be found only through the
  // option.
  fs::create_directories(dir_ / "keep");
  std::ofstream(dir_ / "keep" / "fishing.fil") << "A A A  46 LPT1        LAT    LON  TimeZone \n"
                                                  "........NAME........ ##,## ###,## ##\n"
                                                  "Deep Hole            43,10  97,00  6\n";
  const ReportRun found = run("events --format json --date 1994-06-15 --place 'Deep Hole' --profile keep/fishing.fil");
  ASSERT_EQ(found.status, 0);
  EXPECT_EQ(nlohmann::json::parse(found.out)["latitude"], 4310);
  EXPECT_EQ(run("events --place 'Deep Hole'", true).status, 2) << "not in userpro.fil here";
  // Uses curve instead of events, so the option is tried on a second command; the message must
  // name the file that was asked for.
  const ReportRun missing = run("curve --place 'Deep Hole' --profile keep/nothing.fil", true);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.out.find("keep/nothing.fil"), std::string::npos) << missing.out;
}

// A profile that is there but cannot be read is said to be so, not taken
// for one without the place.
TEST_F(PlacesCommand, AProfileThatCannotBeReadIsTold) {
  ASSERT_EQ(::mkfifo((dir_ / "pipe.fil").c_str(), 0600), 0);
  const struct {
    const char* profile;
    const char* reason;
  } cases[] = {
      {"pipe.fil", "is a named pipe, not a regular file"},
      {"/dev/zero", "is a device, not a regular file"},
      {"/dev/null", "is a device, not a regular file"},
      {"/proc/self/mem", "cannot be read: Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    if (!fs::exists(c.profile) && c.profile[0] == '/') continue;
    const ReportRun r = run(std::string("curve --place 'Deep Hole' --profile ") + c.profile, true);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(std::string("the profile was not read: \"") + c.profile + "\" " + c.reason),
              std::string::npos)
        << r.out;
  }
}

}  // namespace
