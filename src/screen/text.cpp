/*
 * Trims, pads and centres strings for menus and titles, building on one helper that finds the text
 * between the outer blanks.
 */
#include "screen/text.h"

#include <cstring>

namespace screen {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && is_blank(s[b])) ++b;
  while (e > b && is_blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

int text_trim(std::string_view src, std::string& dst) {
  std::string out(trimmed(src));  // a copy first: src may view dst
  dst = std::move(out);
  return static_cast<int>(dst.size());
}

int text_trim(char* str) {
  std::string_view t = trimmed(str);
  // The trimmed text lies inside str itself, so source and target can overlap and memcpy would not
  // do.
  std::memmove(str, t.data(), t.size());
  str[t.size()] = '\0';
  return static_cast<int>(t.size());
}

void text_pad(std::string_view src, std::string& dst, int width) {
  text_trim(src, dst);
  // Pads but never cuts: a trimmed text longer than width stays whole.
  if (static_cast<int>(dst.size()) < width) dst.append(width - dst.size(), ' ');
}

void text_center(std::string_view src, std::string& dst, int width) {
  int len = static_cast<int>(src.size());
  std::string out;
  if (len <= width) {
    // An odd blank goes to the right: 5 characters in a width of 10 get 2 blanks before and 3
    // after.
    int side = (width - len) / 2;
    out.assign(side, ' ');
    out += src;
    out.append(side + ((width - len) % 2), ' ');
  } else {
    out = src;
  }
  dst = std::move(out);
}

}  // namespace screen
