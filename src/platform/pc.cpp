/*
 * Keeps a simulated PC in one process-wide Machine: text video memory, cursor, mouse driver,
 * graphics screen, shutdown hooks and a single input queue. The front end in use pushes keys,
 * mouse reports and pastes into that queue, and the readers work from its head, so input of
 * different kinds keeps its order of arrival. Readers that have to block show the screen first and
 * then poll the front end until something comes.
 */
#include "platform/pc.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "platform/headless/headless.h"

namespace platform {
namespace {

struct Mouse {
  MouseHandler handler = nullptr;
  std::uint16_t handler_mask = 0;
  int x = 0, y = 0;          // last position, virtual pixels
  bool have_position = false;
  long acc_x = 0, acc_y = 0;  // motion in pixels * ratio, divided by 8 when read
  int ratio_x = 8, ratio_y = 16;
  int min_x = 0, max_x = TEXT_COLS * 8 - 1;
  int min_y = 0, max_y = TEXT_ROWS * 8 - 1;
};

struct Machine {
  std::array<std::uint8_t, VIDEO_BYTES> video{};
  int cursor_row = 0, cursor_col = 0;
  int shape_start = 6, shape_end = 7;
  std::deque<InputItem> input;
  Mouse mouse;
  // Kept outside the input queue, so a break is noticed even while unread keys are waiting.
  std::atomic<bool> break_flag{false};
  Adapter adapter = Adapter::Vga;
  GraphicsScreen graphics;
  // Not owned: an installed front end must live until it is replaced.
  FrontEnd* front = nullptr;
  std::vector<ShutdownHook> shutdown_hooks;

