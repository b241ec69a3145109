#include "shell/program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/pc.h"
#include "screen_compare.h"
#include "shell/user_choices.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

class Program : public ShellTest {
 protected:
  // Something recognisable on the screen the program starts from.
  void user_screen() {
    std::uint8_t* video = platform::video_memory();
    for (int i = 0; i < platform::VIDEO_BYTES; i += 2) {
      video[i] = static_cast<std::uint8_t>('a' + (i / 2) % 26);
      video[i + 1] = static_cast<std::uint8_t>((i / 2) % 7 + 1);
    }
    platform::bios_set_cursor(3, 4);
    platform::set_today(date::CivilDate{2026, 1, 2});
  }
  static std::string profile_text() {
    std::ifstream in("userpro.fil");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(Program, StartUpScreen) {
  user_screen();
  then([] {
    EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), e2e::START_UP_SCREEN));
    // The date line comes from the clock.
    EXPECT_NE(hl::row_text(2).find(" \x10 Predictions for Aurora Center on January 2, 1994 \x11 "),
              std::string::npos)
        << hl::row_text(2);
    EXPECT_FALSE(platform::cursor_visible());
    hl::key(27);
  });
  EXPECT_EQ(shell::program_run().message, "");
  EXPECT_TRUE(script_done());
}

TEST_F(Program, MonochromeScreensShowOnlyMonochromeAttributes) {
  // On a monochrome display every colour is mapped: light grey (or bright)
  // on black, or reverse video. Nothing keeps a colour background, whatever
  // drew it: the screen, the status lines, the menu, the date dialog's
  // calendar and day field.
  fresh_machine(true);
  user_screen();
  auto only_mono = [](const char* where) {
    for (int row = 0; row < 25; ++row) {
      for (int col = 0; col < 80; ++col) {
        const int a = hl::attr_at(row, col) & 0x77;
        EXPECT_TRUE((a & 0x70) == 0 || a == 0x70) << where << " " << row << "," << col << " attr "
                                                  << hl::attr_at(row, col);
      }
    }
  };
  then([&] {
    only_mono("start-up");
    EXPECT_EQ(hl::attr_at(12, 5), 0x0F);
    hl::type("b");
  });
  then([&] {
    only_mono("date dialog");
    hl::key(27);
  });
  then([] { hl::key(27); });
  then([] { hl::key(27); });
  EXPECT_EQ(shell::program_run().message, "");
  EXPECT_TRUE(script_done());
}

TEST_F(Program, QuitGivesTheScreenBack) {
  user_screen();
  const std::string before = hl::screen_text();
  std::string attrs_before;
  for (int i = 1; i < platform::VIDEO_BYTES; i += 2) attrs_before.push_back(static_cast<char>(platform::video_memory()[i]));
  then([] { hl::type("b"); });                // the date dialog
  then([] { hl::key(27); });                  // Esc in the day field
  then([] { hl::key(27); });                  // Esc in the month menu
  then([] { hl::mouse_release(1, 12, 40); });  // the right button quits
  EXPECT_EQ(shell::program_run().message, "");
  EXPECT_TRUE(script_done());
  EXPECT_EQ(hl::screen_text(), before);
  std::string attrs_after;
  for (int i = 1; i < platform::VIDEO_BYTES; i += 2) attrs_after.push_back(static_cast<char>(platform::video_memory()[i]));
  EXPECT_EQ(attrs_after, attrs_before);
  int row = 0, col = 0;
  platform::bios_get_cursor(row, col);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 4);
  EXPECT_TRUE(platform::cursor_visible());
  EXPECT_EQ(profile_text().substr(0, 15), "A A A  46 LPT1 ");
}

