// The printer and port menus on the headless PC, the parallel port check,
// and printing the graphics screen.
#include "print/output_port.h"
#include "print/printer_menus/printer_menus.h"
#include "print/screen_print.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <map>

#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/printer_port.h"
#include "print/printer_description.h"
#include "print/raster_dump.h"
#include "print/print_fixture.h"
#include "screen/menu.h"
#include "screen/video.h"
#include "screen_compare.h"

namespace print {
namespace {

namespace hl = platform::headless;

// Scan codes of the PC keyboard's arrow keys, which carry no character. They go through hl::ext,
// while characters, Enter (13) and Esc (27) go through hl::key or hl::type.
constexpr int UP = 72, DOWN = 80, LEFT = 75, RIGHT = 77;

// Drives menus that block until a key comes. A test first queues its steps with then() and
// afterwards calls the menu. Each time the menu waits for a key, the on_wait hook takes one step
// off the queue and runs it, and the step looks at the screen, feeds keys, or does both. The menu
// call returns inside the test body, where its result and choice_ are checked. With the queue
// empty the hook feeds nothing, so the last step has to supply a key that ends the menu.
class PrinterChoice : public print_test::InTempDir {
 protected:
  // The base class goes first, so the test is already in its temporary folder when the machine and
  // the menu toolkit are put back to their initial state.
  void SetUp() override {
    InTempDir::SetUp();
    hl::reset();
    screen::toolkit_reset();
    // The third attribute, 0x4E, is the one highlighted_row searches for, so the two have to
    // change together.
    screen::menu_colors(0x70, 0x6E, 0x4E);
    hl::machine().on_wait = [this] {
      if (steps_.empty()) return;
      // The step is moved out and removed from the queue before it runs. A step may therefore
      // queue further steps, and a wait that happens while it runs gets the next step, not the
      // same one again.
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
    };
  }
  void TearDown() override {
    // The hook holds this fixture's address, so it is cleared before the fixture goes away. The
    // base class comes last because it leaves the temporary folder and deletes it.
    hl::machine().on_wait = nullptr;
    platform::graphics_close();
    InTempDir::TearDown();
  }
  // The choice the menus change, as the profile gives it at first. The port
  // menu's print file is named for 15 June.
  selection::PrinterChoice choice_;
  // The month counts from 0 and the day from 1: 5 and 15 give F0615.DAT.
  static constexpr int MONTH = 5, DAY = 15;
  // Each step runs when the program waits for a key.
  void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  // The row of the highlighted line (yellow on red) in columns col..col+2.
  static int highlighted_row(int col) {
    // One cell per row is enough: a menu whose left border is at col has a blank at col + 1 and
    // the item's letter at col + 2. For the page at column 18 this reads column 20, which stays
    // visible when the next page opens over column 27.
    for (int r = 0; r < 25; ++r)
      if (hl::attr_at(r, col + 2) == 0x4E) return r;
    // No row is highlighted. No screen row has this number, so a comparison with an expected row
    // fails.
    return -1;
  }
  // First in, first out: steps run in the order the test queued them, one per wait.
  std::deque<std::function<void()>> steps_;
};

// Feeds BIOS status bytes straight to the message function, with no device involved. A null
// message means there is nothing to complain about.
TEST_F(PrinterChoice, StatusDecisionTable) {
  struct Case {
    int status;
    const char* message;
  };
  // Several rows differ in a single bit, which shows what that bit decides. 0x90 is ready, but
  // 0xD0, with bit 6 added, counts as off. 0x10 counts as off, but 0x11, with the time-out bit 0
  // added, is not on line. 0x190 is 0x90 with a bit above the byte, and that bit changes nothing.
  const Case cases[] = {
      {0x90, nullptr},
      {0x96, nullptr},  // bits 1 and 2 are ignored
      {0x190, nullptr},
      {0xD0, "Printer is off or not connected to designated port."},
      {0x10, "Printer is off or not connected to designated port."},
      {0x00, "Printer is off or not connected to designated port."},
      {0x11, "Printer is not on line."},
      {0x29, "Printer is out of paper or warming up."},
      {0x48, "I/O ERROR"},
  };
  for (const Case& c : cases) {
    const char* got = printer_status_text(c.status);
    if (!c.message) EXPECT_EQ(got, nullptr) << c.status;
    else EXPECT_STREQ(got, c.message) << c.status;
  }
}

// What the printer drivers report, through the BIOS byte, to the message.
TEST_F(PrinterChoice, DriverStatusMeansWhatTheTableSays) {
  const char* const OFF = "Printer is off or not connected to designated port.";
  const char* const OFF_LINE = "Printer is not on line.";
  const char* const PAPER = "Printer is out of paper or warming up.";
  struct Case {
    bool usb;
    int raw;
    const char* message;
  };
  // In both raw forms bit 3 set means no error, the reverse of an error flag. On the parallel port
  // 0x70 and 0x78 differ only in that bit, and the message goes from paper to off, although the
  // paper bit is set in both. On USB the paper bit decides by itself: 0x38 and 0x30 give the same
  // message.
  const Case cases[] = {
      // Parallel status register: not busy, no ack, selected, no error.
      {false, 0xD8, nullptr},
      {false, 0x70, PAPER},     // busy, paper out, selected, error
      {false, 0x40, OFF_LINE},  // busy, not selected, error
      {false, 0x78, OFF},       // busy without an error: nothing answers
      // USB printer port status: bit 5 paper empty, 4 selected, 3 no error.
      {true, 0x18, nullptr},
      {true, 0x38, PAPER},
      {true, 0x30, PAPER},
      {true, 0x08, OFF_LINE},
      {true, 0x00, OFF_LINE},
      {true, 0x10, OFF_LINE},  // selected with its error line up
  };
  for (const Case& c : cases) {
    // The same raw number means different things on the two connections, so the flag selects the
    // conversion and the check after it is shared.
    const int bios = c.usb ? platform::bios_status_of_usb(c.raw)
                           : platform::bios_status_of_parallel(c.raw);
    const char* got = printer_status_text(bios);
    // The trace prints the raw status in decimal, so a failure at 0xD8 reads "parallel 216".
    SCOPED_TRACE((c.usb ? "usb " : "parallel ") + std::to_string(c.raw));
    if (!c.message) EXPECT_EQ(got, nullptr);
    else EXPECT_STREQ(got, c.message);
  }
}

TEST_F(PrinterChoice, OnlyParallelPortsAreExamined) {
  // Device names are now looked up in the empty temporary folder, so the result does not depend on
  // printers attached to the computer. The base class's TearDown sets the root back to /dev.
  platform::set_device_root(dir_.string());
  // The device number is one less than the port's: lp1 stands for LPT2, and LPT1 would need lp0,
  // which is not created. The temporary stream closes at the end of the statement, so the file
  // exists before the first check. An ordinary file cannot answer a printer status request.
  std::ofstream("lp1") << "";  // LPT2 is there but gives no status
  struct Case {
    const char* port;
    const char* message;
  };
  // LPT2 gives null because its status cannot be read, COM2 and the print file because they are
  // not parallel ports. Null therefore does not prove that a printer is ready.
  const Case cases[] = {
      {"LPT1", "Printer is off or not connected to designated port."},  // no device
      {"LPT2", nullptr},
      {"COM2", nullptr},
      {"F0615.DAT", nullptr},
  };
  for (const Case& c : cases) {
    const char* got = printer_status_message(c.port);
    if (!c.message) EXPECT_EQ(got, nullptr) << c.port;
    else EXPECT_STREQ(got, c.message) << c.port;
  }
}

TEST_F(PrinterChoice, OutputPortsThatMayBeUsed) {
  // The accepted names are LPT1 to LPT3, COM1 to COM4, and F, two digits of month, two digits of
  // day and .DAT. F0101 and F1231 are the two ends of the date range.
  for (const char* good : {"LPT1", "LPT3", "COM1", "COM4", "F0615.DAT", "F0101.DAT", "F1231.DAT"})
    EXPECT_TRUE(output_port_valid(good)) << good;
  // Each name breaks one part of the pattern: a port number outside its range, lower case, month
  // 13, day 00 or 32, a digit too few or too many, another extension, a letter among the digits,
  // or a folder in front.
  for (const char* bad : {"", "LPT0", "LPT4", "COM5", "lpt1", "F1301.DAT", "F0600.DAT", "F0632.DAT",
                          "F061.DAT", "F06155.DAT", "F0615.TXT", "F06a5.DAT", "../F0615.DAT", "PRN"})
    EXPECT_FALSE(output_port_valid(bad)) << bad;
}

TEST_F(PrinterChoice, PortMenuStoresTheFileNameOfTheDate) {
  // This runs inside port_menu below, at its first wait for a key, when the menu is already drawn.
  // The octal codes in the titles are the code page 437 characters that join a title to the border
  // on each side.
  then([] {
    // The menu at row 4, column 23, titled on its top border.
    EXPECT_NE(hl::row_text(4, 23, 40).find("\264Connect to\303"), std::string::npos);
    EXPECT_NE(hl::row_text(5, 23, 30).find("A. LPT1"), std::string::npos);
    // Items start on row 5 and separators take a row and a letter too. The file is the tenth
    // entry, so it stands on row 5 + 9 = 14 under the letter J.
    EXPECT_NE(hl::row_text(14, 23, 30).find("J. F0615.DAT"), std::string::npos);
    EXPECT_NE(hl::row_text(15, 23, 40).find("\264ESC Aborts\303"), std::string::npos);
    // The letter alone makes the choice, in lower case as well; no Enter follows it.
    hl::type("j");
  });
  // The result is the entry's position counted from 1, separators included. On a choice the
  // printer passed in and the port's name are both stored in choice_.
  EXPECT_EQ(port_menu(57, choice_, MONTH, DAY), 10);
  EXPECT_EQ(choice_.printer, 57);
  EXPECT_EQ(choice_.port, "F0615.DAT");

  then([] { hl::key(27); });
  // Esc returns 0 and leaves the whole choice alone. Printer 3 was passed in, yet 57 from the call
  // before remains.
  EXPECT_EQ(port_menu(3, choice_, MONTH, DAY), 0);
  EXPECT_EQ(choice_.printer, 57);
  EXPECT_EQ(choice_.port, "F0615.DAT");

  // The separators cannot be chosen: Down from COM... wraps past them.
  then([] {
    hl::ext(UP);  // from LPT1 to the last item
    // The highlight stands on entry 10. Entry 9 is a rule, so Up lands on entry 8, which is also
    // the value returned.
    hl::ext(UP);  // past the rule to COM4
    hl::key(13);
  });
  EXPECT_EQ(port_menu(4, choice_, MONTH, DAY), 8);
  EXPECT_EQ(choice_.port, "COM4");
}

// Each page opens 9 columns to the right of the one before and leaves a strip of it visible, so
// page 5 starts at 5 * 9 = 45. The second block gives one letter per cell for its colours: f
// frame, h highlighted line, m other lines, s the screen behind. On the border a marks an arrow
// that leads to a page and e one that does not.
TEST_F(PrinterChoice, LastPageAndItsArrows) {
  // Page 5 starts 45 columns in and lists the last 14 models; its left
  // arrow says there is a page before, its right one that there is none
  // after.
  const e2e::ExpectedScreen last_page{
      {
          "┌┤ 'Enter┌┤ 'Enter┌┤ 'Enter┌┤ 'Enter┌┤ 'Enter┌┤ 'Enter' Keeps 'ESC' Exits ├┐    ",
          "│ A. AMT │ A. Cano│ A. Epso│ A. IDS │ A. Okid│ A. TI 850                   │    ",
          "│ B. ATT │ B. Cano│ B. Epso│ B. IDS │ B. Okid│ B. TI 855                   │    ",
          "│ C. Alps│ C. Cano│ C. Epso│ C. JDL-│ C. Olym│ C. TI 857                   │    ",
          "│ D. Alps│ D. Cano│ D. Fort│ D. Kyoc│ D. Pana│ D. TI OmniLaser 2015        │    ",
          "│ E. Alps│ E. Cent│ E. Fort│ E. Kyoc│ E. Pana│ E. Tandy DMP 130            │    ",
          "│ F. Alps│ F. Citi│ F. Fuji│ F. Kyoc│ F. Pana│ F. Tandy DMP 440            │    ",
          "│ G. Alps│ G. Citi│ G. Fuji│ G. Lase│ G. Pana│ G. Tandy DMP-2100 (IBM)     │    ",
          "│ H. Anad│ H. Citi│ H. Fuji│ H. Lase│ H. Pana│ H. Tandy DMP-430 (IBM)      │    ",
          "│ I. Anad│ I. Citi│ I. Fuji│ I. MT S│ I. Prin│ I. Tandy LP-1000            │    ",
          "│ J. Anad│ J. Comm│ J. Geni│ J. Mann│ J. QMS │ J. Toshiba 1351 24-pin mode │    ",
          "│ K. Appl│ K. Cord│ K. Geni│ K. NEC │ K. Qume│ K. Toshiba 1351 8-pin mode  │    ",
          "│ L. Brot│ L. DEC │ L. HP D│ L. NEC │ L. Rico│ L. Toshiba P321, P321SL/SX  │    ",
          "│ M. Brot│ M. DEC │ M. HP L│ M. NEC │ M. Rico│ M. Toshiba P351/P351C       │    ",
          "│ N. Brot│ N. DECw│ N. HP P│ N. NLQ │ N. Seik│ N. Toshiba PageLaser 12     │    ",
          "│ O. C. I│ O. Data│ O. HP P│ O. NLQ │ O. Seik└───────── ← More → ──────────┘    ",
          "│ P. C. I│ P. Data│ P. HP Q│ P. Okid│ P. Star Micronix Delta 10   │             ",
          "│ Q. C. I│ Q. Dest│ Q. HP T│ Q. Okid│ Q. Star Micronix Gemini 10x │             ",
          "│ R. C. I│ R. Dico│ R. IBM │ R. Okid│ R. Star Micronix Gemini 15x │             ",
          "│ S. C. I│ S. Epso│ S. IBM │ S. Okid│ S. Star Micronix NB-15      │             ",
          "│ T. C. I│ T. Epso│ T. IBM │ T. Okid│ T. Star Micronix ND-15      │             ",
          "│ U. C. I│ U. Epso│ U. IDS │ U. Okid│ U. Star Micronix NX-1000    │             ",
          "│ V. C. I│ V. Epso│ V. IDS │ V. Okid│ V. Star Micronix Radix 10   │             ",
          "└────────└────────└────────└────────└───────── ← More → ──────────┘             ",
          "                                                                                ",
      },
      {
          "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfhhhhhhhhhhhhhhhhhhhhhhhhhhhhhfssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfffffffffffaffffffeffffffffffffssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmsssssssssssssssssssssssssssssssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssss",
          "fmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssss",
          "fffffffffffffffffffffffffffffffffffffffffffffffaffffffaffffffffffffsssssssssssss",
          "ssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss",
      },
      e2e::QUILLFIN_COLOURS};
  // One step per Right, because each key opens a page that then waits for its own key. Five of
  // them lead from page 0 to page 5.
  for (int p = 0; p < 5; ++p) then([] { hl::ext(RIGHT); });
  // Capturing last_page by reference works because the steps run during the printer_menu call
  // below, while this test's locals still exist.
  then([&] {
    EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), last_page));
    hl::ext(RIGHT);  // nothing on the last page
  });
  then([&] {
    // The same comparison a second time shows that the extra Right neither opened a page nor moved
    // the highlight.
    EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), last_page)) << "Right on the last page";
    hl::key(27);
  });
  // False means that nothing was chosen. A single Esc on page 5 ends the whole menu, not just that
  // page.
  EXPECT_FALSE(printer_menu(choice_, MONTH, DAY));
  EXPECT_EQ(choice_.printer, selection::DEFAULT_PRINTER);  // Esc changes nothing
  EXPECT_EQ(choice_.port, "LPT1");
  EXPECT_EQ(screen::menu_get(0), nullptr);  // every page closed
}

