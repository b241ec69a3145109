/*
 * Turns the command strings of a printer description into the bytes to send. expand_template
 * copies plain characters and replaces tokens with numbers from the description and from
 * TemplateValues, which it also changes: U and Z set plane_count, which later S tokens compare
 * with plane. expand_position_template cuts its text at "||", stores scaled offsets as x and y,
 * and passes a part on to expand_template, whose X and Y tokens then read them. Both append to
 * out, so earlier contents stay.
 */
#include "print/command_template.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace print {
namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Index just past the next '>' at or after from (the end when there is none).
std::size_t past_close(std::string_view text, std::size_t from) {
  std::size_t close = text.find('>', from);
  return close == std::string_view::npos ? text.size() : close + 1;
}

void append_decimal(long value, int min_digits, std::string& out) {
  char buf[32];
  // The width is a minimum: 7 with three digits gives "007", while 1234 stays "1234".
  std::snprintf(buf, sizeof buf, "%0*ld", min_digits, value);
  out += buf;
}

}  // namespace

int expand_template(std::string_view text, const PrinterDescription& d, TemplateValues& v,
                    std::string& out) {
  int error = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      out.push_back(text[i++]);
      continue;
    }
    if (i + 1 >= text.size()) {  // a lone "<" at the end: no value letter
      error = TEMPLATE_ERROR;
      break;
    }
    char letter = upper(text[i + 1]);
    // The letters that take no format letter.
    if (letter == 'S' || letter == 'T' || letter == 'Z') {
      if (letter == 'S') {
        // The last plane gets its own letter: of 4 planes, 1 to 3 send V and 4 sends W.
        out.push_back(v.plane >= v.plane_count ? 'W' : 'V');
      } else if (letter == 'T') {
        append_palette(out);
      } else {
        append_image_configuration(v.mode_planes, out);
        v.plane_count = v.mode_planes;
      }
      i = past_close(text, i + 2);
      continue;
    }
    long value = 0;
    switch (letter) {
      case 'C': value = v.columns; break;
      case 'W': value = v.bytes; break;
      // Turns the byte count back into dot columns: 3240 bytes of 8 dots on 24 pins give 1080.
      case 'P': value = static_cast<long>(round_div(static_cast<std::int64_t>(v.bytes) * d.dots_per_byte, d.pins)); break;
      case 'H':
      case 'R': value = d.h_dpi; break;
      case 'V': value = d.v_dpi; break;
      case 'X': value = v.x; break;
      case 'Y': value = v.y; break;
      case 'U':
        value = v.mode_planes;
        v.plane_count = v.mode_planes;
        break;
      default: value = static_cast<unsigned char>(letter); break;  // a..z count as A..Z
    }
    if (i + 2 >= text.size()) {  // no format letter
      error = TEMPLATE_ERROR;
      break;
    }
    char format = upper(text[i + 2]);
    // In a token such as <X> the '>' itself stands in the format place, so searching from i + 3
    // would swallow text up to a later token's '>'.
    std::size_t next = format == '>' ? i + 3 : past_close(text, i + 3);
    switch (format) {
      case '>':
      case '0':
      case 'A': append_decimal(value, 1, out); break;
      case '1':
      case '2':
      case '3':
      case '4':
      case '5': append_decimal(value, format - '0', out); break;
      case 'C': out.push_back(static_cast<char>(value & 0xFF)); break;
      // A negative count would become a huge size_t, so it is taken as 0.
      case 'F': out.append(static_cast<std::size_t>(value > 0 ? value : 0), '\n'); break;
      // High byte first, so 640 (0x0280) is sent as 02 80; L sends 80 02.
      case 'H':
        out.push_back(static_cast<char>((value >> 8) & 0xFF));
        out.push_back(static_cast<char>(value & 0xFF));
        break;
      case 'L':
        out.push_back(static_cast<char>(value & 0xFF));
        out.push_back(static_cast<char>((value >> 8) & 0xFF));
        break;
      default: error = TEMPLATE_ERROR; break;
    }
    i = next;
  }
  return error;
}

// A part reads as number, optional colon, body. The number acts as printer units per inch: "180:"
// with an X token and left = 50 gives 180 * 50 / 100 = 90, which is stored in v.x before the body
// is expanded.
int expand_position_template(std::string_view text, int left, int top,
                             const PrinterDescription& d, TemplateValues& v, std::string& out) {
  int error = 0;
  while (true) {
    std::size_t bar = text.find("||");
    std::string_view part = text.substr(0, bar);
    std::size_t i = 0;
    while (i < part.size() && part[i] == ' ') ++i;
    std::int64_t value = 0;
    // A number too large for a position is taken as the largest one.
    constexpr std::int64_t VALUE_MAX = std::numeric_limits<std::int32_t>::max();
    while (i < part.size() && part[i] >= '0' && part[i] <= '9')
      value = std::min(value * 10 + (part[i++] - '0'), VALUE_MAX);
    if (i < part.size() && part[i] == ':') ++i;
    std::string_view body = part.substr(i);
    for (std::size_t k = 0; k < body.size(); ++k) {
      if (body[k] != '<') continue;
      char next = k + 1 < body.size() ? body[k + 1] : '\0';
      if (next == 'X') {
        value = round_div(value * left, 100);
        v.x = static_cast<int>(value);
      } else if (next == 'Y') {
        value = round_div(value * top, 100);
        v.y = static_cast<int>(value);
      } else {
        // Zero survives later scaling, so a part that holds a token other than X or Y is dropped.
        value = 0;
      }
    }
    // A zero offset sends nothing for this part, and an error does not stop the parts after it.
    if (value != 0 && expand_template(body, d, v, out) != 0) error = TEMPLATE_ERROR;
    if (bar == std::string_view::npos) break;
    text = text.substr(bar + 2);
  }
  return error;
}

}  // namespace print
