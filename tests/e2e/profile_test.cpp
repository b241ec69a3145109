// The profile file as a user relies on it: what was chosen in one run is
// there in the next, after a quit and after the program was ended from
// outside; a file with DOS line ends reads the same.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "quillfin_screens.h"

namespace {

using e2e::PtyProgram;
using e2e::TempDir;
using e2e::VirtualTerminal;
using e2e::menu_shown;
using e2e::read_file;
constexpr auto program_in = e2e::quillfin_in;

// Through the editor: "Pond" at 44 30 N, 100 15 W, time zone 6, typed as
// degrees and minutes; back on the main menu afterwards.
void add_pond(PtyProgram& p) {
  ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
  p.type("e");
  ASSERT_TRUE(p.wait_for_text("Type 'A' to add a fishin hole.")) << p.screen().screen_text();
  p.type("a");
  ASSERT_TRUE(p.wait_for_text("Please give this place a name:"));
  p.type("Pond");
  p.key(VTERM_KEY_ENTER);
  ASSERT_TRUE(p.wait_for_text("Will input be in miles from"));
  p.type("n");
  const char* prompts[][2] = {
      {"Please input the Time Zone for this area :", "6"},
      {"Please input the whole number DEGREES of Latitude :", "44"},
      {"Please input the whole number MINUTES of Latitude :", "30"},
      {"Please input the whole number DEGREES of Longitude :", "100"},
      {"Please input the whole number MINUTES of Longitude :", "15"},
  };
  for (const auto& prompt : prompts) {
    ASSERT_TRUE(p.wait_for_text(prompt[0])) << p.screen().screen_text();
    p.type(prompt[1]);
    p.key(VTERM_KEY_ENTER);
  }
  ASSERT_TRUE(p.wait_for_text("Care to add another? Y/n:")) << p.screen().screen_text();
  EXPECT_TRUE(p.screen().contains("A. Pond"));
  p.type("n");
  ASSERT_TRUE(p.wait_for_text("Do you wish to 'A'dd, 'D'elete or 'Q'uit?"));
  p.type("q");
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) {
    return menu_shown(t) && !t.contains("Do you wish");
  }));
}

// The next run offers the place in the editor's list.
void expect_pond_next_time(const TempDir& dir) {
  PtyProgram p(program_in(dir));
  ASSERT_TRUE(p.wait_for(menu_shown));
  p.type("e");
  ASSERT_TRUE(p.wait_for_text("Do you wish to 'A'dd, 'D'elete or 'Q'uit?")) << p.screen().screen_text();
  EXPECT_TRUE(p.screen().contains("A. Pond")) << p.screen().screen_text();
  p.type("q");
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) { return !t.contains("Do you wish"); }));
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
}

const char* const POND_LINE = "Pond                 44,30 100,15  6\n";

TEST(Profile, SpecialPlaceSurvivesAQuit) {
  TempDir dir;
  {
    PtyProgram p(program_in(dir));
    add_pond(p);
    p.key(VTERM_KEY_ESCAPE);
    ASSERT_EQ(p.wait_exit(), 0);
  }
  const std::string text = read_file(dir.file("userpro.fil"));
  EXPECT_EQ(text.substr(0, 44), "A A A  46 LPT1        LAT    LON  TimeZone \n");
  EXPECT_NE(text.find(POND_LINE), std::string::npos) << text;
  expect_pond_next_time(dir);
}

TEST(Profile, SpecialPlaceSurvivesTheProgramBeingEnded) {
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    {
      PtyProgram p(program_in(dir));
      add_pond(p);
      // Before the signal the file still holds what the start found: nothing.
      EXPECT_EQ(read_file(dir.file("userpro.fil")), "");
      p.signal(sig);
      ASSERT_TRUE(p.wait_exit().has_value());
    }
    EXPECT_NE(read_file(dir.file("userpro.fil")).find(POND_LINE), std::string::npos);
    expect_pond_next_time(dir);
  }
}

// Whether a process that is not the test's child has ended (gone, or a
// zombie nobody has reaped yet).
bool process_ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t paren = text.rfind(')');
  return paren == std::string::npos || text.compare(paren, 3, ") Z") == 0;
}

