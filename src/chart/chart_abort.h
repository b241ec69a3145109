// The way back from a broken chart. The chart throws ChartAbort when the user
// presses Ctrl-Break; the main menu catches it around the chart entry, so the
// same steps follow as after a normal return (the pause, then the text screen
// comes back). Nothing else is unwound.
#pragma once

namespace chart {

struct ChartAbort {};

}  // namespace chart
