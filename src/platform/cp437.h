// Code page 437, the PC's character set, and Unicode: every one of the 256
// codes has the glyph the PC's display shows for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

char32_t cp437_to_unicode(std::uint8_t code);
std::string_view cp437_utf8(std::uint8_t code);  // the glyph in UTF-8
// The code showing u, or -1 when code page 437 has no such glyph. A space is
// 32 (not the blank glyph of 0) and a no-break space is 255.
int unicode_to_cp437(char32_t u);
// Appends a code page 437 text to out as UTF-8.
void append_cp437_as_utf8(std::string_view cp437, std::string& out);

}  // namespace platform
