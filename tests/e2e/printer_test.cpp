// Printing as a new user meets it: choose a model on another page of the
// printer list and the print file, see the choice on the status line, print
// the chart with 'P', and find the choice again on the next start.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "quillfin_screens.h"

namespace {

using e2e::PtyProgram;
using e2e::TempDir;
using e2e::VirtualTerminal;
using e2e::chart_done;
using e2e::menu_shown;
using e2e::read_file;
constexpr auto program_in = e2e::quillfin_in;

// The print file of today's date, as the port menu names it.
std::string todays_file() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[32];
  std::snprintf(name, sizeof name, "F%02d%02d.DAT", local.tm_mon + 1, local.tm_mday);
  return name;
}

TEST(Printer, ChooseAModelAndTheFilePrintTheChartAndKeepTheChoice) {
  TempDir dir;
  const std::string file = todays_file();
  const std::string line = "Printer output styled for HP LaserJet \u00bb " + file;
  {
    PtyProgram p(program_in(dir));
    ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
    EXPECT_TRUE(p.screen().contains("Printer output styled for Epson MX-80 \u00bb LPT1"));
    p.type("f");
    ASSERT_TRUE(p.wait_for_text("A. AMT Office Printer")) << p.screen().screen_text();
    p.key(VTERM_KEY_RIGHT);
    p.key(VTERM_KEY_RIGHT);
    ASSERT_TRUE(p.wait_for_text("M. HP LaserJet")) << p.screen().screen_text();
    p.type("m");
    ASSERT_TRUE(p.wait_for_text("Connect to")) << p.screen().screen_text();
    ASSERT_TRUE(p.wait_for_text("J. " + file)) << p.screen().screen_text();
    p.type("j");
    ASSERT_TRUE(p.wait_for([&](const VirtualTerminal& t) {
      return menu_shown(t) && t.contains(line) && !t.contains("Connect to");
    })) << p.screen().screen_text();

    p.type("c");
    ASSERT_TRUE(p.wait_for(chart_done)) << p.screen().screen_text();
    p.type("p");
    p.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
    p.key(VTERM_KEY_ESCAPE);
    ASSERT_EQ(p.wait_exit(), 0);
  }
  // 1200 raster rows of 113 bytes between the set-up and the end of the job.
  const std::string job = read_file(dir.file(file));
  const std::string head = "\033*t150R\033*p300x\033*p300Y\033*r1A";
  const std::string tail = "\033*rB\f\033E";
  ASSERT_EQ(job.size(), head.size() + 1200 * (7 + 113) + tail.size());
  EXPECT_EQ(job.substr(0, head.size()), head);
  EXPECT_EQ(job.substr(head.size(), 7), "\033*b113W");
  EXPECT_EQ(job.substr(job.size() - tail.size()), tail);
  EXPECT_NE(job.find_first_not_of('\0', head.size() + 7), std::string::npos);

  PtyProgram again(program_in(dir));
  ASSERT_TRUE(again.wait_for(menu_shown)) << again.screen().screen_text();
  EXPECT_TRUE(again.screen().contains(line)) << again.screen().screen_text();
  again.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(again.wait_exit(), 0);
}

}  // namespace
