// What each colour of the chart means, named once.
#pragma once

#include "bgi/graphics.h"

namespace chart {

constexpr int TITLE_COLOUR = bgi::WHITE;         // the place title and the frame
constexpr int AXIS_COLOUR = bgi::YELLOW;         // the rule over the plot, ticks, hour and day labels
constexpr int MOON_COLOUR = bgi::YELLOW;         // the moon band, "MOON", its "Rise" and "Set"
constexpr int SUN_COLOUR = bgi::LIGHTRED;        // the sun band, "SUN", its "Rise" and "Set"
constexpr int STATUS_COLOUR = bgi::LIGHTRED;     // the status band's messages
constexpr int PHASE_COLOUR = bgi::LIGHTMAGENTA;  // the moon's phase and illumination line
constexpr int SCALE_COLOUR = bgi::LIGHTGREEN;    // the value scale and the species names
constexpr int CONNECTOR_COLOUR = bgi::LIGHTCYAN; // the species' lines to their values
constexpr int CURVE_COLOUR = bgi::WHITE;         // the prediction curve
constexpr int CURSOR_COLOUR = bgi::WHITE;        // the cursor line, its read-out and "Working"
constexpr int CUT_OUT_COLOUR = bgi::BLACK;       // rise and set times cut out of the bands
constexpr int BACKGROUND_COLOUR = bgi::BLACK;

}  // namespace chart