// The terminal's window is closed while quillfin runs from an interactive
// bash: the kernel hangs up the terminal and bash passes the hang-up on,
// two SIGHUPs well under a millisecond apart. The second must not cut the
// profile's writing short. Run a few times: the two race.
TEST(Profile, ClosingTheTerminalUnderAShellKeepsTheRunsChoices) {
  if (::access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no /bin/bash to start quillfin from";
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE(run);
    TempDir dir;
    PtyProgram::Options o = program_in(dir);
    o.binary = "/bin/bash";
    o.args = {"--norc", "--noprofile", "-i"};
    o.env = {{"PS1", "$ "}, {"HOME", dir.path()}, {"HISTFILE", "/dev/null"}};
    PtyProgram shell(o);
    ASSERT_TRUE(shell.wait_for_text("$ ")) << shell.screen().screen_text();
    // A subshell in the foreground that becomes quillfin, its pid told.
    shell.type(std::string("(echo $BASHPID >quillfin.pid; exec ") + QUILLFIN_BINARY + ")\r");
    add_pond(shell);
    const pid_t pid = std::stoi(read_file(dir.file("quillfin.pid")));
    shell.hang_up();
    ASSERT_TRUE(shell.wait_exit().has_value()) << "bash still runs after the hang-up";
    for (int waited = 0; !process_ended(pid) && waited < e2e::WAIT_MS; waited += 20) ::usleep(20000);
    ASSERT_TRUE(process_ended(pid)) << "quillfin still runs after the hang-up";
    EXPECT_NE(read_file(dir.file("userpro.fil")).find(POND_LINE), std::string::npos)
        << read_file(dir.file("userpro.fil"));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename();
      EXPECT_TRUE(name == "userpro.fil" || name == "quillfin.pid") << "left behind: " << name;
    }
  }
}

TEST(Profile, DosFileIsReadAndTheFileIsKeptWhileTheProgramRuns) {
  TempDir dir;
  const std::string dos =
      "C T B 124 F0615.DAT   LAT    LON  TimeZone \r\n"
      "........NAME........ ##,## ###,## ##\r\n"
      "North Pond           44,21 100,05  7\r\n"
      "Deep Hole            43,10  97,00  6\r\n";
  std::ofstream(dir.file("userpro.fil"), std::ios::binary) << dos;
  PtyProgram p(program_in(dir));
  ASSERT_TRUE(p.wait_for(menu_shown));
  const VirtualTerminal& t = p.screen();
  EXPECT_NE(t.text(2).find("Predictions for Deep Hole on "), std::string::npos) << t.text(2);
  EXPECT_NE(t.text(5).find(" 'Special' Places, South Dakota "), std::string::npos) << t.text(5);
  EXPECT_NE(t.text(22).find(" Located 43°10' N, 97°00' W; Time Zone 6 "), std::string::npos)
      << t.text(22);
  EXPECT_NE(t.text(19).find(" Printer output styled for Epson MX-80 » F0615.DAT "),
            std::string::npos)
      << t.text(19);
  EXPECT_EQ(read_file(dir.file("userpro.fil")), dos) << "not emptied at start-up";
  p.key(VTERM_KEY_ESCAPE);
  ASSERT_EQ(p.wait_exit(), 0);
  // Written back with this system's line ends, the printer number corrected.
  EXPECT_EQ(read_file(dir.file("userpro.fil")),
            "C T B  46 F0615.DAT   LAT    LON  TimeZone \n"
            "........NAME........ ##,## ###,## ##\n"
            "North Pond           44,21 100,05  7\n"
            "Deep Hole            43,10  97,00  6\n");
}

