#include "print/screen_print.h"

#include "platform/shown_colours.h"
#include "print/printer_count.h"
#include "print/printer_description.h"

namespace print {

RasterResult print_chart_screen(const selection::PrinterChoice& choice, const PixelSource& picture,
                                int bios_mode) {
  if (choice.printer < 0 || choice.printer >= PRINTER_COUNT) return {RASTER_NO_DESCRIPTION};
  RasterJob job{.printer_id = printer_descriptions[choice.printer].id,
                .output = choice.port,
                .picture = picture,
                .bios_mode = bios_mode};
  // One-ink printers print the bright colours. In the two-colour modes every
  // drawn pixel reads as colour 1, which must print too, or the page would
  // come out blank.
  for (int c = 8; c < 16; ++c) job.ink_map[c] = 1;
  if (bios_mode == platform::CGA_BIOS_MODE || bios_mode == 17) job.ink_map[1] = 1;
  job.x2 = picture.width - 1;
  job.y2 = picture.height - 1;
  job.width = 800;
  job.left = job.top = 100;
  return raster_print(job);
}

}  // namespace print
