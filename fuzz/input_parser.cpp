// The terminal input parser on any bytes a terminal could send, pushed in
// pieces of the sizes the input chooses, with time passing between them as
// the input says (so the waits grow and split sequences are seen), and the
// held-back bytes flushed in between.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/input/input_parser.h"

using platform::terminal::InputEvent;
using platform::terminal::InputParser;
using platform::terminal::TerminalAnswer;

namespace {

void check(const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::Key && (e.count < 1 || e.count > 2)) std::abort();
    // Mouse positions are virtual pixels of the 80x25 screen or of a larger
    // terminal: never negative.
    if (e.kind == InputEvent::Kind::Mouse && (e.x < 0 || e.y < 0)) std::abort();
    if (e.kind == InputEvent::Kind::Paste && e.text.size() > InputParser::MAX_PASTE) std::abort();
    if (e.kind == InputEvent::Kind::Answer &&
        (e.answer.text.size() > InputParser::MAX_STRING || e.answer.count < 0 ||
         e.answer.count > TerminalAnswer::MAX_NUMBERS))
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // A fresh parser per input, so one input's state never leaks into the next.
  InputParser p;
  const int piece = 1 + (data[0] >> 3);  // 1 .. 32 bytes at a time
  const int step_ms = (data[0] & 0x07) * 9;  // 0 .. 63 ms between pieces
  ++data;
  --size;
  long long now = 0;
  while (size > 0) {
    const std::size_t n = size < static_cast<std::size_t>(piece) ? size : piece;
    p.push(std::string_view(reinterpret_cast<const char*>(data), n), now);
    check(p.take());
    if (p.held_ms() > InputParser::PASTE_WAIT_MS) std::abort();
    if (data[0] == 0xFF) check(p.flush(now));  // time ran out for what is held
    now += step_ms;
    data += n;
    size -= n;
  }
  check(p.take());
  check(p.flush(now));
  if (p.held_ms() >= 0) std::abort();
  if (p.esc_wait_ms() < InputParser::ESC_WAIT_MS || p.esc_wait_ms() > InputParser::MAX_ESC_WAIT_MS) std::abort();
  return 0;
}
