/*
 * Resets the four toolkit modules together, as menu slots hold window handles.
 */
#include "screen/state_reset.h"
#include "screen/video.h"

namespace screen {

void toolkit_reset() {
  detail::video_state_reset();
  detail::keyboard_state_reset();
  detail::windows_state_reset();
  detail::menus_state_reset();
}

}  // namespace screen
