// The harness itself: a screen is judged only once the program has finished
// drawing it, however slowly the machine lets it draw.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "process_watch.h"
#include "pty_screen.h"
#include "quillfin_screens.h"

namespace {

using e2e::PtyProgram;
using e2e::TempDir;
using e2e::VirtualTerminal;

PtyProgram::Options shell(const TempDir& dir, std::string script) {
  PtyProgram::Options o = e2e::program_options("/bin/sh", dir);
  o.args = {"-c", std::move(script)};
  return o;
}

// A program that shows part of its screen, works a while without writing,
// then shows the rest and waits.
TEST(Harness, AScreenIsJudgedOnceTheProgramHasDoneWithIt) {
  TempDir dir;
  PtyProgram p(shell(dir,
                     "printf 'first part\\n'; i=0; while [ $i -lt 200000 ]; do i=$((i+1)); done; "
                     "printf 'second part'; exec sleep 60"));
  ASSERT_TRUE(p.wait_for_text("first part")) << p.screen().screen_text();
  EXPECT_TRUE(p.screen().contains("second part")) << p.screen().screen_text();
}

// A check that nothing happens waits at least until the program has read
// what it was sent, however late it gets round to it: here it sleeps before
// it reads. The shell reads and answers itself (read and printf are built
// in): the harness watches the program's own process, and a child that
// read the line would leave the shell asleep, its answer not yet written.
TEST(Harness, SettlingWaitsForTheProgramToTakeItsInput) {
  TempDir dir;
  PtyProgram p(shell(dir, "stty -echo; printf 'ready'; sleep 0.5; read line; printf ' taken'; exec sleep 60"));
  ASSERT_TRUE(p.wait_for_text("ready"));
  p.type("x");
  p.key(VTERM_KEY_ENTER);
  p.settle(0);
  EXPECT_TRUE(p.screen().contains("ready taken")) << p.screen().screen_text();
}

// Everything a program wrote before it ended is read, however much it was.
TEST(Harness, AllOutputIsReadOnceTheProgramHasEnded) {
  TempDir dir;
  PtyProgram p(shell(dir, "i=0; while [ $i -lt 400 ]; do printf 'line %s of some length\\n' $i; "
                          "i=$((i+1)); done; printf 'the end'; exit 3"));
  EXPECT_EQ(p.wait_exit(), 3);
  EXPECT_NE(p.output().find("line 399 of some length\r\nthe end"), std::string::npos);
  EXPECT_EQ(p.screen().text(24, 0, 7), "the end");
}

// The process measure's readings: a wait for input with no time limit
// told apart from a timed one, as /proc/<pid>/syscall writes them, and a
// field of /proc/<pid>/status.
TEST(Harness, ProcessReadingsTellAnEndlessWaitAndTheMemory) {
  const std::string ppoll = std::to_string(SYS_ppoll);
  std::vector<std::pair<std::string, std::optional<bool>>> cases = {
      {ppoll + " 0x7ffd6eec0db0 0x2 0x0 0x0 0x8 0x0 0x7ffd6eec0d38 0x7fd70431a230\n", true},
      {ppoll + " 0x7ffd6eec0db0 0x2 0x7ffd6eec0d00 0x0 0x8 0x0 0x7ffd6eec0d38 0x7fd70431a230\n", false},
      {std::to_string(SYS_read) + " 0x0 0x7ffd6eec0db0 0x1000 0x0 0x0 0x0 0x7ffd6eec0d38 0x7fd70431a230\n", false},
      {"running\n", std::nullopt},
      {"", std::nullopt},
  };
#ifdef SYS_poll
  const std::string poll = std::to_string(SYS_poll);
  cases.push_back({poll + " 0x7ffd6eec0db0 0x2 0xffffffff 0x0 0x0 0x0 0x7ffd6eec0d38 0x7fd70431a230\n", true});
  cases.push_back({poll + " 0x7ffd6eeb5ee0 0x2 0x1f4 0x0 0x0 0x0 0x7ffd6eeb5e68 0x7fd70431a230\n", false});
#endif
  for (const auto& [text, endless] : cases) EXPECT_EQ(bench::waits_without_limit(text), endless) << text;

  const std::string status = "Name:\tquillfin\nVmHWMX:\t1 kB\nVmHWM:\t   13312 kB\nVmRSS:\t   12000 kB\n";
  EXPECT_EQ(bench::status_kb(status, "VmHWM"), 13312);
  EXPECT_EQ(bench::status_kb(status, "VmRSS"), 12000);
  EXPECT_EQ(bench::status_kb(status, "VmSwap"), -1);

  // The program at its main menu waits for a key with no time limit.
  TempDir dir;
  PtyProgram p(e2e::quillfin_in(dir));
  ASSERT_TRUE(p.wait_for(e2e::menu_shown)) << p.screen().screen_text();
  EXPECT_EQ(bench::waits_without_limit(bench::proc_file(p.pid(), "syscall")), true);
  EXPECT_GT(bench::cpu_ns(p.pid()), 0);
  EXPECT_GT(bench::status_kb(bench::proc_file(p.pid(), "status"), "VmHWM"), 0);
}

}  // namespace