// Picking Pierre through the menus and then Rapid Valley by its sound: the
// status lines follow, and the next run starts there.
TEST(Profile, LocationPickedInTheMenusAndTheSearchIsKept) {
  TempDir dir;
  {
    PtyProgram p(program_in(dir));
    ASSERT_TRUE(p.wait_for(menu_shown));
    p.type("a");
    ASSERT_TRUE(p.wait_for_text("ENT keeps ESC exits")) << p.screen().screen_text();
    EXPECT_TRUE(p.screen().contains("A. Aurora Center"));
    p.key(VTERM_KEY_LEFT);
    p.key(VTERM_KEY_LEFT);
    ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) { return !t.contains("ENT keeps ESC exits"); }));
    p.type("b");  // Dewey - Lake
    ASSERT_TRUE(p.wait_for_text("M. Hughes"));
    p.type("m");
    ASSERT_TRUE(p.wait_for_text("H. Pierre"));
    p.type("h");
    ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) {
      return t.text(2).find("Predictions for Pierre on ") != std::string::npos;
    })) << p.screen().text(2);
    EXPECT_NE(p.screen().text(5).find(" Hughes, South Dakota "), std::string::npos);

    ASSERT_TRUE(p.wait_for(menu_shown));
    p.type("d");
    ASSERT_TRUE(p.wait_for_text("Please input a name for searching:"));
    p.type("Rapid");
    p.key(VTERM_KEY_ENTER);
    ASSERT_TRUE(p.wait_for_text("B. Rapid Valley, Pennington K-R")) << p.screen().screen_text();
    p.type("b");
    ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) {
      return t.text(2).find("Predictions for Rapid Valley on ") != std::string::npos;
    })) << p.screen().text(2);
    p.key(VTERM_KEY_ESCAPE);
    ASSERT_EQ(p.wait_exit(), 0);
  }
  PtyProgram again(program_in(dir));
  ASSERT_TRUE(again.wait_for([](const VirtualTerminal& t) {
    return menu_shown(t) && t.text(2).find("Predictions for Rapid Valley on ") != std::string::npos;
  })) << again.screen().text(2);
  again.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(again.wait_exit(), 0);
}

// A paste (bracketed, as terminals send it) is one input: a megabyte of it
// in the name search fills the field, rings the bell once for what did not
// fit, and the program answers the next key at once.
TEST(Profile, APasteIntoTheNameSearchIsCutToTheField) {
  TempDir dir;
  PtyProgram p(program_in(dir));
  ASSERT_TRUE(p.wait_for(menu_shown));
  p.type("d");
  ASSERT_TRUE(p.wait_for_text("Please input a name for searching:"));
  const int bells_before = p.screen().bells();
  p.send_raw("\x1b[200~Rapid" + std::string(1 << 20, 'z') + "\x1b[201~");
  ASSERT_TRUE(p.wait_for_text("Rapidzzzzzzzzzzzzzzz")) << p.screen().screen_text();
  EXPECT_FALSE(p.screen().contains("Rapidzzzzzzzzzzzzzzzz"));
  EXPECT_EQ(p.screen().bells() - bells_before, 1);
  p.key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(p.wait_for(menu_shown));
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
}

// quillfin with its standard error going to a file of the test's directory.
PtyProgram::Options with_stderr_in_file(const TempDir& dir) {
  PtyProgram::Options o = program_in(dir);
  o.args = {"-c", "exec \"$0\" 2>stderr.txt", o.binary};
  o.binary = "/bin/sh";
  return o;
}

