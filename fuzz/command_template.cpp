// The printer command-template language: a command string and a position
// template with any values, for any of the printer models.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "print/command_template.h"
#include "print/printer_description.h"

namespace {

int take_int(const std::uint8_t*& data, std::size_t& size) {
  std::int32_t v = 0;
  const std::size_t n = size < sizeof v ? size : sizeof v;
  std::memcpy(&v, data, n);
  data += n;
  size -= n;
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const print::PrinterDescription& d = print::printer_descriptions[data[0] % print::PRINTER_COUNT];
  ++data;
  --size;
  print::TemplateValues v;
  // Values as a job can give them: rows up to a few thousand dots, offsets
  // up to the inch a job gives (each <X> or <Y> scales the part's number by
  // its offset).
  v.columns = take_int(data, size) % 5000;
  v.bytes = take_int(data, size) % 5000;
  const int left = take_int(data, size) % 101;
  const int top = take_int(data, size) % 101;
  v.mode_planes = 1 + (take_int(data, size) & 3);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The templates come from the printer table, whose numbers have at most
  // four digits; a longer one would ask for gigabytes of line feeds.
  int digits = 0;
  for (char c : text) {
    digits = c >= '0' && c <= '9' ? digits + 1 : 0;
    if (digits > 4) return 0;
  }
  // The text up to the first NUL is a command, the rest a position template.
  const std::size_t nul = text.find('\0');
  std::string out;
  print::expand_template(text.substr(0, nul), d, v, out);
  if (nul != std::string_view::npos)
    print::expand_position_template(text.substr(nul + 1), left, top, d, v, out);
  return 0;
}
