// The front end in a real tmux, started on a server of the test's own: the
// pane is given back as it was, title and all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "pty_screen.h"

namespace {

using e2e::TempDir;

// What a shell command prints, its last line break taken off.
std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* f = ::popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, f)) out += buf;
    ::pclose(f);
  }
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool have_tmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

class Tmux {
 public:
  explicit Tmux(const TempDir& dir) : tmux_("env -u TMUX HOME=" + dir.path() + " tmux -S " + dir.file("socket") + " -f /dev/null ") {}
  ~Tmux() { run("kill-server 2>/dev/null"); }
  std::string run(const std::string& args) const { return output_of(tmux_ + args); }
  // Waits for the pane to show text (a few seconds at most).
  bool shows(const std::string& text) const {
    for (int i = 0; i < 100; ++i) {
      if (run("capture-pane -p -t t").find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  std::string tmux_;
};

// tmux took the kitty graphics query (an application program command) as
// the pane's title, and kept it after the program had quit.
TEST(Multiplexer, TmuxKeepsItsPaneTitle) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  Tmux tmux(dir);
  tmux.run("new-session -d -s t -x 80 -y 25 'env PS1=ready$\\  TERM=tmux-256color LANG=C.UTF-8 sh'");
  tmux.run("set -g status off");
  tmux.run("set -sg escape-time 10");
  ASSERT_TRUE(tmux.shows("ready$"));
  tmux.run("select-pane -t t -T 'my title'");
  tmux.run(std::string("send-keys -t t '") + TERMINAL_PROBE_BINARY + "; echo done' Enter");
  ASSERT_TRUE(tmux.shows("╔══")) << tmux.run("capture-pane -p -t t");
  tmux.run("send-keys -t t Escape");
  ASSERT_TRUE(tmux.shows("done")) << tmux.run("capture-pane -p -t t");
  EXPECT_EQ(tmux.run("display -p -t t '#{pane_title}'"), "my title");
}

}  // namespace
