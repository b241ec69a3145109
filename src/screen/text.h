// Menu texts and titles: trimming, padding and centring.
#pragma once

#include <string>
#include <string_view>

namespace screen {

// Without leading and trailing white space; returns the length. src may view dst.
int text_trim(std::string_view src, std::string& dst);
// In place on a NUL-terminated string.
int text_trim(char* str);
// Trimmed, then blanks up to width.
void text_pad(std::string_view src, std::string& dst, int width);
// (width - len) / 2 blanks, src, the same again plus one when width - len is odd.
void text_center(std::string_view src, std::string& dst, int width);

}  // namespace screen
