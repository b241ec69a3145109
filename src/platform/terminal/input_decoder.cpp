#include "platform/terminal/input_decoder.h"

#include <termkey.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace platform::terminal {
namespace {

constexpr int ESC_WAIT_MS = 25;

// The terminfo entries of xterm-like terminals name "ESC [<" as the mouse
// prefix, which makes libtermkey read SGR reports as the old fixed-length
// ones. Only the old prefix is left to terminfo; SGR reports are then parsed
// as what they are.
const char* terminfo_hook(const char* name, const char* value, void*) {
  if (std::strcmp(name, "key_mouse") == 0 && (!value || std::strcmp(value, "\033[M") != 0)) {
    return nullptr;
  }
  return value;
}

// The terminal's editing keys as the PC keyboard's.
struct EditKeySym {
  TermKeySym sym;
  pc_keys::EditKey key;
};
constexpr std::array<EditKeySym, 12> EDIT_KEYS = {{
    {TERMKEY_SYM_UP, pc_keys::EditKey::Up},
    {TERMKEY_SYM_DOWN, pc_keys::EditKey::Down},
    {TERMKEY_SYM_LEFT, pc_keys::EditKey::Left},
    {TERMKEY_SYM_RIGHT, pc_keys::EditKey::Right},
    {TERMKEY_SYM_HOME, pc_keys::EditKey::Home},
    {TERMKEY_SYM_FIND, pc_keys::EditKey::Home},  // ESC[1~ as tmux sends Home
    {TERMKEY_SYM_END, pc_keys::EditKey::End},
    {TERMKEY_SYM_SELECT, pc_keys::EditKey::End},  // ESC[4~ as tmux sends End
    {TERMKEY_SYM_PAGEUP, pc_keys::EditKey::PageUp},
    {TERMKEY_SYM_PAGEDOWN, pc_keys::EditKey::PageDown},
    {TERMKEY_SYM_INSERT, pc_keys::EditKey::Insert},
    {TERMKEY_SYM_DELETE, pc_keys::EditKey::Delete},
}};

// Function keys: F1-F10 and F11/F12, plain, shifted, with Ctrl, with Alt.
std::uint8_t function_scan_code(int number, int mods) {
  // xterm's terminfo names the modified keys F13 and up: 12 shifted, 12 with
  // Ctrl, 12 with Ctrl and Shift, 12 with Alt.
  if (number > 12) {
    int group = (number - 1) / 12;
    number = (number - 1) % 12 + 1;
    mods |= group == 1 ? TERMKEY_KEYMOD_SHIFT : group == 4 ? TERMKEY_KEYMOD_ALT : TERMKEY_KEYMOD_CTRL;
  }
  using pc_keys::Modifier;
  return pc_keys::function_key(number, (mods & TERMKEY_KEYMOD_ALT)     ? Modifier::Alt
                                       : (mods & TERMKEY_KEYMOD_CTRL)  ? Modifier::Ctrl
                                       : (mods & TERMKEY_KEYMOD_SHIFT) ? Modifier::Shift
                                                                       : Modifier::None);
}

}  // namespace

InputDecoder::InputDecoder(const char* term) {
  tk_ = termkey_new_abstract(term && *term ? term : "xterm",
                             TERMKEY_FLAG_NOSTART | TERMKEY_FLAG_CONVERTKP | TERMKEY_FLAG_UTF8);
  if (!tk_) tk_ = termkey_new_abstract("xterm", TERMKEY_FLAG_NOSTART | TERMKEY_FLAG_CONVERTKP | TERMKEY_FLAG_UTF8);
  if (tk_) {
    termkey_hook_terminfo_getstr(tk_, terminfo_hook, nullptr);
    termkey_start(tk_);
    termkey_set_waittime(tk_, ESC_WAIT_MS);
    termkey_set_canonflags(tk_, termkey_get_canonflags(tk_) | TERMKEY_CANON_DELBS);
  }
}

InputDecoder::~InputDecoder() {
  if (tk_) termkey_destroy(tk_);
}

// The answer to the sixel graphics area query, CSI ? 2 ; status ; width ;
// height S, at the start of bytes: its length, 0 when there is none.
// libtermkey reads it as a function key with every modifier; a terminal
// sends it whole in one write.
std::size_t InputDecoder::graphics_attribute(std::string_view bytes) {
  if (!bytes.starts_with("\x1b[?")) return 0;
  std::size_t end = 3;
  while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
  if (end >= bytes.size() || bytes[end] != 'S') return 0;
  int v[4] = {-1, -1, -1, -1};
  int n = 0;
  for (std::size_t i = 3; i < end && n < 4; ++n) {
    std::size_t j = i;
    int value = 0;
    while (j < end && bytes[j] != ';') value = value * 10 + (bytes[j++] - '0');
    v[n] = value;
    i = j + 1;
  }
  if (v[0] == 2 && v[1] == 0 && v[2] > 0 && v[3] > 0) {
    graphics_area_ = {v[2], v[3]};
    ++answers_;
  }
  return end + 1;
}

