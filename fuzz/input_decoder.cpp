// The terminal input decoder on any bytes a terminal could send, pushed in
// pieces of the sizes the input chooses, with the held-back bytes flushed in
// between, for each terminal type whose key table differs, with and without
// a cursor position answer awaited.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/input_decoder.h"

using platform::terminal::InputDecoder;
using platform::terminal::InputEvent;

namespace {

void check(const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::Key && (e.count < 1 || e.count > 2)) std::abort();
    // Mouse positions are virtual pixels of the 80x25 screen or of a larger
    // terminal: never negative.
    if (e.kind == InputEvent::Kind::Mouse && (e.x < 0 || e.y < 0)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const char* const TERMS[] = {"xterm-256color", "xterm", "linux", "tmux-256color", "vt100"};
  // A fresh decoder per input, so one input's state never leaks into the next.
  InputDecoder d(TERMS[data[0] % 5]);
  const int piece = 1 + (data[0] >> 3);  // 1 .. 32 bytes at a time
  if (data[0] & 0x40) d.await_position();  // as under a locale without UTF-8
  ++data;
  --size;
  while (size > 0) {
    const std::size_t n = size < static_cast<std::size_t>(piece) ? size : piece;
    d.push(std::string_view(reinterpret_cast<const char*>(data), n));
    check(d.take());
    if (data[0] == 0xFF) check(d.flush());  // time ran out for what is held
    data += n;
    size -= n;
  }
  check(d.take());
  check(d.flush());
  if (d.held_ms() >= 0) std::abort();
  return 0;
}