TEST_F(PrinterChoice, PagesKeepTheirHighlight) {
  then([] {
    // No page before the first, one after it.
    const e2e::ExpectedScreen first_page{
        {
            "┌┤ 'Enter' Keeps 'ESC' Exits ├┐                                                 ",
            "│ A. AMT Office Printer       │                                                 ",
            "│ B. ATT 475                  │                                                 ",
            "│ C. Alps ALQ200              │                                                 ",
            "│ D. Alps ALQ300              │                                                 ",
            "│ E. Alps P2000               │                                                 ",
            "│ F. Alps P2100               │                                                 ",
            "│ G. Alps P2400C              │                                                 ",
            "│ H. Anadex DP-6500           │                                                 ",
            "│ I. Anadex DP-9000 Series    │                                                 ",
            "│ J. Anadex WP-6000           │                                                 ",
            "│ K. Apple Imagewriter II     │                                                 ",
            "│ L. Brother HL-8             │                                                 ",
            "│ M. Brother M-1009           │                                                 ",
            "│ N. Brother M-1109           │                                                 ",
            "│ O. C. Itoh 1550             │                                                 ",
            "│ P. C. Itoh 8510 Prowriter   │                                                 ",
            "│ Q. C. Itoh 8600             │                                                 ",
            "│ R. C. Itoh C-310 CP         │                                                 ",
            "│ S. C. Itoh C-310 EP/CXP     │                                                 ",
            "│ T. C. Itoh C-715F           │                                                 ",
            "│ U. C. Itoh C-815            │                                                 ",
            "│ V. C. Itoh Prowriter II     │                                                 ",
            "└───────── ← More → ──────────┘                                                 ",
            "                                                                                ",
        },
        {
            "fffffffffffffffffffffffffffffffsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fhhhhhhhhhhhhhhhhhhhhhhhhhhhhhfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfsssssssssssssssssssssssssssssssssssssssssssssssss",
            "fffffffffffeffffffaffffffffffffsssssssssssssssssssssssssssssssssssssssssssssssss",
            "ssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss",
        },
        e2e::QUILLFIN_COLOURS};
    EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), first_page));
    // Nothing is compared right after this key. The column checks on page 2 below show that two
    // Rights still lead there from the first page.
    hl::ext(LEFT);  // nothing on the first page
  });
  then([] { hl::ext(RIGHT); });
  then([] { hl::ext(RIGHT); });
  then([] {
    // All seven keys are queued in one step; the menu reads them one after another. They move the
    // highlight from model 0 to model 7 of the page.
    for (int i = 0; i < 7; ++i) hl::ext(DOWN);
  });
  then([this] {
    // Page 2 starts at column 2 * 9 = 18. Row 0 is the border, so model 7 stands on row 8.
    EXPECT_EQ(highlighted_row(18), 8);  // model 7 of page 2
    hl::ext(RIGHT);
  });
  then([this] {
    // Page 3, at column 27, opens with its own highlight on its first model and does not take over
    // row 8 from page 2.
    EXPECT_EQ(highlighted_row(27), 1);
    hl::ext(LEFT);
  });
  then([this] {
    EXPECT_EQ(highlighted_row(18), 8);  // model 7 of page 2 again
    // Enter takes the highlighted model and opens the port menu, which the next step answers.
    hl::key(13);
  });
  then([] { hl::type("c"); });  // LPT3
  EXPECT_TRUE(printer_menu(choice_, MONTH, DAY));
  // Positions run on across the pages at 22 models a page: two full pages and 7 more make 51.
  EXPECT_EQ(choice_.printer, 2 * 22 + 7);
  EXPECT_EQ(choice_.port, "LPT3");
  EXPECT_EQ(screen::menu_get(0), nullptr);
}