// The answer to the cursor position query (CPR), "\x1b[ROW;COLR", taken out
// while one is awaited: libtermkey would read it as F3 with modifiers. A
// row of 1 is left alone, as Shift-F3 and the like look so; the query is
// asked away from the top row. Terminals send it whole in one write.
std::size_t InputDecoder::position_answer(std::string_view bytes) {
  if (!position_awaited_ || !bytes.starts_with("\x1b[")) return 0;
  int numbers[2] = {0, 0};
  std::size_t at = 2;
  for (int k = 0; k < 2; ++k) {
    const std::size_t first = at;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - first < 5)
      numbers[k] = numbers[k] * 10 + (bytes[at++] - '0');
    if (at == first || at >= bytes.size() || bytes[at] != (k == 0 ? ';' : 'R')) return 0;
    ++at;
  }
  if (numbers[0] == 1) return 0;
  cursor_position_ = {numbers[0], numbers[1]};
  position_awaited_ = false;
  return at;
}

// The only such command a terminal sends us is the answer to the kitty
// graphics query: "Gi=31;OK", or an error text in place of the OK.
std::string InputDecoder::take_out_commands(std::string_view bytes) {
  std::string rest;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char b = bytes[i];
    switch (command_) {
      case Command::Outside:
        if (b == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '_') {
          command_ = Command::Inside;
          command_text_.clear();
          ++i;
        } else if (const std::size_t n = graphics_attribute(bytes.substr(i)); n > 0) {
          i += n - 1;
        } else if (const std::size_t m = position_answer(bytes.substr(i)); m > 0) {
          i += m - 1;
        } else {
          rest += b;
        }
        break;
      case Command::Inside:
      case Command::InsideAfterEsc:
        if (command_ == Command::InsideAfterEsc && b == '\\') {
          command_ = Command::Outside;
        } else if (b == '\a') {
          command_ = Command::Outside;
        } else {
          command_ = b == '\x1b' ? Command::InsideAfterEsc : Command::Inside;
          if (b != '\x1b' && command_text_.size() < 256) command_text_ += b;
        }
        if (command_ == Command::Outside && command_text_.starts_with("Gi=31;"))
          kitty_graphics_ = command_text_.substr(6) == "OK", ++answers_;
        break;
    }
  }
  return rest;
}

void InputDecoder::push(std::string_view input) {
  if (!tk_) return;
  const std::string kept = take_out_commands(input);
  std::string_view bytes = kept;
  // An Esc followed by another is a key of its own (two quick presses, or
  // Esc held down), not a prefix: the decoder would run such a pair into one
  // key and lose one or more Escs. So is an Esc held from the last read
  // when this one starts with another (Esc held down on a slow line):
  // libtermkey, left to gather them as one prefix, reads past its buffer.
  if (csi_ == Csi::AfterEsc && bytes.starts_with('\x1b')) force_out();
  for (std::size_t at; (at = bytes.find("\x1b\x1b")) != std::string_view::npos;) {
    push_bytes(bytes.substr(0, at + 1));
    force_out();
    bytes.remove_prefix(at + 1);
  }
  push_bytes(bytes);
}

void InputDecoder::force_out() {
  TermKeyKey key;
  while (termkey_getkey(tk_, &key) == TERMKEY_RES_KEY) decode(&key, pending_);
  while (termkey_getkey_force(tk_, &key) == TERMKEY_RES_KEY) decode(&key, pending_);
  csi_ = Csi::Outside;
}

