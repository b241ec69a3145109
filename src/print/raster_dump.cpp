/*
 * Prints a screen picture turned by a quarter: the screen's width runs down the paper and its
 * height across it. raster_print checks the request, opens the output, works out the size in dots
 * and builds the run table, then sends the opening strings, the picture and the closing strings.
 * The picture goes through render_raster for one-pin models and render_columns for the others.
 * Their bytes collect in the engine's buffer, which flush writes out. The first error is kept and
 * stops further writing, though the job still runs to its end, and it decides whether the output
 * is finished or just closed.
 */
#include "print/raster_dump.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "platform/printer_port.h"
#include "print/command_template.h"
#include "print/printer_description.h"

namespace print {

namespace {

// Decides how read_colour makes a colour of a pixel: its low two bits, zero or not zero, or its
// low four bits.
enum class Layout { Cga2Bit, Cga1Bit, Planar };

constexpr std::size_t OUTPUT_BUFFER_BYTES = 1024;
// Picture sizes beyond this many dots are refused as too big to hold.
constexpr std::int64_t MAX_IMAGE_DOTS = 32767;

// One group of the run table: dots across the paper that show the same
// screen row, and the step from the previous group's row.
struct RunGroup {
  int dots;
  int step;
};

// The geometry of a BIOS video mode.
struct Geometry {
  int screen_w = 640, screen_h = 480;
  Layout layout = Layout::Planar;
  int mode_planes = 4;
};

// Fills g only for a mode it knows; otherwise g keeps what it had. Cases that set no width or
// planes use 640 and 4.
bool geometry_of_mode(int mode, Geometry& g) {
  int w = 640, h = 0, planes = 4;
  Layout layout = Layout::Planar;
  switch (mode) {
    case 4:
    case 5: w = 320, h = 200, planes = 2, layout = Layout::Cga2Bit; break;
    case 6: h = 200, planes = 2, layout = Layout::Cga1Bit; break;
    case 13: w = 320, h = 200; break;
    case 14: h = 200; break;
    case 15:
    case 16: h = 350; break;
    case 17: h = 480, planes = 1; break;
    case 18: h = 480; break;
    default: return false;
  }
  g = Geometry{w, h, layout, planes};
  return true;
}

// One job while it runs: what it prints and how far it got.
struct Engine {
  const PrinterDescription* description = nullptr;
  Geometry geometry;
  // A reference, so the table has to outlive the engine.
  const std::array<std::uint8_t, 16>& ink_map;
  PixelSource source;
  TemplateValues values;
  int error = 0;
  int output = -1;
  std::array<std::uint8_t, OUTPUT_BUFFER_BYTES> buffer{};
  std::size_t buffered = 0;
  std::string scratch;
};

void flush(Engine& e) {
  if (e.buffered > 0 && e.error == 0 && !platform::output_write(e.output, e.buffer.data(), e.buffered))
    e.error = RASTER_SHORT_WRITE;
  // Emptied even when nothing was written after an error, so that the put functions have room for
  // their next byte.
  e.buffered = 0;
}

void put_bytes(Engine& e, std::string_view bytes) {
  for (char c : bytes) {
    e.buffer[e.buffered++] = static_cast<std::uint8_t>(c);
    if (e.buffered == e.buffer.size()) flush(e);
  }
}

void put_byte(Engine& e, std::uint8_t b) {
  e.buffer[e.buffered++] = b;
  if (e.buffered == e.buffer.size()) flush(e);
}

void fail_template(Engine& e) {
  // An earlier error stays the one reported. From here on flush writes nothing more.
  if (e.error == 0) e.error = RASTER_TEMPLATE;
}

// Sends command string s of the job's description.
void send_string(Engine& e, int s) {
  e.scratch.clear();
  if (expand_template(e.description->strings[s], *e.description, e.values, e.scratch) != 0)
    fail_template(e);
  put_bytes(e, e.scratch);
}

void send_graphics_byte(Engine& e, std::uint8_t dots) {
  e.scratch.clear();
  transform_byte(*e.description, dots, e.scratch);
  put_bytes(e, e.scratch);
}

int read_colour(const Engine& e, int x, int y) {
  const PixelSource& s = e.source;
  // A missing picture, or a point outside it, reads as colour 0.
  if (!s.pixels || x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
  std::uint8_t p = s.pixels[static_cast<std::size_t>(y) * s.width + x];
  switch (e.geometry.layout) {
    case Layout::Cga2Bit: return p & 3;
    case Layout::Cga1Bit: return p ? 1 : 0;
    case Layout::Planar: break;
  }
  return p & 15;
}

// The job's sizes and mappings.
struct Job {
  int x1, y1, x2, y2;
  int image_w;  // dots down the paper (the screen's width)
  int image_h;  // dots across the paper (the screen's height)
  // Dots per screen pixel in thousandths: 1440 dots for 640 columns give 2250.
  std::int64_t scale_x, scale_y;
  std::vector<RunGroup> runs;

  // The screen column shown by dot row d down the paper, -1 past the picture.
  int column_of_row(int d) const {
    if (d >= image_w) return -1;
    // Counts from the far end, so the first row down the paper shows the right edge of the screen.
    // With 1440 dots for 640 columns, row 0 gives 1439000 / 2250, rounded to 640, which the limit
    // below brings back to column 639.
    int x = x1 + static_cast<int>(round_div(static_cast<std::int64_t>(image_w - 1 - d) * 1000, scale_x));
    return std::min(x, x2);
  }
};

// Turns the dots across the paper into groups, so that the renderers read each group's screen row
// once for all its dots. At scale 2250 the first groups have 2, 2, 2, 2 and 3 dots. When the
// picture shrinks, a step can pass over rows: at scale 500 it is 2.
bool build_runs(Job& job) {
  try {
    job.runs.clear();
    job.runs.reserve(static_cast<std::size_t>(job.y2 - job.y1 + 1));
    int previous = job.y1;
    for (int j = 0; j < job.image_h; ++j) {
      int y = job.y1 + static_cast<int>(round_div(static_cast<std::int64_t>(j) * 1000, job.scale_y));
      y = std::min(y, job.y2);
      if (!job.runs.empty() && y == previous) {
        ++job.runs.back().dots;
      } else {
        job.runs.push_back({1, job.runs.empty() ? 0 : y - previous});
        previous = y;
      }
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool prints_one_ink(const Engine& e, int colour) { return e.ink_map[colour] != 0; }

// Prints bands of pins dot rows. In a band the dots go out column by column, each from the top pin
// down, packed per_byte to a byte.
void render_columns(Engine& e, const Job& job) {
  const PrinterDescription& d = *e.description;
  const int pins = d.pins;
  const int per_byte = d.dots_per_byte;
  e.values.columns = job.image_h;
  e.values.bytes = static_cast<int>(round_div(static_cast<std::int64_t>(job.image_h) * pins, per_byte));
  const bool seven_inks = d.colours == 8;
  const int passes = seven_inks ? 7 : 1;
  std::vector<int> pin_x(pins);
  std::vector<int> colour(pins);
  for (int band = 0; band < job.image_w; band += pins) {
    // Pins below the picture in the last band get -1 and print nothing: with 100 rows and 24 pins,
    // the band at 96 uses four pins.
    for (int p = 0; p < pins; ++p) pin_x[p] = job.column_of_row(band + p);
    for (int ink = 0; ink < passes; ++ink) {
      // A seven-ink model gets the same band once for each ink. A carriage return ends each pass,
      // and S_ROW_TAIL follows only after the last one.
      if (seven_inks) {
        put_byte(e, 27);
        put_byte(e, 'r');
        put_byte(e, static_cast<std::uint8_t>(ink));
      }
      send_string(e, S_ROW_HEAD);
      unsigned bits = 0;
      int count = 0;
      int row = job.y1;
      for (const RunGroup& g : job.runs) {
        row += g.step;
        // One screen read per pin and group; a pin on the previous pin's
        // column takes its colour.
        unsigned dots = 0;  // the group's column, top pin in the highest bit
        for (int p = 0; p < pins; ++p) {
          bool set = false;
          if (pin_x[p] >= 0) {
            colour[p] = (p > 0 && pin_x[p] == pin_x[p - 1]) ? colour[p - 1] : read_colour(e, pin_x[p], row);
            // Seven-ink models go by ink_of_colour, not by the job's ink map; its paper value 7
            // matches none of the passes 0 to 6.
            set = seven_inks ? ink_of_colour[colour[p]] == ink : prints_one_ink(e, colour[p]);
          }
          dots = (dots << 1) | (set ? 1u : 0u);
        }
        for (int c = 0; c < g.dots; ++c) {
          for (int p = pins - 1; p >= 0; --p) {
            // The packing carries on across columns and groups: 24 pins at 8 dots give three bytes
            // a column. With 7 or 6 dots to a byte, they fill its low bits.
            bits = (bits << 1) | ((dots >> p) & 1u);
            if (++count == per_byte) {
              send_graphics_byte(e, static_cast<std::uint8_t>(bits));
              bits = 0;
              count = 0;
            }
          }
        }
      }
      if (seven_inks) put_byte(e, '\r');
    }
    send_string(e, S_ROW_TAIL);
  }
}

bool render_raster(Engine& e, const Job& job) {
  const int columns = job.image_h;
  // Rounded up to whole bytes: 1084 columns take 136, and the unused low bits of the last stay 0.
  const int bytes = (columns + 7) / 8;
  e.values.columns = columns;
  e.values.bytes = bytes;
  // The strings sent before the picture may have raised plane_count, so it is read only now.
  const int planes = std::max(1, e.values.plane_count);
  std::vector<std::uint8_t> rows;
  try {
    rows.assign(static_cast<std::size_t>(planes) * bytes, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  int previous_x = -1;
  bool previous_read = false;
  for (int r = 0; r < job.image_w; ++r) {
    int x = job.column_of_row(r);
    // A column is read for one paper row and reused for one more: three rows on the same column
    // are read, reused and read.
    if (previous_read && x == previous_x) {
      previous_read = false;  // the next row is read anew
    } else {
      std::fill(rows.begin(), rows.end(), 0);
      int row = job.y1;
      int j = 0;
      for (const RunGroup& g : job.runs) {
        row += g.step;
        int c = read_colour(e, x, row);
        for (int k = 0; k < g.dots; ++k, ++j) {
          // The leftmost dot is the highest bit: dot 10 is bit 0x20 of byte 1.
          std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (j & 7));
          std::size_t at = static_cast<std::size_t>(j >> 3);
          if (planes == 1) {
            if (prints_one_ink(e, c)) rows[at] |= bit;
          } else {
            // Each bit of the colour goes to its own plane: colour 5 sets the dot in planes 0 and
            // 2. The ink map counts only with a single plane.
            for (int p = 0; p < planes; ++p)
              if ((c >> p) & 1) rows[static_cast<std::size_t>(p) * bytes + at] |= bit;
          }
        }
      }
      previous_x = x;
      previous_read = true;
    }
    for (int p = 0; p < planes; ++p) {
      // Set before the row head is expanded, since its tokens may read the plane number, which
      // counts from 1.
      e.values.plane = p + 1;
      send_string(e, S_ROW_HEAD);
      const std::uint8_t* plane = rows.data() + static_cast<std::size_t>(p) * bytes;
      for (int k = 0; k < bytes; ++k) send_graphics_byte(e, plane[k]);
      send_string(e, S_ROW_TAIL);
    }
  }
  return true;
}

}  // namespace

const char* raster_error_text(int code) {
  switch (code) {
    case 0: return "no error";
    case RASTER_NO_DESCRIPTION: return "no printer description for that model";
    case RASTER_UNSUPPORTED_MODE: return "the screen is in no printable graphics mode";
    case RASTER_NO_MEMORY: return "the picture is too big to hold";
    case RASTER_CANNOT_CREATE: return "the output cannot be opened or created";
    case RASTER_TEMPLATE: return "the printer description has a template error";
    case RASTER_SHORT_WRITE: return "the output took fewer bytes than were sent";
    default: return "unknown printing error";
  }
}

bool raster_mode_supported(int bios_mode) {
  Geometry g;
  return geometry_of_mode(bios_mode, g);
}

RasterResult raster_print(const RasterJob& request) {
  Engine e{.description = find_printer_description(request.printer_id), .ink_map = request.ink_map};
  // The model and the mode are checked before the output is opened, so these two failures have
  // nothing to close.
  if (!e.description) return {RASTER_NO_DESCRIPTION};
  if (!geometry_of_mode(request.bios_mode, e.geometry)) return {RASTER_UNSUPPORTED_MODE};
  e.source = request.picture;
  e.output = platform::output_open(request.output.substr(0, RASTER_OUTPUT_NAME_MAX));
  if (e.output < 0) return {RASTER_CANNOT_CREATE};
  const PrinterDescription& d = *e.description;
  const Geometry& screen = e.geometry;

  Job job{};
  // The corners may come in either order and lie off the screen. Afterwards x1 <= x2 and y1 <= y2,
  // so sw and sh are at least 1 and can be divided by.
  job.x1 = std::clamp(std::min(request.x1, request.x2), 0, screen.screen_w - 1);
  job.x2 = std::clamp(std::max(request.x1, request.x2), 0, screen.screen_w - 1);
  job.y1 = std::clamp(std::min(request.y1, request.y2), 0, screen.screen_h - 1);
  job.y2 = std::clamp(std::max(request.y1, request.y2), 0, screen.screen_h - 1);
  const std::int64_t sw = job.x2 - job.x1 + 1;
  const std::int64_t sh = job.y2 - job.y1 + 1;
  // The screen counts as 4 units wide by 3 high, whatever its pixels.
  const std::int64_t a = static_cast<std::int64_t>(screen.screen_h) * 4 * sw;
  const std::int64_t b = static_cast<std::int64_t>(screen.screen_w) * 3 * sh;
  std::int64_t w = std::max(request.width, 0), h = std::max(request.height, 0);
  // A size of 0 follows from the other one: for a whole 640x480 screen a / b is 4 / 3, so height
  // 600 gives width 800. If both are 0 the command strings go out without a picture.
  if (w == 0) w = h * a / b;
  if (h == 0) h = w * b / a;
  // The width runs down the paper and so takes the vertical resolution: 800 hundredths of an inch
  // at 180 dpi are 1440 dots.
  const std::int64_t image_w = round_div(w * d.v_dpi, 100);
  const std::int64_t image_h = round_div(h * d.h_dpi, 100);
  if (image_w > MAX_IMAGE_DOTS || image_h > MAX_IMAGE_DOTS) {
    platform::output_close(e.output);
    return {RASTER_NO_MEMORY};
  }
  job.image_w = static_cast<int>(image_w);
  job.image_h = static_cast<int>(image_h);
  // Kept at 1 or more because column_of_row and build_runs divide by the scales.
  job.scale_x = std::max<std::int64_t>(1, round_div(image_w * 1000, sw));
  job.scale_y = std::max<std::int64_t>(1, round_div(image_h * 1000, sh));
  if (!build_runs(job)) {
    platform::output_close(e.output);
    return {RASTER_NO_MEMORY};
  }

  // Has to be set before S_INIT is sent: a U or Z token copies it into plane_count.
  e.values.mode_planes = screen.mode_planes;
  send_string(e, S_INIT);
  e.scratch.clear();
  if (expand_position_template(d.strings[S_POSITION], request.left, request.top, d, e.values,
                               e.scratch) != 0)
    fail_template(e);
  put_bytes(e, e.scratch);
  send_string(e, S_BEGIN_GFX);

  // render_columns returns nothing, so the comma expression counts it as rendered.
  bool rendered = d.pins == 1 ? render_raster(e, job) : (render_columns(e, job), true);
  if (!rendered && e.error == 0) e.error = RASTER_NO_MEMORY;

  send_string(e, S_END_GFX);
  send_string(e, S_FORM_FEED);
  send_string(e, S_END_JOB);
  send_string(e, S_RESET);
  // The last bytes have to be written before the error is looked at, as this write can fail too.
  flush(e);
  // Only a whole job takes the place of an old print file.
  if (e.error == 0) {
    if (!platform::output_finish(e.output)) e.error = RASTER_SHORT_WRITE;
  } else {
    platform::output_close(e.output);
  }
  return {e.error};
}

}  // namespace print