// A model's letter chooses it and opens the port menu at once, so the steps alternate between the
// two menus. Model 3 is dropped when its port menu is left with Esc, and only the second pair of
// choices is stored.
TEST_F(PrinterChoice, EscInThePortMenuStaysOnThePage) {
  then([] { hl::type("d"); });  // model 3 of page 0
  then([] { hl::key(27); });    // the port menu: back to the list
  then([] { hl::type("b"); });  // model 1
  // E is COM1 because the separator after LPT3 uses up the letter D.
  then([] { hl::type("e"); });  // COM1
  EXPECT_TRUE(printer_menu(choice_, MONTH, DAY));
  EXPECT_EQ(choice_.printer, 1);
  EXPECT_EQ(choice_.port, "COM1");
}

// print_chart_screen on a picture in each adapter's chart mode: white lines
// on black come out black on white; in the two-colour CGA mode the drawn
// colour 1 prints.
TEST_F(PrinterChoice, PrintsThePictureOfEveryAdapter) {
  struct Case {
    int width, height, mode, ink;
  };
  // Modes 18, 16 and 6 are the BIOS numbers of the VGA, EGA and CGA graphics modes with these
  // sizes. The last field is the colour value the lines are drawn in.
  const Case cases[] = {{640, 480, 18, 15}, {640, 350, 16, 15}, {640, 200, 6, 1}};
  // A file name as the port sends the printer's byte stream into the temporary folder, where it
  // can be read back and decoded.
  const selection::PrinterChoice choice{56, "F0615.DAT"};  // HP LaserJet
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    print_test::Picture pic{c.width, c.height, {}};
    pic.pixels.assign(static_cast<std::size_t>(c.width) * c.height, 0);
    // Vertical and horizontal lines have different spacing and the diagonal starts in one corner,
    // so a picture that is mirrored, shifted or turned the wrong way does not match.
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        if (x % 37 == 0 || y % 23 == 0 || x == y) pic.pixels[static_cast<std::size_t>(y) * c.width + x] = static_cast<std::uint8_t>(c.ink);
    // The stretch covers x = 300 to 339 and so overwrites the vertical line at 333. In modes 18
    // and 16 that line must have a gap here; in mode 6 every value but 0 counts as drawn.
    for (int x = 0; x < 40; ++x) pic.pixels[static_cast<std::size_t>(5) * c.width + 300 + x] = 7;  // grey: not printed
    // The picture is passed by pointer, so pic has to outlive the call.
    ASSERT_EQ(print_chart_screen(choice, PixelSource{c.width, c.height, pic.pixels.data()}, c.mode).error, 0);
    // Decodes up to 900 dots across the paper; dots further right would be dropped. Each pass uses
    // the same file name, and the row count checked below would be wrong if output of an earlier
    // pass were still in the file.
    print_test::RasterResult r = print_test::decode_pcl(read_file("F0615.DAT"), 900);
    ASSERT_TRUE(r.ok) << r.error;
    const print_test::DotImage want = print_test::turned_and_scaled(
        pic, 0, 0, c.width - 1, c.height - 1, 1200, 900, [&](int colour) {
          // One bit a pixel in mode 6: whatever was drawn reads as colour 1.
          return c.mode == 6 ? colour != 0 : colour >= 8;
        });
    // Compared first, and ending the test if wrong, so that a missing or extra row shows up as a
    // number and not as two long lists of dots.
    ASSERT_EQ(r.image.rows, want.rows);
    EXPECT_EQ(r.image.dots, want.dots);
  }
  // A picture of the text mode: nothing to read.
  EXPECT_EQ(print_chart_screen(choice, PixelSource{}, 3).error, RASTER_UNSUPPORTED_MODE);
}

TEST_F(PrinterChoice, PrintingRefusesABadPosition) {
  print_test::Picture pic = print_test::noise_picture(640, 480);
  PixelSource source{640, 480, pic.pixels.data()};
  // Positions count from 0, so PRINTER_COUNT is the first one past the end; -1 tests the other
  // side.
  EXPECT_EQ(print_chart_screen({PRINTER_COUNT, "OUT.PRN"}, source, 18).error, RASTER_NO_DESCRIPTION);
  EXPECT_EQ(print_chart_screen({-1, "OUT.PRN"}, source, 18).error, RASTER_NO_DESCRIPTION);
  // Both calls were refused before any output was opened, so not even an empty file is left
  // behind.
  EXPECT_FALSE(std::filesystem::exists("OUT.PRN"));
  // The same picture, mode and file name work with a valid position, so the refusals above were
  // due to the position alone.
  EXPECT_EQ(print_chart_screen({45, "OUT.PRN"}, source, 18).error, 0);
  EXPECT_TRUE(std::filesystem::exists("OUT.PRN"));
}

}  // namespace
}  // namespace print
