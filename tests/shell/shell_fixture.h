// The headless PC set up for the shell's tests: a fresh machine and toolkit,
// a known selection, and input scripted step by step. Each step runs when the
// program waits for input, so a step can look at the screen as the user
// would see it, then queue the next keys.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "shell/calendar_window.h"
#include "shell/user_choices.h"

namespace shell_test {

namespace hl = platform::headless;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_machine();
    // The program reads and writes its profile in the current directory.
    char pattern[] = "/tmp/quillfin-shell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    choices_.selection = selection::Selection{};
    choices_.selection.place_name = "Pierre";
    choices_.selection.area_name = "Hughes";
    choices_.selection.latitude = 4422;
    choices_.selection.longitude = 10021;
    choices_.selection.time_zone = 6;
  }
  void TearDown() override {
    hl::machine().on_wait = nullptr;
    platform::set_today(std::nullopt);
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  // Power-on state, with the mouse driver set up as the program does; mono
  // picks the monochrome adapter.
  void fresh_machine(bool mono = false) {
    hl::reset();
    hl::machine().mono = mono;
    screen::toolkit_reset();
    screen::mouse_setup(0x55);
    hl::machine().on_wait = [this] {
      if (steps_.empty()) return;
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
    };
  }

  // A step run at the next wait for input.
  void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  void then_type(std::string text) {
    then([text] { hl::type(text); });
  }
  bool script_done() const { return steps_.empty(); }

  void set_place_name(const char* name) { choices_.selection.place_name = name; }

  // What the program would hand the dialogs under test.
  shell::UserChoices choices_;

 private:
  std::deque<std::function<void()>> steps_;
  std::filesystem::path dir_, old_dir_;
};

}  // namespace shell_test
