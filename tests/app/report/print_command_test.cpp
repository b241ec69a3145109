// quillfin-report print, run as a script would: the job it writes decodes
// back into the very chart the interactive program draws.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/chart_fixture.h"
#include "chart/chart_keys.h"
#include "chart/graphics_mode.h"
#include "print/print_fixture.h"
#include "report_runner.h"

namespace {

using report_test::Outcome;
using report_test::report;

// Lacks --printer and --output, both required, so that the refusal cases can leave out either one.
const std::vector<std::string> PIERRE = {"print", "--place", "Pierre", "--date", "1994-01-02"};

std::vector<std::string> pierre(std::vector<std::string> more) {
  std::vector<std::string> args = PIERRE;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The chart of Pierre, 2 January 1994, as 'P' prints it from the main
// menu's chart: with the cursor line at its start column.
print_test::Picture pierre_chart(platform::Adapter adapter) {
  // The month counts from 0 and the day from 1, so 0, 2 is 2 January, the date in PIERRE.
  const platform::GraphicsScreen& g = chart_test::draw(chart_test::PIERRE, 0, 2, adapter);
  chart::cursor_start(chart_test::chart);
  // Order matters: the cursor line must be drawn before the pixels are taken, and graphics mode is
  // left only after that.
  print_test::Picture p{g.width, g.height, g.pixels};
  chart::leave_graphics_mode();
  return p;
}

// Each test works in the fixture's directory, so plain names such as OUT.PRN are found both by the
// program and by the checks.
class PrintCommand : public print_test::InTempDir {};

TEST_F(PrintCommand, TheJobDecodesIntoTheChartOnEachAdapter) {
  struct Case {
    const char* adapter;
    platform::Adapter machine;
    // Selects the rule for which colours become ink in the expected image.
    bool two_colour;
  };
  const Case cases[] = {{"vga", platform::Adapter::Vga, false},
                        {"ega", platform::Adapter::Ega, false},
                        {"cga", platform::Adapter::Cga, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adapter);
    const Outcome r = report(pierre({"--adapter", c.adapter, "--printer", "56", "--output", "OUT.PRN"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "printed the chart for HP LaserJet to OUT.PRN\n");
    // The 900 here must agree with the 900 passed to turned_and_scaled below, or the two images
    // could not match dot for dot.
    print_test::RasterResult job = print_test::decode_pcl(read_file("OUT.PRN"), 900);
    ASSERT_TRUE(job.ok) << job.error;
    const print_test::Picture chart = pierre_chart(c.machine);
    // The corners are inclusive, hence width - 1 and height - 1. On the two-colour adapter every
    // colour but 0 prints; on the others only 8 and above do, so colour 7 stays blank paper.
    const print_test::DotImage want = print_test::turned_and_scaled(
        chart, 0, 0, chart.width - 1, chart.height - 1, 1200, 900,
        [&](int colour) { return c.two_colour ? colour != 0 : colour >= 8; });
    ASSERT_EQ(job.image.rows, want.rows);
    EXPECT_EQ(job.image.dots, want.dots);
    // Two blank images would also be equal, so the expected one must hold a fair amount of ink.
    EXPECT_GT(std::count(want.dots.begin(), want.dots.end(), 1), 10000);  // not a blank page
  }
}

TEST_F(PrintCommand, BadInputIsOneLineAndWritesNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // A list position is plain digits from 0 to 123: a sign, a space or a hex prefix is refused, as
  // is a number too long for 32 bits. The long file name is 33 + 7 = 40 characters, one over the
  // limit.
  const Case cases[] = {
      {pierre({"--printer", "124", "--output", "OUT.PRN"}), "--printer must be a list position from 0 to 123"},
      {pierre({"--printer", "-1", "--output", "OUT.PRN"}), "--printer must be a list position"},
      {pierre({"--printer", "x", "--output", "OUT.PRN"}), "--printer"},
      {pierre({"--printer", "", "--output", "OUT.PRN"}), "--printer must be a list position"},
      {pierre({"--printer", "0x10", "--output", "OUT.PRN"}), "--printer must be a list position"},
      {pierre({"--printer", " 5", "--output", "OUT.PRN"}), "--printer must be a list position"},
      {pierre({"--printer", "+5", "--output", "OUT.PRN"}), "--printer must be a list position"},
      {pierre({"--printer", "99999999999", "--output", "OUT.PRN"}), "--printer must be a list position"},
      {pierre({"--printer", "56", "--output", ""}), "--output"},
      {pierre({"--output", "OUT.PRN"}), "--printer is required"},
      {pierre({"--printer", "56"}), "--output is required"},
      {pierre({"--printer", "56", "--output", "../OUT.PRN"}), "a file name in the current directory"},
      {pierre({"--printer", "56", "--output", "/tmp/OUT.PRN"}), "a file name in the current directory"},
      {pierre({"--printer", "56", "--output", std::string(33, 'x') + "OUT.PRN"}),
       "--output may have at most 39 characters"},
      {pierre({"--printer", "56", "--output", "OUT.PRN", "--adapter", "hercules"}), "--adapter"},
      {pierre({"--printer", "56", "--output", "OUT.PRN", "--format", "json"}), "--format"},
      {{"print", "--place", "Pierre", "--date", "2026-02-29", "--printer", "56", "--output", "OUT.PRN"},
       "a real day from 1900 to 2100"},
      {{"print", "--printer", "56", "--output", "OUT.PRN"}, "give the place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome r = report(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Exactly one newline means one line of message, with no usage text after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(std::filesystem::exists("OUT.PRN"));
  }
}

TEST_F(PrintCommand, AFailedJobSaysWhichErrorAndKeepsTheOldFile) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The set-up gives each failing job something to damage: an earlier print file, a directory with
  // the output's name, and a link to a file elsewhere.
  std::filesystem::create_directory("DIR.PRN");
  std::filesystem::create_directory("elsewhere");
  std::ofstream("OUT.PRN") << "the last job";
  std::ofstream("elsewhere/victim") << "not a print file";
  std::filesystem::create_symlink("elsewhere/victim", "LINK.PRN");
  const Case cases[] = {
      {pierre({"--printer", "85", "--output", "OUT.PRN"}),
       "the job for Okidata ML192/ML193 failed with error 513"},
      {pierre({"--printer", "56", "--output", "DIR.PRN"}), "failed with error 15"},
      {pierre({"--printer", "56", "--output", "LINK.PRN"}), "failed with error 15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome r = report(c.args);
    // A job that fails while running exits with 1, unlike the 2 for refused arguments.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(read_file("OUT.PRN"), "the last job");  // nothing of the failed job
  EXPECT_EQ(read_file("elsewhere/victim"), "not a print file");
  EXPECT_TRUE(std::filesystem::is_symlink("LINK.PRN"));
  // The four entries are OUT.PRN, DIR.PRN, elsewhere and LINK.PRN; the iterator does not descend,
  // so victim is not counted. A leftover temporary file would make it five.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 4);
}

// Past the file size limit of the shell (ulimit -f) as on a full disk: the
// job fails and says so, the old files stay, nothing is left beside them.
TEST_F(PrintCommand, TheFileSizeLimitFailsTheJobAndLeavesNothingBeside) {
  std::ofstream("OUT.PRN") << "the last job";
  std::ofstream("OLD.PNG") << "the last chart";
  for (const char* job : {"print --printer 56 --output OUT.PRN", "chart --png OLD.PNG"}) {
    SCOPED_TRACE(job);
    // The limit is set in the child shell, so the test itself is not bound by it. With exec the
    // program replaces that shell, and the status below is the program's own.
    const std::string command = std::string("ulimit -f 4 && exec '") + QUILLFIN_REPORT + "' " + job +
                                " --place Pierre --date 1994-01-02 2>ERR.TXT";
    const int status = std::system(command.c_str());
    // WIFEXITED is false if a signal ended the program, so this asks for a regular exit with 1
    // despite the limit.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(read_file("ERR.TXT").find("quillfin-report: "), std::string::npos) << read_file("ERR.TXT");
    // The test's own error file has to go before the entries are counted, leaving just the two old
    // files.
    std::filesystem::remove("ERR.TXT");
  }
  EXPECT_EQ(read_file("OUT.PRN"), "the last job");
  EXPECT_EQ(read_file("OLD.PNG"), "the last chart");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2);
}

}  // namespace
