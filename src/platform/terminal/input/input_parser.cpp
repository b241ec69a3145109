#include "platform/terminal/input/input_parser.h"

#include <algorithm>
#include <climits>

#include "platform/cp437.h"
#include "platform/terminal/input/key_table.h"

namespace platform::terminal {
namespace {

constexpr std::uint8_t ESC = 0x1b;
constexpr std::string_view PASTE_END = "\x1b[201~";
constexpr int PASTE_START_NUMBER = 200;
constexpr long long LATE_TAIL_MS = 1000;  // how late the rest of a split sequence may come
constexpr std::size_t MAX_SEQUENCE = 32;    // bytes of a sequence kept for reading it again
constexpr int MAX_CELL = 10000;             // a mouse report's cell beyond this is taken as this

int saturating_digit(int value, int digit) { return value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit; }

}  // namespace

int InputParser::Utf8::feed(std::uint8_t b) {
  if (need == 0) {
    if (b >= 0xc2 && b <= 0xdf) need = 1, code = b & 0x1f;
    else if (b >= 0xe0 && b <= 0xef) need = 2, code = b & 0x0f;
    else if (b >= 0xf0 && b <= 0xf4) need = 3, code = b & 0x07;
    else return -1;
    length = need;
    return 0;
  }
  if ((b & 0xc0) != 0x80) {
    need = 0;
    return -1;
  }
  code = code << 6 | (b & 0x3f);
  if (--need > 0) return 0;
  // Overlong forms, surrogates and what lies past Unicode are no characters.
  constexpr char32_t LEAST[4] = {0, 0x80, 0x800, 0x10000};
  if (code < LEAST[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return -1;
  return 1;
}

void InputParser::push(std::string_view bytes, long long now_ms) {
  now_ms_ = now_ms;
  if (late_possible_) {
    late_possible_ = false;
    if (state_ == State::Ground && !bytes.empty() && (bytes[0] == '[' || bytes[0] == 'O') &&
        now_ms - late_esc_ms_ <= LATE_TAIL_MS) {
      late_ = true;
      state_ = State::Esc;
      sequence_.assign(1, '\x1b');
      hold_started_ms_ = late_esc_ms_;
    }
  }
  for (const char c : bytes) byte(static_cast<std::uint8_t>(c));
  if (late_) {
    // No sequence came of it: what followed the Esc was typed.
    late_ = false;
    state_ = State::Ground;
    const std::string again = sequence_.size() < MAX_SEQUENCE ? sequence_.substr(1) : std::string();
    for (const char c : again) byte(static_cast<std::uint8_t>(c));
  }
}

std::vector<InputEvent> InputParser::take() {
  std::vector<InputEvent> out;
  out.swap(out_);
  return out;
}

int InputParser::held_ms() const {
  switch (state_) {
    case State::Ground: return utf8_.need > 0 ? wait_ms_ : -1;
    case State::String:
    case State::StringEsc: return std::max(wait_ms_, STRING_WAIT_MS);
    case State::Paste: return PASTE_WAIT_MS;
    default: return wait_ms_;
  }
}

// The wait ran out: what is held is taken as it is. An introducer alone
// (Esc, or Esc and one more byte) was a key: Esc, or Alt with that key.
std::vector<InputEvent> InputParser::flush(long long now_ms) {
  now_ms_ = now_ms;
  const bool introducer_only = sequence_.size() == 2 && sequence_[0] == '\x1b';
  switch (state_) {
    case State::Esc:
      key(key_event(27));
      late_possible_ = true;
      late_esc_ms_ = hold_started_ms_;
      break;
    case State::Csi:
    case State::Ss3:
      if (introducer_only) key(pc_character(static_cast<char32_t>(sequence_[1]), MOD_ALT));
      break;
    case State::String:
      if (text_.empty() && introducer_only) key(pc_character(static_cast<char32_t>(string_kind_), MOD_ALT));
      break;
    case State::StringEsc:
      key(key_event(27));  // a cut answer, or an Esc pressed
      break;
    case State::Paste:
      paste_end_matched_ = 0;
      out_.push_back(InputEvent{.kind = InputEvent::Kind::Paste, .text = std::move(text_)});
      break;
    default:
      break;
  }
  state_ = State::Ground;
  utf8_.need = 0;
  utf8_alt_ = false;
  text_.clear();
  sequence_.clear();
  return take();
}

void InputParser::byte(std::uint8_t b) {
  if (state_ != State::Ground && state_ != State::String && state_ != State::StringEsc &&
      state_ != State::Paste && sequence_.size() < MAX_SEQUENCE)
    sequence_ += static_cast<char>(b);
  switch (state_) {
    case State::Ground: ground(b); break;
    case State::Esc: after_esc(b); break;
    case State::Csi: csi(b); break;
    case State::Ss3: ss3(b); break;
    case State::ConsoleKey: {
      state_ = State::Ground;
      const auto k = console_function_key(static_cast<char>(b));
      if (sequence_complete() && k) key(pc_key(*k, 0));
      if (!k) ground(b);
      break;
    }
    case State::OldMouse:
      old_mouse_[static_cast<std::size_t>(old_mouse_count_++)] = b;
      if (old_mouse_count_ == 3) {
        state_ = State::Ground;
        sequence_complete();
        mouse(old_mouse_[0] - 32, old_mouse_[1] - 32, old_mouse_[2] - 32, false, false);
      }
      break;
    case State::String:
    case State::StringEsc: string(b); break;
    case State::Paste: paste(b); break;
  }
}

void InputParser::ground(std::uint8_t b) {
  if (utf8_.need > 0) {
    const int r = utf8_.feed(b);
    if (r == 0) return;
    const bool alt = utf8_alt_;
    utf8_alt_ = false;
    if (r == 1) {
      key(pc_character(utf8_.code, alt ? MOD_ALT : 0));
      return;
    }
    if ((b & 0xc0) == 0x80) return;  // the last byte of an overlong form: taken with it
  }
  if (b >= 0x80) {
    if (utf8_.feed(b) == 0) return;
    utf8_alt_ = false;
    // A byte of no character: the 8-bit forms of the sequence starts.
    switch (b) {
      case 0x9b: start_sequence(State::Csi, '['); break;
      case 0x8f: start_sequence(State::Ss3, 'O'); break;
      case 0x90: start_sequence(State::String, 'P'); break;
      case 0x9d: start_sequence(State::String, ']'); break;
      case 0x9f: start_sequence(State::String, '_'); break;
      default: break;
    }
    sequence_.clear();  // no Esc before it: never a key
    hold_started_ms_ = now_ms_;
    return;
  }
  if (b == ESC) {
    state_ = State::Esc;
    sequence_.assign(1, '\x1b');
    hold_started_ms_ = now_ms_;
  } else if (b < 0x20 || b == 0x7f) {
    control(b, 0);
  } else {
    key(pc_character(b, 0));
  }
}

void InputParser::control(std::uint8_t b, int mods) {
  if (const auto k = control_key(b)) {
    key(pc_key(*k, mods));
  } else if (b == '\n') {
    key(pc_character('j', mods | MOD_CTRL));
  } else if (b >= 0x01 && b <= 0x1a) {
    key(pc_character(static_cast<char32_t>('a' + b - 1), mods | MOD_CTRL));
  } else if (b >= 0x1c && b <= 0x1f) {
    key(pc_character(static_cast<char32_t>(b + 0x40), mods | MOD_CTRL));
  }
}

void InputParser::start_sequence(State state, std::uint8_t introducer) {
  state_ = state;
  if (state == State::String) {
    string_kind_ = static_cast<char>(introducer);
    text_.clear();
    overlong_ = false;
    return;
  }
  marker_ = 0;
  intermediates_ = {};
  intermediate_count_ = count_ = current_ = 0;
  current_given_ = in_subparameter_ = parameters_ = malformed_ = esc_inside_ = false;
}

void InputParser::after_esc(std::uint8_t b) {
  switch (b) {
    case '[': start_sequence(State::Csi, b); return;
    case 'O': start_sequence(State::Ss3, b); return;
    case 'P':
    case ']':
    case '_': start_sequence(State::String, b); return;
    case ESC:
      // Two Escs: the first is a key of its own (two quick presses, Esc
      // held down, or Alt-Esc), not a prefix.
      key(key_event(27));
      sequence_.assign(1, '\x1b');
      hold_started_ms_ = now_ms_;
      return;
    default: break;
  }
  state_ = State::Ground;
  if (b < 0x20 || b == 0x7f) {
    control(b, MOD_ALT);
  } else if (b < 0x80) {
    key(pc_character(b, MOD_ALT));
  } else {
    utf8_alt_ = true;
    ground(b);
  }
}

// Everything up to a final byte (0x40 to 0x7E) belongs to the sequence;
// what does not fit the form of one (a marker after a number, a number
// after an intermediate byte, a control inside it) makes it no key and no
// answer. An Esc and '[' inside it begins the next one.
void InputParser::csi(std::uint8_t b) {
  if (esc_inside_ && b == '[') {
    start_sequence(State::Csi, b);
    sequence_ = "\x1b[";
    return;
  }
  esc_inside_ = b == ESC;
  if (b == 0x9b) {
    start_sequence(State::Csi, '[');
    return;
  }
  if (b >= '0' && b <= ';') {
    if (intermediate_count_ > 0) malformed_ = true;
    parameters_ = true;
    if (b == ';') {
      if (count_ < TerminalAnswer::MAX_NUMBERS) numbers_[static_cast<std::size_t>(count_)] = current_given_ ? current_ : -1;
      if (count_ < INT_MAX) ++count_;
      current_ = 0;
      current_given_ = in_subparameter_ = false;
    } else if (b == ':') {
      in_subparameter_ = true;  // sub-parameters (colon-separated) are not used
    } else if (!in_subparameter_) {
      current_ = saturating_digit(current_, b - '0');
      current_given_ = true;
    }
  } else if (b >= '<' && b <= '?') {
    if (parameters_ || marker_ || intermediate_count_ > 0) malformed_ = true;
    marker_ = static_cast<char>(b);
  } else if (b >= 0x20 && b <= 0x2f) {
    if (intermediate_count_ < 2) intermediates_[static_cast<std::size_t>(intermediate_count_)] = static_cast<char>(b);
    else malformed_ = true;
    ++intermediate_count_;
  } else if (b >= 0x40 && b <= 0x7e) {
    if (parameters_) {
      if (count_ < TerminalAnswer::MAX_NUMBERS) numbers_[static_cast<std::size_t>(count_)] = current_given_ ? current_ : -1;
      if (count_ < INT_MAX) ++count_;
    }
    csi_final(static_cast<char>(b));
  } else {
    malformed_ = true;
  }
}

void InputParser::csi_final(char final) {
  state_ = State::Ground;
  if (malformed_) {
    sequence_complete();
    return;
  }
  const int kept = std::min(count_, TerminalAnswer::MAX_NUMBERS);
  auto number = [&](int i, int if_empty) {
    return i < kept && numbers_[static_cast<std::size_t>(i)] >= 0 ? numbers_[static_cast<std::size_t>(i)] : if_empty;
  };
  const bool plain = marker_ == 0 && intermediate_count_ == 0;
  const int mods = std::max(number(1, 1) - 1, 0) & 0x0f;
  if (marker_ == '<' && intermediate_count_ == 0 && (final == 'M' || final == 'm')) {
    sequence_complete();
    if (kept == 3 && number(0, -1) >= 0 && number(1, -1) >= 0 && number(2, -1) >= 0)
      mouse(number(0, 0), number(1, 0), number(2, 0), true, final == 'm');
    return;
  }
  if (plain && !parameters_ && final == 'M') {
    state_ = State::OldMouse;
    old_mouse_count_ = 0;
    return;
  }
  if (plain && !parameters_ && final == '[') {
    state_ = State::ConsoleKey;
    return;
  }
  if (plain && final == '~' && number(0, -1) == PASTE_START_NUMBER) {
    sequence_complete();
    state_ = State::Paste;
    text_.clear();
    paste_end_matched_ = 0;
    paste_after_cr_ = false;
    paste_utf8_.need = 0;
    return;
  }
  // A character with modifiers: CSI code ; mods u, or xterm's
  // modifyOtherKeys form CSI 27 ; mods ; code ~.
  if (plain && (final == 'u' || (final == '~' && number(0, -1) == 27))) {
    const int code = final == 'u' ? number(0, -1) : number(2, -1);
    const bool complete = final == 'u' || kept >= 3;
    if (!sequence_complete() || !complete || code <= 0 || code > 0x10ffff) return;
    if (const auto k = code < 0x80 && code != ' ' ? control_key(static_cast<std::uint8_t>(code)) : std::nullopt) {
      key(pc_key(*k, mods));
    } else if (code < 0x20 || code == 0x7f) {
      return;
    } else {
      key(pc_character(static_cast<char32_t>(code), mods));
    }
    return;
  }
  // A position answer (CSI row ; col R) looks like F3 with modifiers; the
  // first row is left to the key (the question is asked away from it).
  const bool position = final == 'R' && kept >= 2 && number(0, -1) != 1;
  if (plain && !position) {
    if (const auto k = sequence_key('[', final, number(0, -1))) {
      if (sequence_complete()) key(pc_key(*k, mods));
      return;
    }
  }
  sequence_complete();
  InputEvent e;
  e.kind = InputEvent::Kind::Answer;
  e.answer.introducer = '[';
  e.answer.marker = marker_;
  e.answer.intermediates = intermediates_;
  e.answer.final = final;
  e.answer.count = kept;
  e.answer.numbers = numbers_;
  out_.push_back(std::move(e));
}

void InputParser::ss3(std::uint8_t b) {
  if (b >= '0' && b <= '9') {
    current_ = saturating_digit(current_, b - '0');
    current_given_ = true;
    return;
  }
  state_ = State::Ground;
  if (b >= 0x40 && b <= 0x7e) {
    const auto k = sequence_key('O', static_cast<char>(b), 0);
    const int mods = current_given_ ? std::max(current_ - 1, 0) & 0x0f : 0;
    if (sequence_complete() && k) key(pc_key(*k, mods));
    return;
  }
  // Not a sequence after all: Alt-O, then this byte (or, where the Esc
  // was taken as a key already, the O typed).
  const bool by_esc = sequence_.starts_with('\x1b');
  const bool alt = sequence_complete();
  if (by_esc) key(pc_character('O', alt ? MOD_ALT : 0));
  ground(b);
}

// Control strings end with ST (ESC \ or 0x9C) or, as many terminals send
// them, BEL. An Esc followed by anything else ends the string unfinished
// and begins what it begins.
void InputParser::string(std::uint8_t b) {
  if (state_ == State::StringEsc) {
    if (b == '\\') {
      end_string();
      return;
    }
    // An introducer alone was Alt with a key, as at the end of the wait.
    if (text_.empty() && sequence_.size() == 2 && sequence_[0] == '\x1b')
      key(pc_character(static_cast<char32_t>(string_kind_), MOD_ALT));
    text_.clear();
    state_ = State::Esc;
    sequence_ = {'\x1b', static_cast<char>(b)};
    hold_started_ms_ = now_ms_;
    after_esc(b);
    return;
  }
  if (b == 0x07 || b == 0x9c) {
    end_string();
  } else if (b == ESC) {
    state_ = State::StringEsc;
  } else if (text_.size() < MAX_STRING) {
    text_ += static_cast<char>(b);
  } else {
    overlong_ = true;
  }
}

void InputParser::end_string() {
  state_ = State::Ground;
  if (overlong_) return;
  InputEvent e;
  e.kind = InputEvent::Kind::Answer;
  e.answer.introducer = string_kind_;
  e.answer.text = std::move(text_);
  text_.clear();
  out_.push_back(std::move(e));
}

// A paste runs to ESC [ 201 ~; everything in it is text, whatever it holds.
void InputParser::paste(std::uint8_t b) {
  if (b == static_cast<std::uint8_t>(PASTE_END[static_cast<std::size_t>(paste_end_matched_)])) {
    if (++paste_end_matched_ < static_cast<int>(PASTE_END.size())) return;
    state_ = State::Ground;
    paste_end_matched_ = 0;
    out_.push_back(InputEvent{.kind = InputEvent::Kind::Paste, .text = std::move(text_)});
    text_.clear();
    return;
  }
  // What looked like the end was text (its Esc is a control: dropped).
  for (int i = 1; i < paste_end_matched_; ++i) paste_character(static_cast<std::uint8_t>(PASTE_END[static_cast<std::size_t>(i)]));
  paste_end_matched_ = b == ESC ? 1 : 0;
  if (b != ESC) paste_character(b);
}

void InputParser::paste_character(std::uint8_t b) {
  const bool after_cr = paste_after_cr_;
  paste_after_cr_ = b == '\r';
  if (text_.size() >= MAX_PASTE) return;
  if (b < 0x80 && paste_utf8_.need == 0) {
    if (b == '\r' || b == '\t' || (b == '\n' && !after_cr)) text_ += ' ';
    else if (b >= 0x20 && b != 0x7f) text_ += static_cast<char>(b);
    return;
  }
  if (paste_utf8_.feed(b) == 1) {
    const int code = unicode_to_cp437(paste_utf8_.code);
    if (code >= 0x20) text_ += static_cast<char>(code);
  }
}

// Called when a sequence begun by an Esc has ended; false when its key is
// the rest of a split sequence whose Esc was taken as a key already.
bool InputParser::sequence_complete() {
  const long long gap = now_ms_ - hold_started_ms_;
  if (!sequence_.empty() && sequence_[0] == '\x1b' && gap > 0 && 2 * gap > wait_ms_)
    wait_ms_ = static_cast<int>(std::min<long long>(MAX_ESC_WAIT_MS, 2 * gap));
  sequence_.clear();
  if (!late_) return true;
  late_ = false;
  return false;
}

void InputParser::key(const InputEvent& e) {
  if (e.count > 0 || e.kind == InputEvent::Kind::Break) out_.push_back(e);
}

// A mouse report: the button code (1 left, 2 middle, 3 right less one; 3
// itself a release in the old form; 32 added for motion, 64 for the wheel;
// 4, 8, 16 the modifiers) and the cell, counted from 1.
void InputParser::mouse(int code, int col, int line, bool sgr, bool released) {
  InputEvent e;
  e.kind = InputEvent::Kind::Mouse;
  // Cells count from 1; a report of cell 0 is taken as the first.
  e.x = std::clamp(col - 1, 0, MAX_CELL) * 8;
  e.y = std::clamp(line - 1, 0, MAX_CELL) * 8;
  // The driver's bits are 1 left, 2 right, 4 middle.
  static constexpr std::uint16_t BIT[4] = {0, 1, 4, 2};
  static constexpr std::uint16_t DOWN[4] = {0, 2, 32, 8};
  static constexpr std::uint16_t UP[4] = {0, 4, 64, 16};
  const int low = code & 0x03;
  if (code & 0x20) {
    // Motion, with or without a button held: the report names the button
    // held (3: none), which mends a press or release the terminal did not
    // report.
    buttons_ = low == 3 ? 0 : static_cast<std::uint16_t>(buttons_ | BIT[low + 1]);
    e.mask = 1;
  } else if (code & 0xc0) {
    return;  // the wheel and the extra buttons: the PC mouse has none
  } else if (low == 3) {
    if (sgr) return;
    // The old form does not say which button came up: every button held
    // did, each reported as the driver would.
    for (int b : {1, 3, 2}) {
      if (!(buttons_ & BIT[b])) continue;
      buttons_ &= static_cast<std::uint16_t>(~BIT[b]);
      e.mask = UP[b];
      e.buttons = buttons_;
      out_.push_back(e);
    }
    return;
  } else if (released) {
    buttons_ &= static_cast<std::uint16_t>(~BIT[low + 1]);
    e.mask = UP[low + 1];
  } else {
    buttons_ |= BIT[low + 1];
    e.mask = DOWN[low + 1];
  }
  e.buttons = buttons_;
  out_.push_back(e);
}

}  // namespace platform::terminal
