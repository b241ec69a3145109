// Number entry in a window: a field of a few digits with a range check that
// asks again until the value fits. A field may hand its arrow keys to a
// value shown elsewhere (the date dialog steps its day on the calendar);
// otherwise arrows do nothing.
#pragma once

#include <functional>

namespace screen {

// The directions of the arrow keys, as a field hands them on.
enum StepDirection { NO_STEP = 0, STEP_UP = 1, STEP_RIGHT = 2, STEP_DOWN = 3, STEP_LEFT = 4 };

// What a field does with its arrows when they step a value elsewhere.
struct FieldSteps {
  // Moves one step in direction and shows the value reached; NO_STEP (as
  // each entry starts) only shows it.
  std::function<void(int direction)> step;
  // The value reached: what Enter takes when no digits were typed.
  std::function<int()> value;
  // Whether an entry is acceptable, in place of the prompt's min .. max.
  std::function<bool(int)> in_range;
};

// Where a field is and how it looks.
struct NumberField {
  int window = -1;
  int row = 0, col = 0;  // inside the window
  int width = 1;         // digits
  int attr = 0x07;       // the field's cells
  const FieldSteps* steps = nullptr;  // null: arrows do nothing
};

// Reads one entry in the field, showing initial. Returns 0 on Enter with
// value set (the typed number; without digits the value the steps reached,
// or initial), 27 on Esc.
int numeric_field(const NumberField& field, int& value, int initial);

// numeric_field until the value is in range; a rejected entry shows
// " Out of Range, Rekey " on the window's bottom border, and the frame is
// redrawn single-line once the next entry ends. Returns 1 with value set, or
// 0 on Esc (value unchanged). With steps their in_range decides at the end
// of each entry; min and max then only decide whether to ask at all. With
// min == max nothing is asked: value = initial.
int numeric_prompt(const NumberField& field, int& value, int min, int max, int initial);

}  // namespace screen
