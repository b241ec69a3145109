// The harness itself: a screen is judged only once the program has finished
// drawing it, however slowly the machine lets it draw.
#include <gtest/gtest.h>

#include <string>

#include "pty_screen.h"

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

}  // namespace
