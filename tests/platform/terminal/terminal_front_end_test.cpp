// The terminal front end on a pseudo-terminal: what it gives back to the
// terminal at the end, from what the terminal said at the start.
#include "platform/terminal/terminal_front_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pixel_terminal.h"
#include "platform/pc.h"
#include "platform/terminal/pictures/pixel_view.h"
#include "pty_child.h"

namespace {

using terminal_test::run_on_pty;

// Auto-wrap comes back as the terminal said it was (DECRQM: 1 set, 2
// reset, 3 permanently set, 4 permanently reset), on when it did not say.
TEST(TerminalFrontEnd, AutoWrapComesBackAsTheTerminalSaidItWas) {
  struct Case {
    const char* answer;
    char restored;  // 'h' on, 'l' off
  };
  const Case cases[] = {
      {"\x1b[?7;1$y", 'h'}, {"\x1b[?7;2$y", 'l'}, {"\x1b[?7;3$y", 'h'},
      {"\x1b[?7;4$y", 'l'}, {"\x1b[?7;0$y", 'h'}, {"", 'h'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.answer)));
    int status = 0;
    const std::string out = run_on_pty(
        [] {
          platform::terminal::TerminalFrontEnd term;
          std::string error;
          if (!term.open(error)) ::_exit(3);
          term.close();
          ::_exit(0);
        },
        status, "\x1b[?7$p", c.answer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // The front end turns auto-wrap off while it has the screen; what it
    // sends last is what the terminal keeps.
    const std::size_t on = out.rfind("\x1b[?7h"), off = out.rfind("\x1b[?7l");
    ASSERT_NE(off, std::string::npos);
    EXPECT_EQ(on != std::string::npos && on > off ? 'h' : 'l', c.restored);
  }
}

// A picture of noise, after steps changes of a column each: its sixel image
// runs to hundreds of kilobytes, many times a pseudo-terminal's buffer.
void draw_noise(int steps) {
  platform::graphics_open(640, 480, 18);
  std::vector<std::uint8_t>& px = platform::graphics().pixels;
  unsigned v = 12345;
  for (std::uint8_t& p : px) p = static_cast<std::uint8_t>((v = v * 1103515245u + 12345u) >> 28);
  for (int k = 0; k < steps; ++k)
    for (int y = 0; y < 480; ++y) px[static_cast<std::size_t>(y * 640 + 17 * k % 640)] ^= 15;
}

constexpr int NOISE_STEPS = 12;

// A slow reader and a terminal shared with a program that made it
// non-blocking (every write can meet a full buffer, EAGAIN and short
// writes), with resizes arriving meanwhile: every byte of every image still
// arrives, and the last picture is shown whole.
TEST(TerminalFrontEnd, UnderLoadNoByteOfAPictureIsLost) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("QUILLFIN_GRAPHICS", "sixel", 1);
    ::fcntl(STDOUT_FILENO, F_SETFL, ::fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
    platform::terminal::TerminalFrontEnd term;
    std::string error;
    if (!term.open(error)) ::_exit(3);
    platform::set_front_end(&term);
    for (int k = 0; k <= NOISE_STEPS; ++k) {
      draw_noise(k);
      term.present();
      term.sleep_ms(5);  // resizes are taken here
    }
    term.present();
    term.close();
    ::_exit(0);
  }
  std::string out;
  for (int reads = 0;; ++reads) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) break;
    char buf[700];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    if (reads % 40 == 0) ::usleep(2000);
    if (reads % 150 == 75) ::kill(pid, SIGWINCH);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  ASSERT_GT(out.size(), 20u * 4096) << "the pseudo-terminal's buffer was filled";

  // From the first picture (past the start-up's questions) to the terminal
  // given back, what it shows is the last picture.
  const std::size_t start = out.find("\x1b[2J"), end = out.rfind("\x18\x1b[?1006l");
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  e2e::PixelTerminal shown(25, 80, 8, 16);
  shown.feed(std::string_view(out).substr(start, end - start));
  EXPECT_EQ(shown.problems(), std::vector<std::string>{});
  draw_noise(NOISE_STEPS);
  platform::terminal::TerminalCaps caps;
  caps.pixels = platform::terminal::PixelProtocol::Sixel;
  const platform::terminal::PictureFit f = platform::terminal::fit_picture(platform::graphics(), caps);
  std::vector<std::uint8_t> image;
  platform::terminal::scale_picture(platform::graphics(), f, 0, f.width(), image);
  int wrong = 0;
  for (int y = 0; y < f.height(); ++y)
    for (int x = 0; x < f.width(); ++x)
      wrong += shown.pixel(f.left * f.cell_width + x, f.top * f.cell_height + y) !=
               image[static_cast<std::size_t>(y * f.width() + x)];
  EXPECT_EQ(wrong, 0) << "pixels not as the last picture has them";
}

}  // namespace
