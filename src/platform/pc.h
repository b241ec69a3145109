// Our PC: the services the program expects from the BIOS, DOS, the mouse
// driver, the speaker and the graphics adapter, with the same observable
// results. Everything above this layer talks to these functions only; a front
// end (the terminal, or the headless one of the tests) sits behind FrontEnd.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// ---------------------------------------------------------------- text video
constexpr int TEXT_ROWS = 25;
constexpr int TEXT_COLS = 80;
constexpr int VIDEO_BYTES = TEXT_ROWS * TEXT_COLS * 2;  // 4000

// Text video memory: 25 rows of 80 cells, character (code page 437) then
// attribute; a cell's offset is row * 160 + col * 2.
std::uint8_t* video_memory();

// BIOS video mode: 3 on a colour display, 7 on a monochrome one.
int bios_video_mode();

// Hardware cursor (BIOS page 0). A shape whose start has bit 0x20 set hides it.
void bios_set_cursor(int row, int col);
void bios_get_cursor(int& row, int& col);
void bios_set_cursor_shape(int start, int end);
void bios_get_cursor_shape(int& start, int& end);
bool cursor_visible();

// ------------------------------------------------------------------ keyboard
// DOS console input: is a key waiting (never blocks), and the next byte of
// input (an extended key arrives as 0 followed by its scan code).
bool key_available();
int key_get();  // blocks (presenting the screen first) until a byte is there

// A paste (the terminal's bracketed paste, in code page 437) is one input,
// for a reader that asks for it: paste_take() hands it over when it is the
// next input. The DOS keyboard had no paste: key_available() and key_get()
// drop every paste nobody took that is next when they are called (and
// key_get() those that come while it waits), so a reader that never asks
// never sees one.
std::optional<std::string> paste_take();

// Blocks until a key byte or a mouse event is there, presenting the screen
// first. Returns at once when one is already waiting, and also while a
// Ctrl-Break is pending (so a loop that polls for it sees it): a loop that
// does not care about Ctrl-Break clears it before waiting. This is what the
// program's polling loops call when a poll found nothing: no busy waiting.
void wait_for_input();

// --------------------------------------------------------------- mouse driver
// The driver calls the handler with the condition mask (1 moved, 4 left up,
// 16 right up, 64 middle up), the button state and the pointer position in
// virtual pixels (8 per text cell), for the conditions it was installed for.
// At most one event is handed over per key_available() call, in arrival
// order, so a reader that clears its record each poll loses none.
using MouseHandler = void (*)(std::uint16_t mask, std::uint16_t buttons, std::uint16_t x,
                              std::uint16_t y);

bool mouse_reset();  // true when a mouse is present; removes the handler
void mouse_set_handler(std::uint16_t mask, MouseHandler handler);  // mask 0 removes it
void mouse_read_motion(int& dx, int& dy);  // mickeys since the last read
void mouse_set_range_x(int min, int max);
void mouse_set_range_y(int min, int max);
void mouse_set_ratio(int horizontal, int vertical);  // mickeys per 8 pixels

// ------------------------------------------------------------ speaker, time
void speaker_tone(int frequency, int duration_ms);
void delay_ms(int ms);  // presents the screen first; input keeps arriving meanwhile

// ----------------------------------------------------------------- Ctrl-Break
// Ctrl-C in the terminal is a Ctrl-Break, never a key. Polling it never blocks;
// a pending break is reported once.
bool break_pending();
void break_clear();

// ------------------------------------------------------------------ shutdown
// Work that must be done when the program is ended from outside (its terminal
// closed, or killed): writing the profile file, for instance. The terminal
// front end runs the hooks on the main thread, from its wait loop, before it
// gives the terminal back. A normal return from the program runs none of them.
// A hook reports what the user must be told once the terminal is theirs
// again: a status for the program's end (0 when all went well) and a
// message (empty for none).
struct ShutdownReport {
  int status = 0;
  std::string message;
};
using ShutdownHook = ShutdownReport (*)();
void on_shutdown(ShutdownHook hook);  // registering a hook again keeps one entry
void remove_shutdown_hook(ShutdownHook hook);
// Runs every registered hook once, the last registered first, and forgets
// them all; a hook that throws does not keep the others from running. The
// reports together: the highest status, the messages in the order told.
ShutdownReport run_shutdown_hooks();

// ------------------------------------------------------------- graphics mode
enum class Adapter { None, Cga, Ega, Vga };
void set_adapter(Adapter adapter);  // what the machine offers (default Vga)
Adapter adapter();

// A text the graphics library drew, for front ends that cannot show pixels
// sharply enough to read it: shown as terminal characters over the picture.
struct GraphicsText {
  int x = 0, y = 0;           // top-left pixel of the drawn text
  int width = 0, height = 0;  // its extent in pixels
  std::string text;           // code page 437
  int colour = 15;
  int justify = 0;            // where the text stands in its box: 0 left, 1 centred, 2 right
  // The last stretch of a line drawn to the text (a table's leader line),
  // from (x0, y0) to its end (x1, y1) beside the text, one pixel wide in
  // the stored colour: a front end that shows the text somewhere else moves
  // that end with it.
  struct Leader {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::uint8_t colour = 0;
  };
  std::optional<Leader> leader;
};

struct GraphicsScreen {
  bool active = false;
  int width = 0, height = 0;
  int bios_mode = 3;                // 18 VGA, 16 EGA, 6 CGA while active
  std::vector<std::uint8_t> pixels;  // one colour index (0..15) per pixel, row major
  std::vector<GraphicsText> texts;
};
GraphicsScreen& graphics();
void graphics_open(int width, int height, int bios_mode);  // cleared to black
void graphics_close();                                     // back to the text screen

// ------------------------------------------------------- the front-end seam
struct InputItem {
  enum class Kind { Key, Mouse, Paste } kind = Kind::Key;
  std::uint8_t byte = 0;  // Key: one byte of the DOS key stream
  std::string text;       // Paste: code page 437
  // Mouse: what the driver reports, in virtual pixels.
  std::uint16_t mask = 0, buttons = 0;
  int x = 0, y = 0;
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Shows the text screen (or the graphics screen while it is active).
  virtual void present() = 0;
  // Reads what input there is into the machine (push_key, push_mouse,
  // push_break). timeout_ms -1 blocks until something arrives, 0 never blocks.
  virtual void poll(int timeout_ms) = 0;
  virtual void beep(int frequency, int duration_ms) = 0;
  virtual bool has_mouse() const = 0;
  virtual int video_mode() const = 0;  // 3 or 7
  // Real time passes (the headless one just counts it).
  virtual void sleep_ms(int ms) = 0;
};

// Installs the front end; nullptr goes back to the built-in headless one.
void set_front_end(FrontEnd* front_end);
FrontEnd& front_end();

// Used by front ends to feed the machine.
void push_key(std::uint8_t byte);
void push_key_extended(std::uint8_t scan_code);
// A mouse report at an absolute position in virtual pixels; motion mickeys are
// derived from the move since the previous report.
void push_mouse(std::uint16_t mask, std::uint16_t buttons, int x, int y);
void push_break();
void push_paste(std::string text);  // an empty one is nothing
// True when any input (key byte or mouse event) is queued.
bool input_queued();

// Resets the whole machine to power-on state (tests).
void reset_machine();

// Thrown by the headless front end when the program waits for input that the
// test never scripted, so a test fails instead of hanging.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("waiting for input, but the script is empty") {}
};

}  // namespace platform
