// The places table generator refuses a data file that breaks the table's
// structure, naming the fault, so a bad edit stops the build.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The lines come back without their newlines, the header at index 0. A file that cannot be opened
// gives an empty vector, which the count check in the test rejects.
std::vector<std::string> data_lines() {
  std::ifstream in(std::string(QUILLFIN_SOURCE_DIR) + "/data/places.csv");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct GeneratorRun {
  int status;
  std::string output;
};

// Feeds the lines to the real generator script as a temporary file, leaving the data file in the
// source tree untouched. The process id in the directory name keeps concurrent test processes
// apart; calls within one process reuse the name, so each removes the directory when done.
GeneratorRun generate(const std::vector<std::string>& lines) {
  fs::path dir = fs::temp_directory_path() / ("quillfin_gen_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    // The enclosing block closes the stream, and so flushes it, before the generator opens the
    // file.
    std::ofstream out(dir / "places.csv");
    for (const std::string& l : lines) out << l << '\n';
  }
  std::string command = "python3 " + std::string(QUILLFIN_SOURCE_DIR) + "/tools/gen_places.py " +
                        (dir / "places.csv").string() + " " + (dir / "out").string() + " 2>&1";
  // A status of -1 means the command could not be started or did not exit normally; it equals
  // neither the 0 nor the 1 expected below.
  GeneratorRun run{-1, ""};
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) run.output += buf;
    int st = ::pclose(p);
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  fs::remove_all(dir);
  return run;
}

// Index of the first line beginning with start, or -1; rfind from position 0 cannot match further
// along the line.
int line_of(const std::vector<std::string>& lines, const std::string& start) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
  return -1;
}

TEST(GenPlaces, BrokenDataFilesStopTheBuild) {
  const std::vector<std::string> good = data_lines();
  ASSERT_EQ(good.size(), 828u);
  GeneratorRun ok = generate(good);
  ASSERT_EQ(ok.status, 0) << ok.output;

  // The closing comma makes the whole place field match, not just a longer name's beginning.
  const int pierre = line_of(good, "Dewey - Lake,Hughes,Pierre,");
  const int laplant = line_of(good, "Dewey - Lake,Dewey,LaPlant,");
  ASSERT_GT(pierre, 0);
  ASSERT_GT(laplant, 0);

  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string message;
  };
  std::vector<Case> cases;
  {
    auto l = good;
    l.erase(l.begin() + pierre);
    cases.push_back({"a place missing", l, "area 'Hughes' has 8 places, expected 9"});
  }
  {
    auto l = good;
    std::swap(l[laplant], l[laplant + 1]);
    cases.push_back({"two places swapped", l, "must come after"});
  }
  {
    auto l = good;
    l[pierre] = "Dewey - Lake,Hughes,#Pierre,4422,10021,6";
    cases.push_back({"a name the menus would take for a heading", l, "place name '#Pierre'"});
  }
  {
    auto l = good;
    // The last two digits are minutes: 4472 reads as 44 degrees 72 minutes.
    l[pierre] = "Dewey - Lake,Hughes,Pierre,4472,10021,6";
    cases.push_back({"minutes above 59", l, "latitude 4472 has minutes above 59"});
  }
  {
    auto l = good;
    l[pierre] = "Dewey - Lake,Hughes,Pierre,4422,10021,7";
    cases.push_back({"a time zone not the area's", l, "time zone 7 in area 'Hughes'"});
  }
  {
    auto l = good;
    l[0] = "region,area,place,lat,lon,tz";
    cases.push_back({"a different header", l, "line 1: the header must be"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GeneratorRun run = generate(c.lines);
    EXPECT_EQ(run.status, 1);
    // Python also exits with 1 on an uncaught exception, so the text must show that the refusal
    // was the intended one.
    EXPECT_NE(run.output.find("breaks its structure"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

}  // namespace
