// A small program of the tests: the PC's screen, keyboard and mouse in a
// terminal, with nothing of the real program above them. It paints a frame,
// every character and every colour, and shows each input it receives, so the
// end-to-end tests can check the terminal front end on its own.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/pc.h"
#include "platform/terminal/terminal_front_end.h"

namespace {

using namespace platform;

void put(int row, int col, const std::string& text, std::uint8_t attr) {
  for (unsigned char ch : text) {
    if (col >= TEXT_COLS) break;
    video_memory()[row * 160 + col * 2] = ch;
    video_memory()[row * 160 + col * 2 + 1] = attr;
    ++col;
  }
}

int events = 0;
void show(const std::string& what) {
  std::string line = "#" + std::to_string(++events) + " " + what;
  line.resize(60, ' ');
  put(23, 2, line, 0x1E);
}

std::uint16_t mouse_mask = 0, mouse_buttons = 0, mouse_x = 0, mouse_y = 0;
void on_mouse(std::uint16_t mask, std::uint16_t buttons, std::uint16_t x, std::uint16_t y) {
  mouse_mask = mask;
  mouse_buttons = buttons;
  mouse_x = x;
  mouse_y = y;
}

platform::ShutdownReport write_marker() {
  if (FILE* f = std::fopen("shutdown-hook-ran", "w")) {
    std::fputs("saved\n", f);
    std::fclose(f);
  }
  return {};
}

int probe() {
  const bool mono = bios_video_mode() == 7;
  for (int i = 0; i < VIDEO_BYTES; i += 2) {
    video_memory()[i] = ' ';
    video_memory()[i + 1] = 0x1E;
  }
  for (int c = 1; c < 79; ++c) put(0, c, "\xCD", 0x1E), put(24, c, "\xCD", 0x1E);
  for (int r = 1; r < 24; ++r) put(r, 0, "\xBA", 0x1E), put(r, 79, "\xBA", 0x1E);
  put(0, 0, "\xC9", 0x1E);
  put(0, 79, "\xBB", 0x1E);
  put(24, 0, "\xC8", 0x1E);
  put(24, 79, "\xBC", 0x1E);
  put(1, 2, mono ? "mode 7" : "mode 3", 0x1F);
  // Every character: rows 2-5, 64 each, from column 8.
  for (int code = 0; code < 256; ++code) {
    put(2 + code / 64, 8 + code % 64, std::string(1, static_cast<char>(code)), 0x1F);
  }
  // Every attribute without blink: rows 7-14, background by row, foreground by column pair.
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) put(7 + bg, 8 + fg * 2, "Xx", static_cast<std::uint8_t>(bg << 4 | fg));
  }
  put(15, 8, "blink", 0xCE);
  bios_set_cursor_shape(0x20, 0);

  mouse_reset();
  mouse_set_handler(0x7F, on_mouse);
  on_shutdown(write_marker);

  for (;;) {
    while (!key_available()) {
      if (break_pending()) show("break");
      if (mouse_mask) {
        int dx, dy;
        mouse_read_motion(dx, dy);
        show("mouse " + std::to_string(mouse_mask) + " b" + std::to_string(mouse_buttons) + " " +
             std::to_string(mouse_x) + "," + std::to_string(mouse_y) + " m" + std::to_string(dx) + "," +
             std::to_string(dy));
        mouse_mask = 0;
        continue;
      }
      wait_for_input();
    }
    int k = key_get();
    if (k == 0) {
      show("key 0 " + std::to_string(key_get()));
      continue;
    }
    if (k == 27) break;
    show("key " + std::to_string(k));
    switch (k) {
      case 'b':
        speaker_tone(33000, 100);
        break;
      case 'c':
        bios_set_cursor(20, 10);
        bios_set_cursor_shape(6, 7);
        break;
      case 'p':
        delay_ms(400);
        show("paused");
        break;
      case 'o':
        std::printf("printed while running\n");
        break;
      case 'g':
        // A picture: a white frame, a filled box and a label, until any key.
        graphics_open(640, 480, 18);
        for (int x = 0; x < 640; ++x) graphics().pixels[x] = graphics().pixels[479 * 640 + x] = 15;
        for (int y = 100; y < 200; ++y)
          for (int x = 100; x < 300; ++x) graphics().pixels[y * 640 + x] = 14;
        graphics().texts.push_back({320, 240, 40, 8, "PICTURE", 15});
        key_get();
        graphics_close();
        show("text again");
        break;
      case 'x':
        std::raise(SIGSEGV);
        break;
      case 'w': {
        // Writes that fail: to a pipe nobody reads, and past the file size
        // limit. Each raises a signal in the writer, which must not end it.
        int fds[2];
        std::string shown = "pipe ";
        if (::pipe(fds) == 0) {
          ::close(fds[0]);
          shown += ::write(fds[1], "x", 1) < 0 && errno == EPIPE ? "EPIPE" : "?";
          ::close(fds[1]);
        }
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        rlimit small = limit;
        small.rlim_cur = 1;
        shown += " fsize ";
        int fd = ::open("big", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0 && ::setrlimit(RLIMIT_FSIZE, &small) == 0) {
          shown += ::write(fd, "xy", 2) == 1 && ::write(fd, "z", 1) < 0 && errno == EFBIG ? "EFBIG" : "?";
          ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (fd >= 0) ::close(fd);
        show(shown);
        break;
      }
      default:
        break;
    }
  }
  mouse_reset();
  std::printf("probe done\n");
  return 3;
}

}  // namespace

int main() { return platform::terminal::run_in_terminal(probe); }
