// Power-on resets of each toolkit module, called together by toolkit_reset().
#pragma once

namespace screen::detail {

void video_state_reset();
void keyboard_state_reset();
void windows_state_reset();
void menus_state_reset();

}  // namespace screen::detail
