// Printing a picture with the user's printer choice, as the chart's 'P'
// does.
#pragma once

#include "print/raster_dump.h"
#include "selection/printer_choice.h"

namespace print {

// Prints a picture in a BIOS video mode's layout (6 CGA, 16 EGA, 18 VGA, ...)
// with the model and the port of a printer choice: 8 inches along the paper,
// 1 inch from the left and the top.
RasterResult print_chart_screen(const selection::PrinterChoice& choice, const PixelSource& picture,
                                int bios_mode);

}  // namespace print