// Sequences libtermkey mishandles, which no terminal sends for a key:
// - a CSI ending in one of these letters with a private marker or
//   intermediate bytes: its key is looked up by the whole command, and read
//   far outside the table (a crash): "\x1b[$A", "\x1b[?1;2P";
// - a CSI ending in 'u' or '~' with an empty or overlong number: it becomes
//   a character before the start of a table: "\x1b[;u", "\x1b[4294967295u".
// Their final byte is changed into one libtermkey reports as an unknown
// sequence, which is dropped.
// - a CSI 27 ~ with fewer than three numbers: libtermkey takes the key from
//   the third, which it never set ("\x1b[27~", "\x1b[27;5~"). An 8-bit CSI
//   inside a sequence could begin such a one as well: a '~' or 'u' sequence
//   with one inside is dropped.
// - a CSI with more than 16 numbers: libtermkey writes the 17th past the end
//   of its array. The separators after the 16th number are changed into
//   ':', which it skips, so the rest runs into the 16th.
void InputDecoder::guard_csi(std::string& bytes) {
  constexpr char UNSAFE_FINALS[] = "ABCDEFHPQRSZ";
  constexpr int MAX_DIGITS = 7;  // the largest character, 1114111
  auto start = [this] {
    csi_ = Csi::First;
    csi_esc_ = csi_marked_ = csi_intermediate_ = csi_question_ = csi_odd_number_ = false;
    csi_digits_ = csi_numbers_ = csi_first_ = 0;
  };
  // Wherever libtermkey may see a sequence begin (ESC [, or the 8-bit CSI,
  // which it takes too, also where it is part of a broken UTF-8 character),
  // one is followed here; a byte that may begin one inside another is taken
  // both ways, so no reading of the bytes escapes the check.
  for (char& ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (csi_ == Csi::Outside) {
      if (c == 0x1b) csi_ = Csi::AfterEsc;
      if (c == 0x9b) start();
      continue;
    }
    if (csi_ == Csi::AfterEsc) {
      if (c == '[' || c == 0x9b) {
        start();
      } else if (c != 0x1b) {
        csi_ = Csi::Outside;
      }
      continue;
    }
    // In a sequence, as libtermkey reads it: everything up to a byte from
    // 0x40 to 0x7F belongs to it.
    if (csi_esc_ && c == '[') {  // ends this one ('[' is harmless) and begins the next
      start();
      continue;
    }
    csi_esc_ = c == 0x1b;
    if (c == 0x9b) {  // perhaps the start of the next: its first byte may be a marker
      csi_ = Csi::First;
      csi_digits_ = 0;
      csi_odd_number_ = true;
      continue;
    }
    if (c >= 0x40 && c < 0x80) {
      const bool odd_number = csi_odd_number_ || csi_digits_ == 0 || csi_digits_ > MAX_DIGITS;
      // (The cursor position answer, '?' before 'R', libtermkey reads
      // safely; any other marker there it does not.)
      const bool position_answer = c == 'R' && csi_question_ && !csi_intermediate_;
      const bool unsafe = std::strchr(UNSAFE_FINALS, ch) && csi_marked_ && !position_answer;
      const bool keyless_27 = c == '~' && csi_first_ == 27 && csi_numbers_ < 2;
      if (unsafe || keyless_27 || ((c == 'u' || c == '~') && odd_number)) ch = '`';
      csi_ = Csi::Outside;
      continue;
    }
    if ((csi_ == Csi::First && c >= '<' && c <= '?') || (c >= 0x20 && c <= 0x2f)) csi_marked_ = true;
    if (c >= 0x20 && c <= 0x2f) csi_intermediate_ = true;
    if (csi_ == Csi::First && c == '?') csi_question_ = true;
    if (c == ';' && ++csi_numbers_ >= MAX_CSI_NUMBERS) {
      ch = ':';
    } else if (c == ';') {
      csi_odd_number_ = csi_odd_number_ || csi_digits_ == 0 || csi_digits_ > MAX_DIGITS;
      csi_digits_ = 0;
    } else if (c >= '0' && c <= '9') {
      ++csi_digits_;
      if (csi_numbers_ == 0 && csi_first_ < 1000) csi_first_ = csi_first_ * 10 + (c - '0');
    }
    csi_ = Csi::Rest;
  }
}

void InputDecoder::push_bytes(std::string_view raw) {
  std::string guarded(raw);
  guard_csi(guarded);
  std::string_view bytes = guarded;
  while (!bytes.empty()) {
    std::size_t n = termkey_push_bytes(tk_, bytes.data(), bytes.size());
    if (n == static_cast<std::size_t>(-1)) break;
    bytes.remove_prefix(n);
    if (bytes.empty()) break;
    // The buffer is full: what is complete in it is decoded to make room,
    // so a long burst is never cut in the middle of a report.
    TermKeyKey key;
    while (termkey_getkey(tk_, &key) == TERMKEY_RES_KEY) decode(&key, pending_);
    if (termkey_get_buffer_remaining(tk_) == 0) break;  // one sequence longer than the buffer
  }
}

