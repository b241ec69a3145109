// The profile reader on any text a userpro.fil could hold, and the writer on
// what it read: the written text stays within its limit and reads back to
// the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  shell::profile_parse(std::string_view(reinterpret_cast<const char*>(data), size));
  static char first[shell::PROFILE_TEXT_MAX + 1], second[shell::PROFILE_TEXT_MAX + 1];
  const std::size_t n = shell::profile_format(first);
  if (n > shell::PROFILE_TEXT_MAX) std::abort();
  shell::profile_parse(std::string_view(first, n));
  const std::size_t m = shell::profile_format(second);
  if (m != n || std::string_view(first, n) != std::string_view(second, m)) std::abort();
  return 0;
}