// Whether nobody may run the program at path (every directory above it
// open to others), asked of a child that is nobody.
bool nobody_may_run(const std::string& path) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(::access(path.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A profile that cannot be written ends the program at once with its
// message on standard error and exit status 1; a named pipe does not hold
// it. Root may write any file, so the read-only case runs as nobody there,
// from a copy of the program in a directory of the test's own: the build
// tree may be where nobody may not go.
TEST(Profile, AProfileThatCannotBeWrittenEndsTheProgramWithItsMessage) {
  TempDir bin;
  std::string program = QUILLFIN_BINARY;
  if (::geteuid() == 0) {
    program = bin.file("quillfin");
    std::filesystem::copy_file(QUILLFIN_BINARY, program);
    ASSERT_EQ(::chmod(bin.path().c_str(), 0755), 0);
    if (!nobody_may_run(program)) GTEST_SKIP() << "nobody may not run a program in " << bin.path();
  }
  struct Case {
    const char* what;
    void (*make)(const TempDir&);
    const char* reason;
  };
  const Case cases[] = {
      {"a directory", [](const TempDir& d) { ASSERT_EQ(::mkdir(d.file("userpro.fil").c_str(), 0755), 0); },
       "\"userpro.fil\" is a directory"},
      {"a named pipe", [](const TempDir& d) { ASSERT_EQ(::mkfifo(d.file("userpro.fil").c_str(), 0600), 0); },
       "\"userpro.fil\" is a named pipe, not a regular file"},
      {"a read-only file",
       [](const TempDir& d) {
         std::ofstream(d.file("userpro.fil")) << "A B C  46 LPT1        LAT    LON  TimeZone \n";
         ASSERT_EQ(::chmod(d.file("userpro.fil").c_str(), 0444), 0);
       },
       "\"userpro.fil\" cannot be written: Permission denied"},
      // One its user may write but not read: not written over with the
      // defaults, which would lose what it holds.
      {"a file that cannot be read",
       [](const TempDir& d) {
         std::ofstream(d.file("userpro.fil")) << "A B C  46 LPT1        LAT    LON  TimeZone \n";
         ASSERT_EQ(::chmod(d.file("userpro.fil").c_str(), 0222), 0);
       },
       "\"userpro.fil\" cannot be read: Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.make(dir);
    PtyProgram::Options o = with_stderr_in_file(dir);
    o.args.back() = program;
    if (::geteuid() == 0) {
      ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
      o.args.insert(o.args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", o.binary});
      o.binary = "/usr/bin/setpriv";
    }
    PtyProgram p(o);
    ASSERT_EQ(p.wait_exit(10000), 1);
    EXPECT_EQ(read_file(dir.file("stderr.txt")),
              std::string("Sorry, couldn't create a file named \"USERPRO.FIL\"!\n") + c.reason + "\n");
    EXPECT_EQ(p.output().find("Sorry"), std::string::npos) << "nothing of it on standard output";
  }
}

// A profile of 15 places, more than the file size limit below lets be
// written, and what the quit says of it.
std::string profile_of_15_places() {
  std::string text = "A U A  46 LPT1        LAT    LON  TimeZone \n........NAME........ ##,## ###,## ##\n";
  for (int i = 0; i < 15; ++i) text += "Spot " + std::to_string(i + 10) + "              44,21 100,05  7\n";
  return text;
}
constexpr char NOT_SAVED[] =
    "\"userpro.fil\" cannot be written: File too large. What was chosen in this run is not saved; "
    "the file keeps what it held before.";

// The program started under a limit on the size of the files it may write,
// as a full disk would stop it; the test itself keeps no limit.
std::unique_ptr<PtyProgram> start_with_file_size_limit(PtyProgram::Options o, rlim_t bytes) {
  rlimit old_limit{};
  EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  const rlimit small{bytes, old_limit.rlim_max};
  struct sigaction ignore {}, old_action {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old_action);
  ::setrlimit(RLIMIT_FSIZE, &small);
  auto p = std::make_unique<PtyProgram>(std::move(o));  // the program inherits the limit
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::sigaction(SIGXFSZ, &old_action, nullptr);
  return p;
}

// The old file stays whole, and once the terminal is the user's again the
// program says so and ends with status 1.
void expect_told_not_saved(PtyProgram& p, const TempDir& dir, const std::string& text) {
  ASSERT_EQ(p.wait_exit(), 1);
  const std::size_t told = p.output().find(NOT_SAVED);
  ASSERT_NE(told, std::string::npos) << p.output().substr(p.output().size() > 400 ? p.output().size() - 400 : 0);
  EXPECT_GT(told, p.output().rfind("\x1b[?1049l")) << "after the alternate screen is left";
  EXPECT_FALSE(p.screen().alt_screen());
  EXPECT_EQ(read_file(dir.file("userpro.fil")), text);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A full disk at quit (here a limit on the size of the files the program
// may write).
TEST(Profile, AFullDiskAtQuitIsToldOnceTheTerminalIsBack) {
  TempDir dir;
  const std::string text = profile_of_15_places();
  ASSERT_GT(text.size(), 600u);
  std::ofstream(dir.file("userpro.fil")) << text;
  auto p = start_with_file_size_limit(program_in(dir), 512);
  ASSERT_TRUE(p->wait_for(menu_shown)) << p->screen().screen_text();
  p->key(VTERM_KEY_ESCAPE);
  expect_told_not_saved(*p, dir, text);
}

// The size message's way out quits as the quit entry does, a failed write
// told as the quit entry tells it.
TEST(Profile, AFullDiskAtAQuitFromTheSizeMessageIsToldToo) {
  TempDir dir;
  const std::string text = profile_of_15_places();
  std::ofstream(dir.file("userpro.fil")) << text;
  PtyProgram::Options o = program_in(dir);
  o.rows = 24;
  auto p = start_with_file_size_limit(std::move(o), 512);
  ASSERT_TRUE(p->wait_for_text("or press Q to quit")) << p->screen().screen_text();
  p->type("q");
  expect_told_not_saved(*p, dir, text);
}

}  // namespace
