// The profile reader on any text a userpro.fil could hold, and the writer on
// what it read: the written text stays within its limit and reads back to
// the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "profile/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const profile::Profile read =
      profile::profile_parse(std::string_view(reinterpret_cast<const char*>(data), size));
  static char first[profile::PROFILE_TEXT_MAX + 1], second[profile::PROFILE_TEXT_MAX + 1];
  const std::size_t n = profile::profile_format(read, first);
  if (n > profile::PROFILE_TEXT_MAX) std::abort();
  const profile::Profile again = profile::profile_parse(std::string_view(first, n));
  const std::size_t m = profile::profile_format(again, second);
  if (m != n || std::string_view(first, n) != std::string_view(second, m)) std::abort();
  return 0;
}