std::vector<InputEvent> InputDecoder::take() {
  std::vector<InputEvent> out;
  out.swap(pending_);
  held_ = false;
  if (!tk_) return out;
  TermKeyKey key;
  for (;;) {
    TermKeyResult r = termkey_getkey(tk_, &key);
    if (r == TERMKEY_RES_KEY) {
      decode(&key, out);
    } else {
      held_ = r == TERMKEY_RES_AGAIN;
      break;
    }
  }
  return out;
}

int InputDecoder::held_ms() const { return held_ ? ESC_WAIT_MS : -1; }

std::optional<int> InputDecoder::dec_mode(int mode) const {
  for (const auto& [m, value] : dec_modes_) {
    if (m == mode) return value;
  }
  return std::nullopt;
}

std::vector<InputEvent> InputDecoder::flush() {
  std::vector<InputEvent> out;
  out.swap(pending_);
  held_ = false;
  if (!tk_) return out;
  TermKeyKey key;
  while (termkey_getkey_force(tk_, &key) == TERMKEY_RES_KEY) decode(&key, out);
  csi_ = Csi::Outside;
  return out;
}

void InputDecoder::decode(const void* raw, std::vector<InputEvent>& out) {
  const TermKeyKey& key = *static_cast<const TermKeyKey*>(raw);
  const int mods = key.modifiers;
  const bool ctrl = mods & TERMKEY_KEYMOD_CTRL, alt = mods & TERMKEY_KEYMOD_ALT,
             shift = mods & TERMKEY_KEYMOD_SHIFT;

  switch (key.type) {
    case TERMKEY_TYPE_UNICODE: {
      long cp = key.code.codepoint;
      if (ctrl && !alt) {
        if (cp == 'c' || cp == 'C') {
          out.push_back({InputEvent::Kind::Break});
        } else if (cp == 'j' || cp == 'J') {
          // A line feed: what tmux sends for the keypad's Enter key. A
          // terminal sends Ctrl-Enter as a plain Enter or as its own
          // sequence, so a line feed is taken as Enter.
          out.push_back(key_event(13));
        } else if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z')) {
          out.push_back(key_event(static_cast<std::uint8_t>(cp & 0x1F)));
        } else if (cp >= '[' && cp <= '_') {
          out.push_back(key_event(static_cast<std::uint8_t>(cp - 0x40)));
        }
        return;
      }
      if (alt && !ctrl) {
        if (cp > 0 && cp < 0x80) {
          const char c = static_cast<char>(cp);
          const std::uint8_t scan = pc_keys::alt_letter(c) ? pc_keys::alt_letter(c) : pc_keys::alt_digit_row(c);
          if (scan) out.push_back(extended_key_event(scan));
        }
        return;
      }
      if (ctrl) return;
      int code = unicode_to_cp437(static_cast<char32_t>(cp));
      if (code > 0) out.push_back(key_event(static_cast<std::uint8_t>(code)));
      return;
    }

    case TERMKEY_TYPE_KEYSYM: {
      TermKeySym sym = key.code.sym;
      for (const EditKeySym& k : EDIT_KEYS) {
        if (k.sym == sym) {
          const pc_keys::EditScanCodes codes = pc_keys::edit_scan_codes(k.key);
          out.push_back(extended_key_event(alt ? codes.alt : ctrl ? codes.ctrl : codes.plain));
          return;
        }
      }
      switch (sym) {
        case TERMKEY_SYM_BACKSPACE:
          out.push_back(alt ? extended_key_event(pc_keys::ALT_BACKSPACE) : key_event(ctrl ? 127 : 8));
          return;
        case TERMKEY_SYM_TAB:
          out.push_back(shift ? extended_key_event(pc_keys::SHIFT_TAB) : key_event(9));
          return;
        case TERMKEY_SYM_ENTER:
        case TERMKEY_SYM_KPENTER:
          out.push_back(alt ? extended_key_event(pc_keys::ALT_ENTER) : key_event(ctrl ? 10 : 13));
          return;
        case TERMKEY_SYM_ESCAPE:
          // Esc with Alt is two Escs come together: a terminal sends Alt-Esc
          // the same way, and two quick presses of Esc are the likelier.
          if (alt) out.push_back(key_event(27));
          out.push_back(key_event(27));
          return;
        case TERMKEY_SYM_SPACE:
          out.push_back(key_event(32));
          return;
        case TERMKEY_SYM_DEL:
          out.push_back(key_event(8));
          return;
        default:
          return;
      }
    }

    case TERMKEY_TYPE_FUNCTION: {
      std::uint8_t scan = function_scan_code(key.code.number, mods);
      if (scan) out.push_back(extended_key_event(scan));
      return;
    }

    case TERMKEY_TYPE_MOUSE: {
      TermKeyMouseEvent ev;
      int button = 0, line = 0, col = 0;
      if (termkey_interpret_mouse(tk_, &key, &ev, &button, &line, &col) != TERMKEY_RES_KEY) return;
      const int raw_code = static_cast<unsigned char>(key.code.mouse[0]);
      InputEvent e;
      e.kind = InputEvent::Kind::Mouse;
      // Cells count from 1; a report of cell 0 is taken as the first.
      e.x = std::max(col - 1, 0) * 8;
      e.y = std::max(line - 1, 0) * 8;
      // Report buttons: 1 left, 2 middle, 3 right; the driver's bits are
      // 1 left, 2 right, 4 middle.
      static constexpr std::uint16_t BIT[4] = {0, 1, 4, 2};
      static constexpr std::uint16_t DOWN[4] = {0, 2, 32, 8};
      static constexpr std::uint16_t UP[4] = {0, 4, 64, 16};
      if (raw_code & 0x20) {
        // Motion, with or without a button held (a plain move comes back
        // from libtermkey as a "release" of button 0). The report names the
        // button held (3: none), which mends a press or release the
        // terminal did not report.
        const int held = raw_code & 0x03;
        buttons_ = held == 3 ? 0 : static_cast<std::uint16_t>(buttons_ | BIT[held + 1]);
        e.mask = 1;
      } else if (button == 0 && ev == TERMKEY_MOUSE_RELEASE) {
        // The old report form does not say which button came up: every
        // button held did, each reported as the driver would.
        for (int b : {1, 3, 2}) {
          if (!(buttons_ & BIT[b])) continue;
          buttons_ &= static_cast<std::uint16_t>(~BIT[b]);
          e.mask = UP[b];
          e.buttons = buttons_;
          out.push_back(e);
        }
        return;
      } else if (button >= 1 && button <= 3 && ev == TERMKEY_MOUSE_PRESS) {
        buttons_ |= BIT[button];
        e.mask = DOWN[button];
      } else if (button >= 1 && button <= 3 && ev == TERMKEY_MOUSE_RELEASE) {
        buttons_ &= static_cast<std::uint16_t>(~BIT[button]);
        e.mask = UP[button];
      } else {
        return;  // wheel and the like: the PC mouse has none
      }
      e.buttons = buttons_;
      out.push_back(e);
      return;
    }

    case TERMKEY_TYPE_POSITION: {
      int line = 0, col = 0;
      if (termkey_interpret_position(tk_, &key, &line, &col) == TERMKEY_RES_KEY) cursor_position_ = {line, col};
      return;
    }

    case TERMKEY_TYPE_DCS: {
      // "1$r" and the style with " q": the answer about the cursor style.
      const char* text = nullptr;
      if (termkey_interpret_string(tk_, &key, &text) != TERMKEY_RES_KEY || !text) return;
      const std::string_view answer(text);
      if (answer.size() == 6 && answer.starts_with("1$r") && answer.ends_with(" q") && answer[3] >= '0' &&
          answer[3] <= '6')
        cursor_style_ = answer[3] - '0';
      return;
    }

    case TERMKEY_TYPE_MODEREPORT: {
      int initial = 0, mode = 0, value = 0;
      if (termkey_interpret_modereport(tk_, &key, &initial, &mode, &value) == TERMKEY_RES_KEY && initial == '?') {
        std::erase_if(dec_modes_, [mode](const auto& m) { return m.first == mode; });
        dec_modes_.emplace_back(mode, value);
      }
      return;
    }

    case TERMKEY_TYPE_UNKNOWN_CSI: {
      // guard_csi() lets no sequence of more numbers than this through.
      long args[MAX_CSI_NUMBERS];
      std::size_t nargs = MAX_CSI_NUMBERS;
      unsigned long cmd = 0;
      if (termkey_interpret_csi(tk_, &key, args, &nargs, &cmd) != TERMKEY_RES_KEY) return;
      if (cmd == (static_cast<unsigned long>('?') << 8 | 'c')) {
        bool has = false;
        for (std::size_t i = 1; i < nargs; ++i) has = has || args[i] == 4;
        sixel_ = has;
        ++answers_;
      } else if (cmd == 't' && nargs >= 3 && args[0] == 6 && args[1] > 0 && args[2] > 0) {
        cell_pixels_ = {static_cast<int>(args[2]), static_cast<int>(args[1])};
        ++answers_;
      }
      return;
    }

    default:
      return;
  }
}

}  // namespace platform::terminal
