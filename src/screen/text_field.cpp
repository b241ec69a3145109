/*
 * Edits one line of text in place and asks one-key questions. text_field redraws the whole field
 * before each key, then changes a working copy of the text; dest is written only when Enter, Esc
 * or an exit key ends the loop through deliver. The untouched flag ties the steps together: while
 * it is set, typing, pasting or Backspace replaces the initial text instead of editing it.
 */
#include "screen/text_field.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "screen/keyboard.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace screen {

namespace {

// Scan codes, compared only after key_extended has been tested: as a plain character 83 is the
// letter S.
constexpr int KEY_DEL = 83;
constexpr int KEY_INS = 82;
constexpr int KEY_ALT_X = 45;
constexpr int KEY_ALT_D = 32;

void draw(int w, int row, int col, int width, const std::string& text, int cursor) {
  window_goto(w, row, col);
  for (int i = 0; i < width; ++i) {
    char_put(i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[i]) : '.',
                     FIELD_ATTR);
  }
  window_goto(w, row, col + cursor);
}

void insert_cursor(bool insert) {
  if (!insert) {
    cursor_normal();
  } else if (video_is_mono()) {
    cursor_shape(5, 13);
  } else {
    cursor_shape(3, 7);
  }
}

}  // namespace

int text_field(int w, int row, int col, int width, std::span<char> dest, std::string_view initial) {
  std::string text(initial.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  int cursor = 0;
  bool insert = false;
  bool untouched = true;
  // An untouched field gives back initial in full, even where it is longer than width. One byte is
  // kept for the NUL, so a dest of 5 receives "LOND" from "LONDON".
  auto deliver = [&](int result) {
    const std::string& out = untouched ? std::string(initial) : text;
    if (!dest.empty()) {
      std::size_t n = std::min(out.size(), dest.size() - 1);
      std::memcpy(dest.data(), out.data(), n);
      dest[n] = '\0';
    }
    if (insert) insert_cursor(false);
    return result;
  };

  // A character typed at the cursor: false when the field has no room.
  auto type = [&](char c) {
    // Only appending to a full field fails. Inserting into one drops its last character: X at
    // cursor 1 of "ABCDE" with width 5 gives "AXBCD".
    if (cursor >= static_cast<int>(text.size())) {
      if (static_cast<int>(text.size()) >= width) return false;
      text.push_back(c);
    } else if (insert) {
      text.insert(text.begin() + cursor, c);
      if (static_cast<int>(text.size()) > width) text.pop_back();
    } else {
      text[static_cast<std::size_t>(cursor)] = c;
    }
    ++cursor;
    return true;
  };

  std::string pasted;
  for (;;) {
    draw(w, row, col, width, text, cursor);
    int key = 0;
    key_read(key, false, &pasted);
    const int len = static_cast<int>(text.size());
    if (key == KEY_PASTE) {
      // A paste is typed as one input, cut to the field: one signal for
      // what did not fit, however much that was.
      if (untouched) {
        text.clear();
        cursor = 0;
      }
      untouched = false;
      bool cut = false;
      for (const char c : pasted) {
        // Control characters such as line ends are left out without a signal.
        if (static_cast<unsigned char>(c) < ' ' || c == 127) continue;
        if (!type(c)) {
          cut = true;
          break;
        }
      }
      if (cut) alert_sound();
      continue;
    }
    if (key_extended) {
      if (std::find(TEXT_FIELD_EXIT_KEYS.begin(), TEXT_FIELD_EXIT_KEYS.end(), key) !=
          TEXT_FIELD_EXIT_KEYS.end()) {
        return deliver(key);
      }
      // Remembered so that an extended key without a function can put the flag back; cursor and
      // editing keys clear it, and later typing then edits the text.
      bool first = untouched;
      untouched = false;
      switch (key) {
        case screen::KEY_LEFT:
          if (cursor > 0) --cursor;
          break;
        case screen::KEY_RIGHT:
          if (cursor < len) ++cursor;
          break;
        case KEY_DEL:
          if (cursor < len) text.erase(static_cast<std::size_t>(cursor), 1);
          break;
        case KEY_INS:
          insert = !insert;
          insert_cursor(insert);
          break;
        case KEY_ALT_X:
          text.clear();
          cursor = 0;
          break;
        case KEY_ALT_D:
          text = std::string(initial.substr(0, static_cast<std::size_t>(width)));
          cursor = 0;
          // The field counts as fresh again, so the next character typed replaces the restored
          // text.
          untouched = true;
          break;
        default:  // other extended keys change nothing
          untouched = first;
          break;
      }
      continue;
    }
    if (key == screen::KEY_ENTER) return deliver(0);
    if (key == screen::KEY_ESC) return deliver(27);
    const bool first = untouched;
    untouched = false;
    if (key == KEY_BACKSPACE) {
      if (first) {
        text.clear();
        cursor = 0;
      } else if (cursor == len && len > 0) {
        text.pop_back();
        --cursor;
      } else {
        alert_sound();
      }
      continue;
    }
    if (key < ' ' || key == 127) {
      alert_sound();
      continue;
    }
    if (first) {
      text.clear();
      cursor = 0;
    }
    if (!type(static_cast<char>(key))) alert_sound();
  }
}

int ask_key(std::string_view text) {
  const int len = static_cast<int>(text.size());
  // The width follows the text: 20 characters give columns 28 to 50, leaving 21 inside the frame,
  // one more than the text needs.
  const int w = window_open_shadowed(11, (76 - len) / 2, 13, (len + 80) / 2, 1);
  window_print_at(w, 0, 0, text);
  int key = 0;
  key_read(key, false);
  window_close_shadowed(w);
  return key;
}

}  // namespace screen
