// Both programs' command lines as a user meets them: --help and --version
// answer without touching the terminal, a bad argument gets one line and
// exit status 2, and quillfin --profile keeps the profile in another file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quillfin_screens.h"

namespace {

using e2e::PtyProgram;
using e2e::TempDir;
using e2e::VirtualTerminal;
using e2e::menu_shown;
using e2e::read_file;

const char* const USER_SCREEN = "\x1b[2J\x1b[Huser@host:~$ ";

// Runs a program that is expected to end by itself; its output must hold no
// escape sequence at all: no alternate screen, no modes, no cursor moves.
std::string run_to_end(const std::string& binary, const std::vector<std::string>& args, int expected_status) {
  TempDir dir;
  PtyProgram::Options o = e2e::program_options(binary, dir, USER_SCREEN);
  o.args = args;
  PtyProgram p(o);
  EXPECT_EQ(p.wait_exit(), expected_status);
  EXPECT_EQ(p.output().find('\x1b'), std::string::npos) << p.output();
  EXPECT_FALSE(p.screen().alt_screen());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no profile file made";
  return p.output();
}

TEST(CommandLine, HelpTellsOptionsKeysAndTheProfile) {
  const std::string help = run_to_end(QUILLFIN_BINARY, {"--help"}, 0);
  for (const char* part : {"Usage: quillfin", "--profile FILE", "--year YYYY ", "--version", "Keys: ",
                           "userpro.fil", "current directory"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part << "\n" << help;
  }
  const std::string report_help = run_to_end(QUILLFIN_REPORT_BINARY, {"--help"}, 0);
  for (const char* part : {"Usage: quillfin-report", "--version", "events", "places", "curve", "chart", "print"}) {
    EXPECT_NE(report_help.find(part), std::string::npos) << part << "\n" << report_help;
  }
}

TEST(CommandLine, VersionIsTheProjectVersionOnBothPrograms) {
  EXPECT_EQ(run_to_end(QUILLFIN_BINARY, {"--version"}, 0), "quillfin " QUILLFIN_PROJECT_VERSION "\r\n");
  EXPECT_EQ(run_to_end(QUILLFIN_REPORT_BINARY, {"--version"}, 0),
            "quillfin-report " QUILLFIN_PROJECT_VERSION "\r\n");
}

// A help or a version that cannot be written, past the file size limit
// (ulimit -f), to a closed output or on a full disk, is told in one line with
// status 1: the limit's signal does not end the program.
TEST(CommandLine, AnAnswerThatCannotBeWrittenIsTold) {
  TempDir dir;
  const std::string file = "'" + dir.file("out.txt") + "'";
  std::vector<std::pair<std::string, std::string>> outputs = {{"ulimit -f 0; ", ">" + file}, {"", ">&-"}};
  if (std::filesystem::exists("/dev/full")) outputs.emplace_back("", ">/dev/full");
  for (const auto& [binary, name] : {std::pair{QUILLFIN_BINARY, "quillfin"}, {QUILLFIN_REPORT_BINARY, "quillfin-report"}})
    for (const char* what : {"help", "version"})
      for (const auto& [limit, redirection] : outputs) {
        SCOPED_TRACE(std::string(name) + " --" + what + " " + limit + redirection);
        const std::string line =
            "(" + limit + "exec '" + binary + "' --" + what + " 2>&1 " + redirection + ")";
        FILE* p = ::popen(line.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string err;
        char buf[256];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) err.append(buf, n);
        const int status = ::pclose(p);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(err, std::string(name) + ": cannot write the " + what + "\n");
      }
}

// The line names what was wrong: the word not understood, or the missing
// command.
TEST(CommandLine, ABadArgumentIsOneLineAndStatusTwo) {
  struct Case {
    const char* binary;
    std::vector<std::string> args;
    const char* told;
  };
  const std::vector<Case> cases = {
      {QUILLFIN_BINARY, {"--bogus"}, "--bogus"},
      {QUILLFIN_BINARY, {"stray"}, "stray"},
      {QUILLFIN_BINARY, {"--profile"}, "--profile"},
      {QUILLFIN_BINARY, {"--profile", ""}, "empty"},
      {QUILLFIN_BINARY, {"-p", "x"}, "-p"},
      {QUILLFIN_REPORT_BINARY, {"bogus"}, "bogus"},
      {QUILLFIN_REPORT_BINARY, {"--bogus"}, "--bogus"},
      {QUILLFIN_REPORT_BINARY, {}, "name a command: events, places, print, curve, chart or best"},
  };
  for (const Case& c : cases) {
    const std::string program = std::filesystem::path(c.binary).filename();
    SCOPED_TRACE(program + (c.args.empty() ? "" : " " + c.args[0]));
    const std::string out = run_to_end(c.binary, c.args, 2);
    EXPECT_EQ(out.rfind(program + ": ", 0), 0u) << out;
    EXPECT_NE(out.find(c.told), std::string::npos) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
  }
}

// The whole line for the faults a user makes most: the option and what it
// takes, in the order typed.
TEST(CommandLine, AnErrorNamesTheOptionAndWhatItTakes) {
  struct Case {
    const char* binary;
    std::vector<std::string> args;
    const char* line;
  };
  const std::vector<Case> cases = {
      {QUILLFIN_BINARY, {"-y", "2027"}, "quillfin: -y is not an option (quillfin --help lists the options)"},
      {QUILLFIN_BINARY, {"--year", "abc"},
       "quillfin: --year takes a year from 1900 to 2100, not \"abc\" (quillfin --help lists the options)"},
      {QUILLFIN_BINARY, {"--year", "2101"},
       "quillfin: --year takes a year from 1900 to 2100, not \"2101\" (quillfin --help lists the options)"},
      {QUILLFIN_BINARY, {"--year"}, "quillfin: --year needs its value: --year YYYY (quillfin --help lists the options)"},
      {QUILLFIN_BINARY, {"--year", "2000", "--year", "2001"},
       "quillfin: --year may be given once (quillfin --help lists the options)"},
      {QUILLFIN_BINARY, {"--window", "2027"},
       "quillfin: \"2027\" is neither an option nor the value of one (quillfin --help lists the options)"},
      {QUILLFIN_REPORT_BINARY, {"chart", "--place", "Pierre"},
       "quillfin-report: --png is required: --png FILE (quillfin-report chart --help lists the options)"},
      {QUILLFIN_REPORT_BINARY, {"events", "--format", "xml"},
       "quillfin-report: --format takes text, json or csv, not \"xml\" (quillfin-report events --help lists the "
       "options)"},
      {QUILLFIN_REPORT_BINARY, {"bogus", "--format", "xml"},
       "quillfin-report: \"bogus\" is not a command (quillfin-report --help lists the options)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(run_to_end(c.binary, c.args, 2), std::string(c.line) + "\r\n");
  }
}

// A profile kept elsewhere (here a relative path into a folder) is read at
// start and written back at quit; none appears in the current directory.
TEST(CommandLine, ProfileOptionNamesAnotherFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("keep"));
  std::ofstream(dir.file("keep/fishing.fil"), std::ios::binary)
      << "C T A 124 LPT2         LAT    LON  TimeZone \n"
         "........NAME........ ##,## ###,## ##\n"
         "Deep Hole            43,10  97,00  6\n";
  PtyProgram::Options o = e2e::quillfin_in(dir);
  o.args = {"--profile", "keep/fishing.fil"};
  PtyProgram p(o);
  ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
  EXPECT_NE(p.screen().text(2).find("Predictions for Deep Hole on "), std::string::npos) << p.screen().text(2);
  p.key(VTERM_KEY_ESCAPE);
  ASSERT_EQ(p.wait_exit(), 0);
  EXPECT_EQ(read_file(dir.file("keep/fishing.fil")),
            "C T A  46 LPT2        LAT    LON  TimeZone \n"
            "........NAME........ ##,## ###,## ##\n"
            "Deep Hole            43,10  97,00  6\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("userpro.fil")));
}

TEST(CommandLine, AProfileThatCannotBeMadeIsNamedAsGiven) {
  TempDir dir;
  PtyProgram::Options o = e2e::quillfin_in(dir);
  o.args = {"--profile", "no-such-folder/fishing.fil"};
  PtyProgram p(o);
  ASSERT_EQ(p.wait_exit(), 1);
  EXPECT_NE(p.output().find("Sorry, couldn't create a file named \"no-such-folder/fishing.fil\"!"),
            std::string::npos)
      << p.output();
}

}  // namespace