TEST_F(Program, EveryQuitWritesTheProfile) {
  struct Case {
    const char* what;
    void (*input)();
  };
  const Case cases[] = {
      {"Esc", [] { hl::key(27); }},
      {"the quit entry's letter", [] { hl::type("H"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("userpro.fil");
    then([&c] { c.input(); });
    EXPECT_EQ(shell::program_run().message, "");
    EXPECT_TRUE(script_done());
    EXPECT_EQ(profile_text().substr(0, 15), "A A A  46 LPT1 ");
  }
}

// A profile that is not a regular file is neither read nor replaced: the
// menu is skipped, and the message (on standard error, exit status 1) says
// why. Nothing is created anywhere, and nothing waits on a pipe.
TEST_F(Program, UnwritableProfileSkipsTheMenu) {
  struct Case {
    const char* what;
    void (*make)();
    const char* reason;
  };
  const Case cases[] = {
      {"a directory", [] { std::filesystem::create_directory("userpro.fil"); },
       "\"userpro.fil\" is a directory\n"},
      {"a named pipe", [] { ASSERT_EQ(::mkfifo("userpro.fil", 0600), 0); },
       "\"userpro.fil\" is a named pipe, not a regular file\n"},
      {"a link to nothing", [] { std::filesystem::create_symlink("elsewhere/userpro.fil", "userpro.fil"); },
       "\"userpro.fil\" is a symbolic link to \"elsewhere/userpro.fil\", which does not exist\n"},
      {"a link to a device", [] { std::filesystem::create_symlink("/dev/zero", "userpro.fil"); },
       "\"userpro.fil\" is a device, not a regular file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("userpro.fil");
    std::filesystem::create_directory("elsewhere");
    c.make();
    user_screen();
    const std::string before = hl::screen_text();
    // No step is scripted: waiting for a key would fail the test.
    const shell::ProgramEnd end = shell::program_run();
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.message, std::string("Sorry, couldn't create a file named \"USERPRO.FIL\"!\n") + c.reason);
    EXPECT_EQ(hl::screen_text(), before);
    EXPECT_TRUE(std::filesystem::is_empty("elsewhere"));
    std::filesystem::remove_all("elsewhere");
  }
}

// The directory the profile is in is removed while the program runs: the
// quit says the file is gone, not that it keeps what it held.
TEST_F(Program, AProfileRemovedWithItsDirectoryIsToldGone) {
  const std::filesystem::path dir = std::filesystem::current_path();
  then([dir] {
    std::filesystem::remove_all(dir);
    hl::key(27);
  });
  const shell::ProgramEnd end = shell::program_run();
  std::filesystem::create_directory(dir);  // for the fixture's tidying up
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.message,
            "\"userpro.fil\" cannot be written: No such file or directory. What was chosen in this run is not "
            "saved; the file is no longer there.\n");
}

// Another run of the program wrote the profile while this one ran (it added
// "PondA" and quit): this run's quit keeps that place along with its own,
// and says so.
TEST_F(Program, AnotherRunsProfileIsNotWrittenOverBlindly) {
  const std::string pond = "Pond                 44,30 100,15  6\n";
  {
    std::ofstream("userpro.fil") << "A A A  46 LPT1        LAT    LON  TimeZone \n"
                                 << "........NAME........ ##,## ###,## ##\n"
                                 << pond;
  }
  then([] {
    std::ofstream("userpro.fil") << "B A A  12 LPT2        LAT    LON  TimeZone \n"
                                 << "........NAME........ ##,## ###,## ##\n"
                                 << "Pond                 44,30 100,15  6\n"
                                 << "PondA                43,10  97,00  6\n";
    hl::key(27);
  });
  const shell::ProgramEnd end = shell::program_run();
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.message,
            "\"userpro.fil\" was changed by another run of the program meanwhile: the special places it added "
            "(\"PondA\") are kept along with this run's.\n");
  const std::string text = profile_text();
  EXPECT_EQ(text.substr(0, 15), "A A A  46 LPT1 ") << "this run's own choices";
  EXPECT_NE(text.find(pond), std::string::npos) << text;
  EXPECT_NE(text.find("PondA                43,10  97,00  6\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace shell_test