  Machine() { clear_video(); }
  void clear_video() {
    for (int i = 0; i < VIDEO_BYTES; i += 2) {
      video[i] = ' ';
      video[i + 1] = 0x07;
    }
  }
};

Machine& m() {
  static Machine machine;
  return machine;
}

// Hands the mouse event at the head of the input over to the driver's
// handler: one per call, so that a reader polling in a loop sees each.
void deliver_one_mouse_event() {
  Machine& mc = m();
  if (mc.input.empty() || mc.input.front().kind != InputItem::Kind::Mouse) return;
  // Copied and removed before the handler runs, so a handler that reads input itself does not meet
  // this event again.
  InputItem ev = mc.input.front();
  mc.input.pop_front();
  Mouse& mo = mc.mouse;
  // std::clamp needs a low bound that is not above the high one, which the inner max ensures.
  int x = std::clamp(ev.x, mo.min_x, std::max(mo.min_x, mo.max_x));
  int y = std::clamp(ev.y, mo.min_y, std::max(mo.min_y, mo.max_y));
  // The first report has no earlier position to measure from, so it adds no motion. Later ones use
  // the raw positions, not the clamped ones: motion goes on counting while the pointer stands at
  // the edge of its range. With ratio 16, a move of 3 pixels adds 48, read later as 6 mickeys.
  if (mo.have_position) {
    mo.acc_x += static_cast<long>(ev.x - mo.x) * mo.ratio_x;
    mo.acc_y += static_cast<long>(ev.y - mo.y) * mo.ratio_y;
  }
  mo.x = ev.x;
  mo.y = ev.y;
  mo.have_position = true;
  // One wanted condition is enough, and the handler then gets the whole mask, including bits it
  // did not ask for.
  if (mo.handler && (ev.mask & mo.handler_mask)) {
    mo.handler(ev.mask, ev.buttons, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
  }
}

}  // namespace

std::uint8_t* video_memory() { return m().video.data(); }

int bios_video_mode() { return front_end().video_mode(); }

void bios_set_cursor(int row, int col) {
  m().cursor_row = row;
  m().cursor_col = col;
}

void bios_get_cursor(int& row, int& col) {
  row = m().cursor_row;
  col = m().cursor_col;
}

void bios_set_cursor_shape(int start, int end) {
  m().shape_start = start;
  m().shape_end = end;
}

void bios_get_cursor_shape(int& start, int& end) {
  start = m().shape_start;
  end = m().shape_end;
}

bool cursor_visible() {
  const Machine& mc = m();
  return (mc.shape_start & 0x20) == 0 && mc.cursor_row >= 0 && mc.cursor_row < TEXT_ROWS &&
         mc.cursor_col >= 0 && mc.cursor_col < TEXT_COLS;
}

namespace {

// A key reader found pastes next that nobody took: the DOS keyboard had
// none, so they are dropped, every one before the next key or mouse event.
void drop_untaken_pastes() {
  auto& in = m().input;
  while (!in.empty() && in.front().kind == InputItem::Kind::Paste) in.pop_front();
}

}  // namespace

bool key_available() {
  // Only those next before the poll: one that comes with it is left for a
  // reader that asks for pastes, which asks after this.
  drop_untaken_pastes();
  front_end().poll(0);
  deliver_one_mouse_event();
  const auto& in = m().input;
  // The mouse event just handed over may have uncovered a key, which this call then reports. With
  // two mouse events before a key, the first call returns false and the second true.
  return !in.empty() && in.front().kind == InputItem::Kind::Key;
}

int key_get() {
  for (;;) {
    drop_untaken_pastes();  // this reader waits for a key, not for them
    auto& in = m().input;
    if (!in.empty() && in.front().kind == InputItem::Kind::Key) {
      int byte = in.front().byte;
      in.pop_front();
      return byte;
    }
    if (!in.empty()) {
      // Pastes and keys are dealt with above, so the head is a mouse event; handing it over
      // shortens the queue and the loop moves on.
      deliver_one_mouse_event();
      continue;
    }
    front_end().present();
    front_end().poll(-1);
  }
}

std::optional<std::string> paste_take() {
  front_end().poll(0);
  auto& in = m().input;
  // A key or mouse event ahead of the paste hides it, and the queue is left as it was.
  if (in.empty() || in.front().kind != InputItem::Kind::Paste) return std::nullopt;
  std::string text = std::move(in.front().text);
  in.pop_front();
  return text;
}

void wait_for_input() {
  front_end().poll(0);
  // Any queued item ends the wait here, a paste included, and the screen is then not presented.
  if (!m().input.empty()) return;
  front_end().present();
  while (m().input.empty() && !m().break_flag.load()) front_end().poll(-1);
}

bool mouse_reset() {
  Mouse& mo = m().mouse;
  mo.handler = nullptr;
  mo.handler_mask = 0;
  // Only the motion is cleared; the last position stays, so the next report is still measured from
  // it.
  mo.acc_x = mo.acc_y = 0;
  mo.ratio_x = 8;
  mo.ratio_y = 16;
  mo.min_x = 0;
  mo.max_x = TEXT_COLS * 8 - 1;
  mo.min_y = 0;
  mo.max_y = TEXT_ROWS * 8 - 1;
  return front_end().has_mouse();
}

void mouse_set_handler(std::uint16_t mask, MouseHandler handler) {
  Mouse& mo = m().mouse;
  mo.handler_mask = mask;
  mo.handler = mask ? handler : nullptr;
}

void mouse_read_motion(int& dx, int& dy) {
  Mouse& mo = m().mouse;
  dx = static_cast<int>(mo.acc_x / 8);
  dy = static_cast<int>(mo.acc_y / 8);
  // The remainder is kept so that slow moves add up: 15 reads as 1 and leaves 7, and -15 reads as
  // -1 and leaves -7.
  mo.acc_x %= 8;
  mo.acc_y %= 8;
}

void mouse_set_range_x(int min, int max) {
  m().mouse.min_x = std::min(min, max);
  m().mouse.max_x = std::max(min, max);
}

void mouse_set_range_y(int min, int max) {
  m().mouse.min_y = std::min(min, max);
  m().mouse.max_y = std::max(min, max);
}

void mouse_set_ratio(int horizontal, int vertical) {
  // At least 1, since a ratio of 0 would cancel all motion.
  m().mouse.ratio_x = std::max(1, horizontal);
  m().mouse.ratio_y = std::max(1, vertical);
}

void speaker_tone(int frequency, int duration_ms) { front_end().beep(frequency, duration_ms); }

void delay_ms(int ms) {
  front_end().present();
  front_end().sleep_ms(ms);
}

bool break_pending() {
  front_end().poll(0);
  // Reading and clearing in one step means a break arriving in between cannot be lost.
  return m().break_flag.exchange(false);
}

void break_clear() { m().break_flag.store(false); }

void on_shutdown(ShutdownHook hook) {
  auto& list = m().shutdown_hooks;
  if (hook && std::find(list.begin(), list.end(), hook) == list.end()) list.push_back(hook);
}

void remove_shutdown_hook(ShutdownHook hook) { std::erase(m().shutdown_hooks, hook); }

ShutdownReport run_shutdown_hooks() {
  // Taken out first, so that a hook registering or removing hooks, or a second
  // shutdown while one runs, cannot run anything twice.
  std::vector<ShutdownHook> list;
  list.swap(m().shutdown_hooks);
  ShutdownReport all;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    try {
      const ShutdownReport one = (*it)();
      // Statuses 0, 2 and 1 give 2. A hook that throws adds neither status nor message.
      all.status = std::max(all.status, one.status);
      all.message += one.message;
    } catch (...) {
      // The program is ending: the remaining hooks still get their turn.
    }
  }
  return all;
}

void set_adapter(Adapter a) { m().adapter = a; }
Adapter adapter() { return m().adapter; }

GraphicsScreen& graphics() { return m().graphics; }

void graphics_open(int width, int height, int bios_mode) {
  GraphicsScreen& g = m().graphics;
  g.active = true;
  g.width = width;
  g.height = height;
  g.bios_mode = bios_mode;
  g.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  g.texts.clear();
}

void graphics_close() {
  GraphicsScreen& g = m().graphics;
  // The pixels and sizes stay as they were, so active alone tells that the picture is no longer
  // shown.
  g.active = false;
  g.bios_mode = bios_video_mode();
  g.texts.clear();
}

void set_front_end(FrontEnd* f) { m().front = f; }

FrontEnd& front_end() {
  if (m().front) return *m().front;
  return headless::machine();
}

void push_key(std::uint8_t byte) {
  InputItem it;
  it.kind = InputItem::Kind::Key;
  it.byte = byte;
  m().input.push_back(it);
}

void push_key_extended(std::uint8_t scan_code) {
  // Two separate queue items, so the reader needs two key_get() calls: the first returns 0, the
  // second the scan code.
  push_key(0);
  push_key(scan_code);
}

void push_mouse(std::uint16_t mask, std::uint16_t buttons, int x, int y) {
  InputItem it;
  it.kind = InputItem::Kind::Mouse;
  it.mask = mask;
  it.buttons = buttons;
  it.x = x;
  it.y = y;
  m().input.push_back(it);
}

void push_break() { m().break_flag.store(true); }

void push_paste(std::string text) {
  if (text.empty()) return;
  InputItem it;
  it.kind = InputItem::Kind::Paste;
  it.text = std::move(text);
  m().input.push_back(std::move(it));
}

// A pending break counts too, so an on_wait that pushes only a break keeps
// HeadlessFrontEnd::poll() from throwing.
bool input_queued() { return !m().input.empty() || m().break_flag.load(); }

void reset_machine() {
  // Set field by field, because the atomic flag makes Machine unassignable. The installed front
  // end survives, and the shutdown hooks are forgotten without being run.
  Machine& mc = m();
  FrontEnd* keep = mc.front;
  mc.clear_video();
  mc.cursor_row = mc.cursor_col = 0;
  mc.shape_start = 6;
  mc.shape_end = 7;
  mc.input.clear();
  // Unlike mouse_reset(), this forgets the last position as well.
  mc.mouse = Mouse{};
  mc.break_flag.store(false);
  mc.adapter = Adapter::Vga;
  mc.graphics = GraphicsScreen{};
  mc.shutdown_hooks.clear();
  mc.front = keep;
}

}  // namespace platform
