// Runs of pixels, looked at eight at a time: pictures are mostly long runs
// of one colour, and frames mostly what the last one was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform::terminal {

// Where the first byte that differs between a and b lies in [from, to), or
// to; b null stands for bytes of 0.
inline std::size_t first_difference(const std::uint8_t* a, const std::uint8_t* b, std::size_t from,
                                    std::size_t to) {
  while (from + 8 <= to) {
    std::uint64_t wa, wb = 0;
    std::memcpy(&wa, a + from, 8);
    if (b) std::memcpy(&wb, b + from, 8);
    if (wa != wb) break;
    from += 8;
  }
  while (from < to && a[from] == (b ? b[from] : 0)) ++from;
  return from;
}

// bits set in each of the bytes [from, to) of p.
inline void set_bits(std::uint8_t* p, std::size_t from, std::size_t to, std::uint8_t bits) {
  const std::uint64_t all = 0x0101010101010101ull * bits;
  for (; from + 8 <= to; from += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + from, 8);
    w |= all;
    std::memcpy(p + from, &w, 8);
  }
  for (; from < to; ++from) p[from] |= bits;
}

}  // namespace platform::terminal
